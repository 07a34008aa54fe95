/*
 * Checks action timing frame by frame, using a test application that advances only when it is
 * stepped. The fixture puts one node into a running scene, and each test starts actions on that
 * node, steps a set number of frames and reads back positions, counters or recorded frame numbers.
 * The expected numbers assume 60 frames per second, so a duration in seconds times 60 is the
 * number of steps needed. Other tests cover the order of actions that end together, removal during
 * a callback, and pausing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using namespace engine;
using engine::testing::TestApp;

namespace {

struct ActionsTest : ::testing::Test {
    TestApp app;
    // These pointers hold no reference. The scene keeps node alive while it is attached, so a test
    // that detaches node and still uses it needs its own RefPtr.
    Scene* scene = nullptr;
    Node* node = nullptr;

    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        app.step();  // the scene enters in this frame
    }
    std::uint64_t frame() const { return app.frame(); }
};

TEST_F(ActionsTest, DelayedCallRunsInTheFrameItsDelayEnds) {
    struct Case {
        float delay;
        int frames;
    } cases[] = {{0.0f, 1}, {1 / 60.0f, 1}, {0.45f, 27}, {0.5f, 30}, {1.0f, 60}};
    // 0.45 s is 0.45 * 60 = 27 frames. A delay of zero still takes one frame, because actions
    // first advance in the step after they are started.
    for (const Case& c : cases) {
        std::uint64_t calledAt = 0;
        const std::uint64_t start = frame();
        node->runAction(
            Sequence::create({DelayTime::create(c.delay), CallFunc::create([&] { calledAt = frame(); })}));
        // The two spare frames let a late call be recorded, so the failure shows how late it was.
        // They also finish the sequence before the locals captured by reference go out of scope.
        app.step(c.frames + 2);
        EXPECT_EQ(calledAt - start, static_cast<std::uint64_t>(c.frames)) << "delay " << c.delay;
    }
}

TEST_F(ActionsTest, ActionStartedInAFrameFirstMovesInTheNext) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    app.step();
    // 60 units in one second is one unit per frame. The position on the way is compared with a
    // tolerance, but the final one must be exact.
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4);
    app.step(59);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsEndingTogetherRunInStartOrder) {
    std::vector<std::string> order;
    // RemoveSelf detaches the node in the middle of the test; this reference keeps it alive for
    // the getParent() check at the end.
    RefPtr<Node> keep(node);
    // All three end in frame 27: the first runs, the second removes the node, which drops the third.
    node->runAction(
        Sequence::create({DelayTime::create(0.45f), CallFunc::create([&] { order.push_back("callback"); })}));
    node->runAction(
        Sequence::create({DelayTime::create(0.45f), CallFunc::create([&] { order.push_back("remove"); }),
                          RemoveSelf::create()}));
    node->runAction(
        Sequence::create({DelayTime::create(0.45f), CallFunc::create([&] { order.push_back("late"); })}));
    app.step(27);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "remove"}));
    EXPECT_EQ(node->getParent(), nullptr) << "still attached";
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextAction) {
    node->setPosition(0, 0);
    // 0.25 s delay then a 0.5 s move: after 0.5 s the move is half done.
    node->runAction(Sequence::create({DelayTime::create(0.25f), MoveBy::create(0.5f, {100, 0})}));
    app.step(30);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    // These 15 frames bring the total to 45, or 0.75 s, which is the sum of the two durations.
    app.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionsTest, ConcurrentMovesAddUpAndEndExactly) {
    node->setPosition(10, 10);
    // Both actions change the same position, so each has to add its own share per frame. Writing
    // start plus progress would undo the other's movement. The shorter one ends at frame 15 while
    // the longer runs on, giving 10 + 30 = 40 and 10 - 20 = -10.
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    node->runAction(MoveBy::create(0.25f, {0, -20}));
    app.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
    EXPECT_FLOAT_EQ(node->getPositionY(), -10);
}

TEST_F(ActionsTest, PropertyActionsReachTheirTargets) {
    node->setOpacity(200);
    node->runAction(Spawn::create({FadeOut::create(0.2f), ScaleTo::create(0.2f, 2.0f, 1.0f),
                                   RotateBy::create(0.2f, 90), TintTo::create(0.2f, 10, 20, 30)}));
    // Six of the twelve frames are half of 0.2 s, so the opacity has dropped from 200 to about
    // 100.
    app.step(6);
    EXPECT_NEAR(node->getOpacity(), 100, 1);
    app.step(6);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
    node->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create()}));
    app.step();
    EXPECT_FALSE(node->isVisible());
    // Hide acted in the step above, and the 0.1 s delay spans six frames, so Show has run by the
    // end of these.
    app.step(6);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, RepeatAndRepeatForever) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    // Three rounds of 0.1 s need about 18 frames. The rest leave time for a fourth call, which
    // must not come.
    app.step(60);
    EXPECT_EQ(calls, 3);
    int ticks = 0;
    auto* forever = RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })}));
    // This action never finishes by itself, so the test uses the tag to find it and to stop it.
    forever->setTag(7);
    node->runAction(forever);
    app.step(60);
    // One second holds four rounds of 0.25 s.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(node->getActionByTag(7), forever);
    node->stopActionByTag(7);
    app.step(60);
    EXPECT_EQ(ticks, 4);
}

TEST_F(ActionsTest, EasingsStartAtZeroAndEndAtOne) {
    for (EaseKind kind : {EaseKind::In, EaseKind::Out, EaseKind::InOut, EaseKind::SineIn, EaseKind::SineOut,
                          EaseKind::SineInOut, EaseKind::BackIn, EaseKind::BackOut, EaseKind::BackInOut,
                          EaseKind::ElasticIn, EaseKind::ElasticOut, EaseKind::ElasticInOut,
                          EaseKind::BounceIn, EaseKind::BounceOut, EaseKind::BounceInOut,
                          EaseKind::ExponentialIn, EaseKind::ExponentialOut, EaseKind::ExponentialInOut}) {
        EXPECT_NEAR(easeProgress(kind, 0, 2), 0, 1e-3) << int(kind);
        EXPECT_NEAR(easeProgress(kind, 1, 2), 1, 1e-3) << int(kind);
    }
    EXPECT_LT(easeProgress(EaseKind::In, 0.5f, 2), 0.5f);
    EXPECT_GT(easeProgress(EaseKind::Out, 0.5f, 2), 0.5f);
    EXPECT_LT(easeProgress(EaseKind::BackIn, 0.2f, 0), 0.0f);  // overshoots backwards

    node->setPosition(0, 0);
    node->runAction(EaseOut(MoveTo::create(0.5f, {100, 0}), 2));
    app.step(15);
    // After half of the time a linear move would be at 50; easing out covers more ground early.
    EXPECT_GT(node->getPositionX(), 50);
    app.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionsTest, RemovedNodesActionsNeverRunAgain) {
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
    node->removeFromParent();
    // The callback would have been due after about six frames, so 30 are enough to show that it
    // was dropped.
    app.step(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsTest, NodeRemovingItselfInItsCallbackStaysAliveUntilItReturns) {
    // Taken before the child and its actions exist. Getting the same count at the end shows that
    // the child, the sequence and the callback were all released.
    const long before = Ref::liveObjectCount();
    Node* child = Node::create();
    node->addChild(child);
    bool after = false;
    child->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                           child->removeFromParent();  // last reference
                                           child->setTag(5);           // still a live object here
                                           after = child->getTag() == 5;
                                       })}));
    app.step(10);
    EXPECT_TRUE(after);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionsTest, PausedNodeHoldsItsActions) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    app.step(15);
    // Read from the node instead of assumed, so the check after the pause does not depend on
    // rounding in the first half.
    const float halfway = node->getPositionX();
    node->pause();
    app.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), halfway);
    node->resume();
    // The 30 paused frames must not count towards the duration: the remaining 15 are needed to
    // finish the 0.5 s move.
    app.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

}  // namespace
