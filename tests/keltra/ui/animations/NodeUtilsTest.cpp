/*
 * Checks helpers that act on a node and its descendants, along with delayed calls, a cover sprite,
 * world rectangles and lookup by tag path. Most tests start an action on a small tree in a running
 * scene, step a known number of frames and compare the result just before and just after the
 * expected moment. At 60 frames a second, 0.5 s is 30 frames. Delayed calls and fade callbacks
 * depend on the scene or node that carries them, so several tests take that away and expect no
 * call.
 */
#include "keltra/ui/NodeUtils.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::testing::TestApp;

// A running scene holding a three-level tree: root -> child -> grandchild, plus a second child.
class NodeUtilsTest : public ::testing::Test {
protected:
    // The tree is attached to a scene that is already running, so actions started on its nodes
    // advance from the next step.
    NodeUtilsTest() {
        director->runWithScene(scene);
        app.step();
        scene->addChild(root);
        root->addChild(child);
        root->addChild(sibling);
        child->addChild(grandchild);
    }
    // The order is root, child, sibling, grandchild; the expected lists below rely on it.
    std::vector<int> opacities() const {
        return {root->getOpacity(), child->getOpacity(), sibling->getOpacity(), grandchild->getOpacity()};
    }

    TestApp app;
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    // Held by RefPtr so that the nodes outlive removal from their parent and can still be read
    // afterwards.
    engine::RefPtr<Node> root = Node::create();
    engine::RefPtr<Node> child = Node::create();
    engine::RefPtr<Node> sibling = Node::create();
    engine::RefPtr<Node> grandchild = Node::create();
    int calls = 0;
};

TEST_F(NodeUtilsTest, DelayedCallRunsInTheFrameItsDelayEnds) {
    Keltra::delayExecution(0.5f, [this] { ++calls; });
    // 0.5 s is 30 frames, so nothing may happen after 29. The 60 frames at the end show that the
    // call is not repeated.
    app.step(29);
    EXPECT_EQ(calls, 0);
    app.step();
    EXPECT_EQ(calls, 1);
    app.step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeUtilsTest, DelayedCallIsDroppedWithItsScene) {
    Keltra::delayExecution(0.5f, [this] { ++calls; });
    app.step(6);
    // The fixture still holds the old scene, so the call is dropped because that scene stops
    // running, not because it is destroyed.
    director->replaceScene(engine::Scene::create());
    app.step(60);
    EXPECT_EQ(calls, 0);
}

// Uses no fixture because the fixture would start a scene. A scene is started afterwards to show
// that the call was dropped and not kept waiting for one.
TEST(DelayExecutionTest, WithoutARunningSceneNothingHappens) {
    TestApp app;
    int calls = 0;
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    Keltra::delayExecution(0.1f, [&] { ++calls; });
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    app.step(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(NodeUtilsTest, FadeInStartsEveryDescendantFromZero) {
    // An uneven start shows that the fade sets the child to 0 first and ends at 255, not at its
    // earlier 200.
    child->setOpacity(200);
    Keltra::runFadeInWithChildren(root, 0.5f, [this] { ++calls; });
    EXPECT_EQ(opacities(), (std::vector<int>{0, 0, 0, 0}));
    app.step(15);
    for (int o : opacities())
        EXPECT_NEAR(o, 127, 1);
    app.step(15);
    EXPECT_EQ(opacities(), (std::vector<int>{255, 255, 255, 255}));
    // The callback comes a quarter of a second after the fades.
    app.step(14);
    EXPECT_EQ(calls, 0);
    app.step();
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeUtilsTest, FadeOutAndFadeToStartFromThePresentOpacity) {
    child->setOpacity(100);
    Keltra::runFadeOutWithChildren(root, 0.5f);
    // Halfway through, each node has lost half of its own start value: 255 gives about 127 and 100
    // gives 50.
    app.step(15);
    EXPECT_NEAR(root->getOpacity(), 127, 1);
    EXPECT_NEAR(child->getOpacity(), 50, 1);
    app.step(15);
    EXPECT_EQ(opacities(), (std::vector<int>{0, 0, 0, 0}));

    // 0x180 is 384, and 384 - 256 leaves 128. The fade takes 12 frames and the callback follows 15
    // frames later.
    Keltra::runFadeToWithChildren(root, 0.2f, 0x180, [this] { ++calls; });  // low byte: 128
    app.step(12);
    EXPECT_EQ(opacities(), (std::vector<int>{128, 128, 128, 128}));
    app.step(14);
    EXPECT_EQ(calls, 0);
    app.step();
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeUtilsTest, FadeCallbackIsDroppedWhenTheNodeGoesFirst) {
    Keltra::runFadeOutWithChildren(root, 0.5f, [this] { ++calls; });
    Keltra::runFadeInWithChildren(child, 0.5f, [this] { ++calls; });
    // 18 frames are 0.3 s, so both fades are still under way when the nodes leave the scene.
    app.step(18);
    root->removeFromParent();  // takes the child with it
    engine::RefPtr<Node> other = Node::create();
    scene->addChild(other);
    Keltra::runFadeToWithChildren(other, 0.5f, 10, [this] { ++calls; });
    app.step();
    // Stopping the node's actions must drop the callback too, even though the node stays in the
    // scene.
    other->stopAllActions();
    app.step(120);
    EXPECT_EQ(calls, 0);
}

// A null node also means that the callback is never called, not that it is called at once.
TEST_F(NodeUtilsTest, NullNodesAreIgnored) {
    Keltra::runFadeInWithChildren(nullptr, 0.1f, [this] { ++calls; });
    Keltra::runFadeOutWithChildren(nullptr, 0.1f, [this] { ++calls; });
    Keltra::runFadeToWithChildren(nullptr, 0.1f, 5, [this] { ++calls; });
    Keltra::runFadeInWithChildren(nullptr, 0.1f);
    Keltra::setOpacityRecursive(nullptr, 3);
    Keltra::pauseRecursively(nullptr);
    Keltra::resumeRecursively(nullptr);
    Keltra::stopAllActionsRecursively(nullptr);
    EXPECT_EQ(Keltra::getRectInWorldSpace(nullptr), engine::Rect());
    app.step(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(NodeUtilsTest, OpacityPauseResumeAndStopReachEveryDescendant) {
    // Only the low byte counts: 0x1FF gives 255, and 0x140, which is 320, gives 64.
    Keltra::setOpacityRecursive(root, 0x1FF);
    EXPECT_EQ(opacities(), (std::vector<int>{255, 255, 255, 255}));
    Keltra::setOpacityRecursive(root, 0x140);
    EXPECT_EQ(opacities(), (std::vector<int>{64, 64, 64, 64}));

    // 60 units in one second is one unit a frame. Positions are relative to the parent, so the
    // grandchild reads the same as the root although its ancestors move as well.
    for (Node* n : {root.get(), child.get(), sibling.get(), grandchild.get()})
        n->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    app.step(30);
    Keltra::pauseRecursively(root);
    // These 30 frames pass while paused and must add nothing: the nodes stay at 30, and 15 frames
    // after resuming bring them to 45.
    app.step(30);
    for (Node* n : {root.get(), child.get(), sibling.get(), grandchild.get()})
        EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    Keltra::resumeRecursively(root);
    app.step(15);
    Keltra::stopAllActionsRecursively(root);
    app.step(30);
    for (Node* n : {root.get(), child.get(), sibling.get(), grandchild.get()})
        EXPECT_NEAR(n->getPositionX(), 45, 1e-3);
}

TEST_F(NodeUtilsTest, CoverSpriteFillsTheWindowFromItsLowerLeftCorner) {
    // The opacity is cut to its low byte here too, so 0x180 gives 128.
    engine::Sprite* cover = Keltra::createCoverSprite(engine::Color3B{10, 20, 30}, 0x180);
    ASSERT_NE(cover, nullptr);
    scene->addChild(cover);
    EXPECT_EQ(cover->getContentSize(), engine::Size(720, 1280));
    EXPECT_EQ(cover->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(cover->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(cover->getOpacity(), 128);
    EXPECT_EQ(cover->getBoundingBox(), engine::Rect(0, 0, 720, 1280));
    EXPECT_EQ(cover->getTexture(), nullptr);
}

TEST_F(NodeUtilsTest, WorldRectangleCorrectsForTheAnchorButNotTheScale) {
    root->setPosition(200, 300);
    child->setContentSize(engine::Size(100, 40));
    child->setAnchorPoint(Vec2(0.5f, 1));
    child->setPosition(50, 60);
    child->setScale(2);
    // The anchor puts the lower-left corner at (50 - 0.5 * 100, 60 - 1 * 40) = (0, 20) in the
    // parent, and the root's (200, 300) makes that (200, 320). The size stays 100 by 40 despite
    // the scale of 2.
    EXPECT_EQ(Keltra::getRectInWorldSpace(child), engine::Rect(200, 320, 100, 40));
    // Through another node than the parent.
    EXPECT_EQ(Keltra::getRectInWorldSpace(child, scene), engine::Rect(0, 20, 100, 40));
    // A node without a parent keeps its position.
    engine::RefPtr<Node> loose = Node::create();
    loose->setContentSize(engine::Size(10, 10));
    loose->setAnchorPoint(Vec2(0.5f, 0.5f));
    loose->setPosition(5, 5);
    // With no parent to convert through, only the anchor is applied: 5 - 0.5 * 10 = 0 on both
    // axes.
    EXPECT_EQ(Keltra::getRectInWorldSpace(loose), engine::Rect(0, 0, 10, 10));
}

TEST(NodeByTagPathTest, FollowsChildTagsAndRefusesWhatDoesNotResolve) {
    engine::RefPtr<Node> root = Node::create();
    Node* five = Node::create();
    five->setTag(5);
    root->addChild(five);
    Node* deep = Node::create();
    deep->setTag(12);
    five->addChild(deep);
    // The path starts at the root's children, not at the root's own tag. Empty parts, trailing
    // characters and a number too large for a 32-bit int give nullptr instead of a partial match,
    // so "5/" does not fall back to the node tagged 5.
    const std::pair<const char*, Node*> cases[] = {
        {"5", five},     {"5/12", deep},  {"5/1", nullptr}, {"7", nullptr},     {"", nullptr},
        {"5/", nullptr}, {"/5", nullptr}, {"5x", nullptr},  {"5//12", nullptr}, {"99999999999", nullptr},
    };
    for (const auto& [path, node] : cases)
        EXPECT_EQ(Keltra::getNodeByTagPath(root.get(), path), node) << '"' << path << '"';
    EXPECT_EQ(Keltra::getNodeByTagPath(nullptr, "5"), nullptr);
}

}  // namespace
