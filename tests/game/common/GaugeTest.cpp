/*
 * Checks the gauge that createGauge builds from a slider: first what is drawn, through the
 * headless draw list, then the arithmetic behind it. The bar shows (value - minimum) / (maximum -
 * minimum) of its picture, the value is held inside the range, and a range of zero length shows
 * nothing. The fixture registers a real picture in the shared frame cache before each test and
 * takes it out again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/headless/DrawListQuery.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/common/Gauge.h"

namespace Fenwaro::Scenes {
namespace {

struct GaugeTest : ::testing::Test {
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
        // A real 100 x 10 picture, so the cut shows in the texture region.
        std::vector<std::uint8_t> pixels(100 * 10 * 4, 255);
        auto* texture = engine::Texture::createWithPixels(100, 10, std::move(pixels), "gauge_test_texture");
        ASSERT_NE(texture, nullptr);
        // The cache outlives the test, which is why TearDown has to remove this entry by the same
        // name.
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::create(texture, engine::Rect(0, 0, 100, 10), false, {}, {100, 10},
                                        "gauge_test.png"),
            "gauge_test.png");
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("gauge_test.png");
    }
};

TEST_F(GaugeTest, HalfTheValueShowsTheLeftHalfOfThePicture) {
    // The picture is named without its ".png". It is 100 wide and shown at 200 points, so half the
    // value cuts it at pixel 50, which is 100 points on screen; the height stays at 10.
    engine::ControlSlider* gauge = createGauge("gauge_test", 200, 1000);
    ASSERT_NE(gauge, nullptr);
    gauge->setPosition(30, 40);
    gauge->setValue(500);
    scene->addChild(gauge);
    app.step();

    const auto quads = app.quadsNamed("gauge_test.png");
    ASSERT_EQ(quads.size(), 1u);
    const engine::Rect drawn = engine::DrawListQuery::bounds(*quads[0]);
    // Stretched to 200 points, cut at half, from the left edge.
    EXPECT_NEAR(drawn.origin.x, 30, 1e-3);
    EXPECT_NEAR(drawn.size.width, 100, 1e-3);
    EXPECT_NEAR(drawn.size.height, 10, 1e-3);
    EXPECT_EQ(gauge->getAnchorPoint(), engine::Vec2(0, 0));
    // A display only: disabled, and the thumb never shows.
    EXPECT_FALSE(gauge->isEnabled());
    EXPECT_FALSE(gauge->getThumbSprite()->isVisible());
    EXPECT_FALSE(gauge->getBackgroundSprite()->isVisible());
    EXPECT_TRUE(app.quadsNamed("transparent1x1.png").empty());
}

TEST_F(GaugeTest, ValuesStayInsideTheRangeAndAnEmptyRangeShowsNothing) {
    struct Case {
        float minimum, maximum, value;
        float ratio;
        float valueAfter;
    };
    // For 10..20 at 15 the ratio is (15 - 10) / (20 - 10) = 0.5, so the minimum counts as the
    // start. For 0..100 the value 150 is held at 100. For 50..50 the value becomes 50 and the
    // ratio is 0, with no division by the zero length.
    const Case cases[] = {
        {0, 1000, 500, 0.5f, 500}, {0, 100, 150, 1, 100}, {0, 100, -5, 0, 0},  {10, 20, 15, 0.5f, 15},
        {0, 0, 0, 0, 0},           {50, 50, 70, 0, 50},   {0, 100, NAN, 0, 0},  // ignored: the value stays at
                                                                                // its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " = " << c.value);
        engine::ControlSlider* gauge = createGauge("gauge_test", 70, c.maximum);
        ASSERT_NE(gauge, nullptr);
        // The range has to be complete before the value is set, because setValue limits the value
        // to the range it finds.
        gauge->setMinimumValue(c.minimum);
        gauge->setValue(c.value);
        EXPECT_FLOAT_EQ(gauge->getProgress(), c.ratio);
        EXPECT_FLOAT_EQ(gauge->getValue(), c.valueAfter);
    }
}

TEST_F(GaugeTest, MaximumSetLaterRescalesTheBar) {
    // Gauges made with maximum 0 and given their range afterwards.
    engine::ControlSlider* gauge = createGauge("gauge_test", 70, 0);
    ASSERT_NE(gauge, nullptr);
    // With the range at 0..0 the 30 is cut to 0 and not remembered. It must be set again once the
    // maximum is 120, and then gives 30 / 120 = 0.25.
    gauge->setValue(30);
    EXPECT_EQ(gauge->getProgress(), 0);
    gauge->setMaximumValue(120);
    gauge->setValue(30);
    EXPECT_FLOAT_EQ(gauge->getProgress(), 0.25f);
    gauge->setMaximumValue(10);  // below the value: the value follows
    // The value was 30 and drops to the new maximum, so the bar is full at 10 / 10.
    EXPECT_EQ(gauge->getValue(), 10);
    EXPECT_EQ(gauge->getProgress(), 1);
}

TEST_F(GaugeTest, SecondArgumentIsTheWidthInPoints) {
    // A missing picture still gets its width from the placeholder's size.
    engine::ControlSlider* gauge = createGauge("gauge_missing_for_test", 70, 1);
    ASSERT_NE(gauge, nullptr);
    // At the full value the whole bar counts, so the box must be 70 wide whatever size the
    // placeholder has.
    gauge->setValue(1);
    scene->addChild(gauge);
    EXPECT_NEAR(gauge->getBoundingBox().size.width, 70, 1e-3);
}

}  // namespace
}  // namespace Fenwaro::Scenes
