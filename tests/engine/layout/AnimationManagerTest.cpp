/*
 * Plays named animation sequences from a layout held in a string and checks sprite properties,
 * callback order and completion notices. Reading the layout yields a root node and its animation
 * manager; a recording owner resolves the callback names and, as the delegate, hears of completed
 * sequences. The timeline advances only while the root runs on a scene, so tests start a sequence
 * by name and then step frames of 1/60 s. Expected values come from the keys in the layout string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Ease.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"
#include "tests/engine/layout/LayoutTestSupport.h"
#include "tests/support/LogCapture.h"

using engine::testing::TestApp;
using layouttest::Read;
using layouttest::RecordingOwner;

namespace {

using Events = std::vector<std::string>;

// A root layer with one animated sprite (tag 1) and sequences made for the tests below.
const char* const kFile = R"({
  "root": {"class": "Layer", "children": [
    {"class": "Sprite", "tag": 1, "frame": "a.png", "position": [5, 5],
     "animations": {
       "Move": {
         "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [120, -60]}],
         "scale": [{"time": 0, "value": 1, "ease": "sineOut"}, {"time": 1, "value": [3, 2]}],
         "rotation": [{"time": 0, "value": 0, "ease": "easeIn", "easeParam": 3}, {"time": 1, "value": 90}],
         "opacity": [{"time": 0, "value": 0, "ease": "instant"}, {"time": 0.5, "value": 255}],
         "color": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [255, 128, 0]}],
         "visible": [{"time": 0, "value": false}, {"time": 0.5, "value": true}],
         "frame": [{"time": 0.25, "value": "b.png"}, {"time": 0.75, "value": "c.png"}]
       },
       "Hold": {"opacity": [{"time": 0.5, "value": 10}]}
     }}]},
  "sequences": [
    {"name": "Move", "duration": 1, "callbacks": [
      {"time": 1, "selector": "onEnd"}, {"time": 0.5, "selector": "onMid"}, {"time": 0, "selector": "onBegin"}]},
    {"name": "Burst", "duration": 0.012, "callbacks": [
      {"time": 0.010, "selector": "onC"}, {"time": 0.005, "selector": "onB"}, {"time": 0.001, "selector": "onA"},
      {"time": 0.005, "selector": "onB2"}]},
    {"name": "Hold", "duration": 0.5}
  ]
})";

// The order of the members matters: the app comes first, the owner has to exist before the layout
// is read with it, and the manager is taken from the finished read.
struct AnimationManagerTest : ::testing::Test {
    TestApp app;
    // The second list names the callbacks the owner can resolve. A layout that uses a name outside
    // it would be refused, leaving no root.
    engine::RefPtr<RecordingOwner> owner =
        RecordingOwner::make({}, {"onBegin", "onMid", "onEnd", "onA", "onB", "onB2", "onC"});
    Read read{kFile, owner.get()};
    engine::layout::AnimationManager* manager = read.manager();
    engine::Sprite* sprite = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running, so the tests may use the
        // root and the manager without checking them.
        ASSERT_NE(read.root, nullptr);
        sprite = dynamic_cast<engine::Sprite*>(read.root->getChildByTag(1));
        // Resolving callbacks and hearing of completion are separate roles; without this the owner
        // would get no completed notices.
        manager->setDelegate(owner.get());
        layouttest::runOnScene(read.root);
        app.step();
    }
};

TEST_F(AnimationManagerTest, KeysSetEveryPropertyAtItsTimeWithTheKeysEasing) {
    EXPECT_EQ(manager->getSequenceNames(), (Events{"Move", "Burst", "Hold"}));
    EXPECT_DOUBLE_EQ(manager->getSequenceDuration("Burst"), 0.012);
    // The position is the one from the node's own field. Keys take over only once a sequence is
    // started.
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(5, 5)) << "nothing moves before a sequence runs";

    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("Move"));
    // Time 0 at once; the first frame key (0.25) holds before its time.
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_FALSE(sprite->isVisible());
    // The sprite was built with a.png. Before the first frame key its value already applies, so
    // b.png shows from time 0.
    EXPECT_EQ(sprite->getDisplayName(), "b.png");

    app.step(15);  // 0.25 s
    // An ease belongs to the key that opens a segment, so progress at 0.25 is put through the ease
    // of the time 0 key.
    const float sine = engine::easeProgress(engine::EaseKind::SineOut, 0.25f, 0);
    const float power = engine::easeProgress(engine::EaseKind::In, 0.25f, 3);
    EXPECT_NEAR(sprite->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(sprite->getPositionY(), -15, 1e-3);
    // The single number 1 stands for both axes and the end key is [3, 2], so x grows by 2 and y by
    // 1 under the same ease.
    EXPECT_NEAR(sprite->getScaleX(), 1 + 2 * sine, 1e-4);
    EXPECT_NEAR(sprite->getScaleY(), 1 + sine, 1e-4);
    EXPECT_NEAR(sprite->getRotation(), 90 * power, 1e-3);
    EXPECT_EQ(sprite->getOpacity(), 0) << "an instant key holds until the next one";
    // A quarter of [255, 128, 0] is 63.75, 32 and 0; the channels are rounded, which gives 64.
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{64, 32, 0}));
    EXPECT_EQ(sprite->getDisplayName(), "b.png");

    app.step(15);  // 0.5 s
    // The jump from 0 to 255 happens on the frame that reaches the key at 0.5 s, and the visible
    // flag changes on the same frame.
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_TRUE(sprite->isVisible());

    app.step(30);  // the end: last values
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(120, -60));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 3);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{255, 128, 0}));
    EXPECT_EQ(sprite->getDisplayName(), "c.png");
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(AnimationManagerTest, CallbacksFireOnTheFrameThatReachesThemThenTheCompletedNotice) {
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("Move"));
    EXPECT_EQ(manager->getRunningSequenceName(), "Move");
    // Even a callback at time 0 waits for the next frame, so a caller can finish its own setup
    // after starting a sequence.
    EXPECT_TRUE(owner->events.empty()) << "nothing fires inside the call";
    app.step();
    EXPECT_EQ(owner->events, Events{"onBegin"});
    app.step(28);  // 29 frames: 0.483 s
    EXPECT_EQ(owner->events.size(), 1u);
    app.step();  // frame 30 reaches 0.5 s
    EXPECT_EQ(owner->events, (Events{"onBegin", "onMid"}));
    // 1 + 28 + 1 + 29 makes 59 frames, one short of the end of the sequence.
    app.step(29);
    EXPECT_EQ(owner->events.size(), 2u);
    app.step();  // frame 60
    // A callback placed exactly at the duration still fires, and does so before the notice. The
    // layout lists the callbacks from last to first, so this is also an order by time.
    EXPECT_EQ(owner->events, (Events{"onBegin", "onMid", "onEnd", "completed:Move"}));
    // The name is already cleared on the frame that reports completion.
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    for (engine::Node* sender : owner->senders)
        EXPECT_EQ(sender, read.root) << "callbacks come from the root";
    app.step(60);
    EXPECT_EQ(owner->events.size(), 4u) << "played once";
}

TEST_F(AnimationManagerTest, OneFrameSteppingPastSeveralKeysFiresThemAllInTimeOrder) {
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("Burst"));
    // One frame lasts about 0.0167 s, longer than the whole 0.012 s sequence, so the callbacks and
    // the end fall into a single step.
    app.step();
    EXPECT_EQ(owner->events, (Events{"onA", "onB", "onB2", "onC", "completed:Burst"}))
        << "time order; file order at equal times; the notice last";
}

TEST_F(AnimationManagerTest, TheNoticeMayStartTheNextSequence) {
    owner->onCompleted = [&](const std::string& name) {
        if (name == "Burst") {
            // This runs inside the completion notice, when Burst no longer counts as running.
            EXPECT_TRUE(manager->runAnimationsForSequenceNamed("Hold"));
        }
    };
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("Burst"));
    app.step();
    EXPECT_EQ(manager->getRunningSequenceName(), "Hold");
    // The only key of Hold lies at 0.5 s, yet its value applies from the start, as there is no
    // earlier key to blend from.
    EXPECT_EQ(sprite->getOpacity(), 10) << "a lone key holds for the whole sequence";
    // Thirty frames make up the 0.5 s of Hold, counted from the frame in which the notice started
    // it.
    app.step(30);
    EXPECT_EQ(owner->events.back(), "completed:Hold");
}

TEST_F(AnimationManagerTest, ACallbackThatStartsAnotherSequenceEndsItsOwn) {
    // The new sequence is started while the manager is still delivering callbacks of Move.
    owner->onCallback["onMid"] = [&] { manager->runAnimationsForSequenceNamed("Burst"); };
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("Move"));
    app.step(30);
    // Burst is still running although it is shorter than a frame: it begins to advance on the
    // frame after the one that started it.
    EXPECT_EQ(manager->getRunningSequenceName(), "Burst");
    app.step(60);
    EXPECT_EQ(owner->events, (Events{"onBegin", "onMid", "onA", "onB", "onB2", "onC", "completed:Burst"}))
        << "Move's later callback and its notice never come";
}

TEST_F(AnimationManagerTest, StoppedUnknownPausedAndRemovedSequencesStayQuiet) {
    fwtest::LogCapture log;
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("Move"));
    // The name is looked up before anything is stopped, so a wrong name returns false and leaves
    // Move in place.
    EXPECT_FALSE(manager->runAnimationsForSequenceNamed("Nope"));
    EXPECT_TRUE(log.contains("no sequence named 'Nope'"));
    EXPECT_EQ(manager->getRunningSequenceName(), "Move") << "the running one goes on";

    read.root->pause();
    // Ninety frames would be enough to play Move to its end, so an empty list means that no time
    // passed for it.
    app.step(90);
    EXPECT_EQ(owner->events, Events{}) << "a paused root holds its timeline";
    read.root->resume();
    app.step();
    // Only onBegin arrives: the sequence goes on from where it stood and does not catch up on the
    // paused frames.
    EXPECT_EQ(owner->events, Events{"onBegin"});

    manager->stopAnimations();
    app.step(90);
    EXPECT_EQ(owner->events, Events{"onBegin"}) << "stopped: no callbacks, no notice";

    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("Move"));
    app.step();
    read.root->removeFromParentAndCleanup(true);
    app.step(90);
    // The second onBegin comes from the new start, as a stopped sequence begins again at time 0.
    // Nothing follows it once the root is cleaned up.
    EXPECT_EQ(owner->events, (Events{"onBegin", "onBegin"})) << "a cleaned-up root stops its timeline";
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(manager->getRunningSequenceName(), "");
}

TEST(AnimationManagerAutoPlayTest, AnAutoPlaySequenceStartsWhenTheRootRunsAndGoesWithIt) {
    TestApp app;
    // Taken before the inner block, in which the owner, the tree and the manager are made and
    // released.
    const long before = engine::Ref::liveObjectCount();
    {
        auto owner = RecordingOwner::make({}, {"onGo"});
        Read read(R"({"autoPlay": "Intro", "root": {"class": "Node"},
                      "sequences": [{"name": "Intro", "duration": 0.1, "callbacks": [{"time": 0, "selector": "onGo"}]}]})",
                  owner.get());
        ASSERT_NE(read.root, nullptr);
        // No scene owns the root during the steps below, so this reference keeps it alive through
        // them.
        engine::RefPtr<engine::Node> root(read.root);
        EXPECT_EQ(read.manager()->getAutoPlaySequenceName(), "Intro");
        app.step(3);
        EXPECT_TRUE(owner->events.empty()) << "not running yet";
        // Entering a scene is what starts the sequence; reading the layout only stored its name.
        layouttest::runOnScene(root);
        app.step();
        EXPECT_EQ(owner->events, Events{"onGo"}) << "from the first frame the root runs";
        // The scene has to let go of the root first. The local references go at the end of the
        // block, and the step after it lets pending releases finish.
        engine::Director::getInstance()->reset();
    }
    app.step();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before) << "the tree and its manager are gone";
}

}  // namespace
