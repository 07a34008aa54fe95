/*
 * Runs jump, Bezier and frame-animation actions on nodes of a live scene and compares what the
 * nodes show after measured spans of simulated time. The fixture supplies the running scene. A
 * test attaches an action, advances the clock by a share of its duration and works out the
 * expected value from the action's own arguments.
 */
#include "engine/actions/CurveActions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/GeneratedFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"

namespace {

using engine::Vec2;

class CurveActionsTest : public ::testing::Test {
protected:
    // A scene handed to runWithScene() becomes current only in a frame, so one step is taken
    // before a test adds nodes.
    CurveActionsTest() {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
};

TEST_F(CurveActionsTest, JumpsPeakMidwayAndAddUpWithMovesBesideThem) {
    engine::Node* n = engine::Node::create();
    n->setPosition(100, 100);
    scene->addChild(n);
    // Two hops of 30 over 1 s while moving right by 60; a plain move up by 40 runs beside it.
    n->runAction(engine::JumpBy::create(1, {60, 0}, 30, 2));
    n->runAction(engine::MoveBy::create(1, {0, 40}));
    app.advance(0.25);
    EXPECT_NEAR(n->getPositionX(), 115, 0.01f);
    // A quarter of the second is the middle of the first of two hops: 30 from the jump plus 40 *
    // 0.25 = 10 from the move. Both actions add offsets, so neither overwrites the other.
    EXPECT_NEAR(n->getPositionY(), 100 + 30 + 10, 0.01f) << "top of the first hop";
    app.advance(0.25);
    EXPECT_NEAR(n->getPositionY(), 100 + 20, 0.01f) << "back on the ground between hops";
    app.advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 160, 0.01f);
    EXPECT_NEAR(n->getPositionY(), 140, 0.01f);

    n->runAction(engine::JumpTo::create(0.5f, {0, 0}, 10, 1));
    app.advance(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(CurveActionsTest, BezierRunsThroughItsControlPolygonAndEndsOnTheEndPoint) {
    // At 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so x = (3 * 100 + 100) / 8 = 50 and y =
    // (3 * 100 + 3 * 100) / 8 = 75.
    EXPECT_EQ(engine::BezierTo::pointAt({0, 0}, {0, 100}, {100, 100}, {100, 0}, 0.5f), Vec2(50, 75));
    engine::Node* n = engine::Node::create();
    n->setPosition(10, 10);
    scene->addChild(n);
    n->runAction(engine::BezierTo::create(0.5f, {10, 200}, {300, 200}, {300, 10}));
    app.advance(0.25);
    // The start (10, 10) is the node's own position: x = (10 + 30 + 900 + 300) / 8 = 155.
    EXPECT_NEAR(n->getPositionX(), 155, 0.01f);
    EXPECT_NEAR(n->getPositionY(), 152.5f, 0.01f);
    app.advance(0.25);
    EXPECT_EQ(n->getPosition(), Vec2(300, 10));
}

TEST_F(CurveActionsTest, AnimateShowsEachFrameForItsDelayAndKeepsTheLast) {
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        engine::addGeneratedFrame(name, 4, 4, [](float, float) { return engine::ShadeColor{1, 1, 1, 1}; });
    }
    auto& cache = engine::SpriteFrameCache::getInstance();
    engine::Sprite* s = engine::Sprite::create();
    scene->addChild(s);
    engine::Animate* animate =
        engine::Animate::create({cache.getSpriteFrameByName("a.png"), nullptr,
                                 cache.getSpriteFrameByName("b.png"), cache.getSpriteFrameByName("c.png")},
                                0.1f);
    EXPECT_EQ(animate->getFrameCount(), 3u) << "missing frames are left out";
    EXPECT_NEAR(animate->getDuration(), 0.3, 1e-6);
    s->runAction(animate);
    const char* expected[] = {"a.png", "b.png", "c.png", "c.png", "c.png"};
    for (int i = 0; i < 5; ++i) {
        // The short first advance moves the samples off the frame borders: they fall near 0.017,
        // 0.117, 0.217, 0.317 and 0.417 s, and the last two lie past the 0.3 s end.
        app.advance(i == 0 ? 1.0 / 60 : 0.1);
        EXPECT_EQ(s->getDisplayName(), expected[i]) << i;
    }
}

}  // namespace
