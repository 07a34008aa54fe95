/*
 * Checks a spline-following action in two ways. The static pointAt() is first sampled directly
 * against lists of points and tensions, and then a node is moved along a path by a repeated action
 * while simulated time advances. Positions are compared through one helper with a tolerance,
 * because the curve is computed in floats.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/actions/CardinalSplineTo.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

using engine::CardinalSplineTo;
using engine::Vec2;

void expectNear(Vec2 a, Vec2 b, float tolerance = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << "x";
    EXPECT_NEAR(a.y, b.y, tolerance) << "y";
}

TEST(CardinalSplineToTest, PassesThroughEveryPointAtEqualShares) {
    const std::vector<Vec2> points{{100, 100}, {300, 400}, {500, 100}, {600, 700}};
    for (float tension : {-1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(tension);
        for (int i = 0; i < 4; ++i)
            expectNear(CardinalSplineTo::pointAt(points, tension, static_cast<float>(i) / 3), points[i]);
    }
    // Negative tension swings wider than Catmull-Rom between two points.
    const Vec2 wide = CardinalSplineTo::pointAt(points, -1, 0.5f);
    const Vec2 tight = CardinalSplineTo::pointAt(points, 0, 0.5f);
    // The share 0.5 lies midway between (300, 400) and (500, 100), where a straight line has y
    // 250, so the distance from 250 measures the swing.
    EXPECT_GT(std::abs(wide.y - 250), std::abs(tight.y - 250));
    expectNear(CardinalSplineTo::pointAt({{5, 6}}, -1, 0.3f), {5, 6});
}

TEST(CardinalSplineToTest, RepeatedOnANodeRestartsFromTheFirstPoint) {
    engine::testing::TestApp app;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Node* finger = engine::Node::create();
    scene->addChild(finger);
    const std::vector<Vec2> points{{0, 0}, {200, 0}, {200, 200}};
    finger->runAction(engine::RepeatForever::create(CardinalSplineTo::create(1.5f, points, -1)));
    app.advance(0.75);
    expectNear(finger->getPosition(), {200, 0});
    app.advance(0.75);
    // A finished lap leaves the node at the start of the next one, not at (200, 200).
    expectNear(finger->getPosition(), {0, 0}, 0.5f);
    app.advance(1.5);
    expectNear(finger->getPosition(), {0, 0}, 0.5f);
}

}  // namespace
