#include "keltra/ui/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::testing::TestApp;

// A node at (100, 200) in a running scene, and a random device that hands out distinct seeds and
// counts them (each random integer takes one).
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        director->runWithScene(scene);
        app.step();
        scene->addChild(node);
        node->setPosition(kStart);
        engine::setRandomDeviceSource([this] { return 1000u + static_cast<std::uint32_t>(seeds++); });
    }

    static constexpr Vec2 kStart{100, 200};
    TestApp app;
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<Node> node = Node::create();
    int seeds = 0;
};

TEST_F(AnimationTest, MoveAndReturnJumpsWaitsAndSlidesBack) {
    node->runAction(Keltra::Animation::createChangePosDelayMoveToOriginalPos(Vec2(30, -20), 0.2f, 0.3f));
    app.step();
    EXPECT_EQ(node->getPosition(), Vec2(130, 180));
    app.step(11);  // the delay ends (it had the rest of the first frame)
    EXPECT_EQ(node->getPosition(), Vec2(130, 180));
    app.step(9);  // half of the slide
    EXPECT_NEAR(node->getPositionX(), 115, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 190, 1e-3);
    app.step(9);
    EXPECT_EQ(node->getPosition(), kStart);
}

TEST_F(AnimationTest, MoveAndReturnFormsAndNegativeTimes) {
    // Actions are autoreleased, so each is made in the frame that runs it.
    const struct {
        engine::Action* (*make)();
        Vec2 jumped;
    } cases[] = {
        {[] { return Keltra::Animation::createChangePosXDelayMoveToOriginalPos(-40, 0.1f, 0.1f); },
         Vec2(60, 200)},
        {[] { return Keltra::Animation::createChangePosYDelayMoveToOriginalPos(25, 0.1f, 0.1f); },
         Vec2(100, 225)},
    };
    for (const auto& c : cases) {
        node->runAction(c.make());
        app.step();
        EXPECT_EQ(node->getPosition(), c.jumped);
        app.step(12);
        EXPECT_EQ(node->getPosition(), kStart);
    }
    // Negative times count as 0: the whole action is over in its first step.
    engine::Action* instant = Keltra::Animation::createChangePosDelayMoveToOriginalPos(Vec2(5, 5), -1, -2);
    EXPECT_EQ(instant->getDuration(), 0);
    node->runAction(instant);
    app.step();
    EXPECT_EQ(node->getPosition(), kStart);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, VibrationStepCounts) {
    const struct {
        float duration;
        int count;
        int steps;
        double length;
    } cases[] = {
        {0.1f, 0, 3, 0.1},  // one step per 0.033 s
        {0.3f, 0, 9, 0.3},  // not 10: the step is 0.033 s, not 0.03
        {0.02f, 0, 0, 0},   // too short for a step: a zero-length delay
        {-1, 0, 0, 0},      // a negative duration counts as 0
        {0.2f, 4, 4, 0.2}, {0, 2, 2, 0},
    };
    for (const auto& c : cases) {
        seeds = 0;
        engine::Action* shake = Keltra::Animation::createVibration(5, 5, c.duration, c.count);
        EXPECT_EQ(seeds, 2 * c.steps) << c.duration << " / " << c.count << ": one dx and one dy per step";
        EXPECT_NEAR(shake->getDuration(), c.length, 1e-6) << c.duration << " / " << c.count;
        node->runAction(shake);
        app.step(20);
        EXPECT_EQ(node->getPosition(), kStart) << "every step ends where it began";
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AnimationTest, VibrationStaysWithinItsRanges) {
    node->runAction(Keltra::Animation::createVibration(0, 8, 0.5f, 0));
    bool movedVertically = false;
    for (int i = 0; i < 40; ++i) {
        app.step();
        EXPECT_EQ(node->getPositionX(), kStart.x) << "x range 0: vertical moves only";
        EXPECT_LE(std::abs(node->getPositionY() - kStart.y), 8.0f);
        movedVertically |= node->getPositionY() != kStart.y;
    }
    EXPECT_TRUE(movedVertically);
    EXPECT_EQ(node->getPosition(), kStart);
}

}  // namespace
