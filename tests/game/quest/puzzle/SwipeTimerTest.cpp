/*
 * Drives a swipe timer by hand in a headless scene and reads back its gauge, frame and colours.
 * The fixture hides the timer and steps one frame first, so show() starts from the hidden state.
 * Values and colours are read straight after update(), while fades are read after app.advance()
 * has let time pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/puzzle/SwipeTimer.h"

namespace Fenwaro::Scenes::Quest {
namespace {

using engine::Color3B;

struct SwipeTimerTest : ::testing::Test {
    engine::testing::TestApp app;
    SwipeTimer* timer = nullptr;

    void SetUp() override {
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        timer = SwipeTimer::create();
        ASSERT_NE(timer, nullptr);
        timer->setVisible(false);
        scene->addChild(timer);
        app.step();
    }

    Color3B barColour() const { return timer->getGauge()->getProgressSprite()->getColor(); }
};

// Expected green and blue for a time in ms: sin² of its square root, scaled to 0–255 and rounded
// by adding 0.5 before the floor. For 400 the root is 20, sin² is about 0.8335, and 212.53 becomes
// 213.
std::uint8_t flicker(double ms) {
    const double s = std::sin(std::sqrt(ms));
    return static_cast<std::uint8_t>(std::floor(s * s * 255 + 0.5));
}

TEST_F(SwipeTimerTest, BarShowsTheLastSecondAndFlickersTowardRed) {
    struct Case {
        float ms;
        float value;
        Color3B colour;
    };
    // The gauge clamps to 0–1000. White starts exactly at 1000, while 999 is already almost pure
    // red, since flicker(999) is 9.
    const Case cases[] = {
        {0, 0, {255, 0, 0}},
        {-40, 0, {255, 0, 0}},
        {999, 999, {255, flicker(999), flicker(999)}},
        {400, 400, {255, flicker(400), flicker(400)}},
        {1000, 1000, Color3B::white()},
        {2500, 1000, Color3B::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        timer->update(c.ms);
        EXPECT_EQ(timer->getGauge()->getValue(), c.value);
        EXPECT_EQ(barColour(), c.colour);
    }
    // The gauge is the 1000-step bar, as wide as 70 points.
    EXPECT_EQ(timer->getGauge()->getMaximumValue(), 1000);
    EXPECT_NEAR(timer->getGauge()->getContentSize().width * timer->getGauge()->getScaleX(), 70, 1e-3);
}

TEST_F(SwipeTimerTest, ShowFadesInFullAndHideFadesOut) {
    timer->update(300);
    timer->show(0.15f);
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(timer->getGauge()->getValue(), 1000);
    EXPECT_EQ(barColour(), Color3B::white());
    EXPECT_EQ(timer->getFrameSprite()->getOpacity(), 0);
    app.advance(0.15);
    EXPECT_EQ(timer->getFrameSprite()->getOpacity(), 255);
    EXPECT_EQ(timer->getGauge()->getProgressSprite()->getOpacity(), 255);

    // Shown already: nothing restarts.
    timer->update(200);
    // The 200 set just before tells the cases apart: a restarted show would put the gauge back to
    // 1000.
    timer->show(0.15f);
    EXPECT_EQ(timer->getGauge()->getValue(), 200);
    EXPECT_EQ(timer->getFrameSprite()->getOpacity(), 255);

    timer->hide(0.15f);
    // hide() whitens the bar at once, but the timer stays visible until the full 0.15 s is over,
    // here 0.1 + 0.05.
    EXPECT_EQ(barColour(), Color3B::white());
    app.advance(0.1);
    EXPECT_TRUE(timer->isVisible());
    app.advance(0.05);
    EXPECT_FALSE(timer->isVisible());

    // A zero duration takes effect within the call, with no frame in between.
    timer->show(0);
    EXPECT_TRUE(timer->isVisible());
    timer->hide(0);
    EXPECT_FALSE(timer->isVisible());
}

TEST_F(SwipeTimerTest, GlobalZPutsTheBarAboveItsFrame) {
    // With z = 0 the bar still goes to 1, so the reset to 0 shows on the bar in both rounds.
    for (int z : {5, 0}) {
        SCOPED_TRACE(z);
        timer->enableGlobalZOrder(z);
        EXPECT_EQ(timer->getFrameSprite()->getGlobalZOrder(), z);
        EXPECT_EQ(timer->getGauge()->getGlobalZOrder(), z + 1);
        EXPECT_EQ(timer->getGauge()->getProgressSprite()->getGlobalZOrder(), z + 1);
        timer->disableGlobalZOrder();
        EXPECT_EQ(timer->getFrameSprite()->getGlobalZOrder(), 0);
        EXPECT_EQ(timer->getGauge()->getProgressSprite()->getGlobalZOrder(), 0);
    }
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
