/*
 * The slider is tested as a gauge and as a touch control. The gauge tests set a range and a value,
 * draw a frame and measure the quad of the progress picture, both on screen and in the texture.
 * The touch test uses a listener on a node beneath the slider to see whether a tap was taken or
 * passed on.
 */
#include "engine/scene/ControlSlider.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "tests/engine/scene/SceneTestSupport.h"

using engine::ControlSlider;
using engine::QuadCommand;
using engine::Rect;
using engine::Sprite;
using scenetest::designRect;

namespace {

struct ControlSliderTest : scenetest::SceneFixture, ::testing::Test {
    ControlSlider* slider = nullptr;
    int behind = 0;

    void SetUp() override {
        scenetest::makeFrame("gauge_test.png", 400, 20,
                             [](int, int) { return engine::Color4B(0, 200, 0, 255); });
        auto* under = engine::Node::create();
        scene->addChild(under);
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++behind, true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      under);

        // Built the way the game builds its gauges.
        Sprite* background = Sprite::create();
        // As wide as the gauge picture, and both hidden and fully transparent, so it adds nothing
        // to see.
        background->setTextureRect(Rect(0, 0, 400, 20));
        background->setOpacity(0);
        background->setVisible(false);
        slider = ControlSlider::create(background, Sprite::createWithSpriteFrameName("gauge_test.png"),
                                       Sprite::create("transparent1x1.png"));
        slider->getThumbSprite()->setVisible(false);
        // With the anchor in the corner the slider spans x 100..500 and y 500..520, which the
        // expected rects and the taps build on.
        slider->setAnchorPoint({0, 0});
        slider->setPosition(100, 500);
        scene->addChild(slider);
    }

    // Steps first, because a changed value shows only in a newly drawn frame.
    std::vector<const QuadCommand*> progress() {
        app.step();
        return app.quadsNamed("gauge_test.png");
    }
};

TEST_F(ControlSliderTest, ProgressIsTheLeftPartOfThePicture) {
    struct Case {
        // The width is the one on screen, after scaleX.
        float minimum, maximum, value, scaleX, width;
    };
    // The filled share of 400 points: 175 in 100..200 is three quarters, so 300. Values of 1500
    // and -5 are held to the ends of the range, and an empty range, 0 to 0, shows no progress at
    // all.
    const Case cases[] = {
        {0, 1000, 500, 1, 200}, {0, 1000, 500, 0.5f, 100}, {0, 1000, 1500, 1, 400}, {0, 1000, -5, 1, 0},
        {0, 0, 0, 1, 0},        {0, 0, 7, 1, 0},           {100, 200, 175, 1, 300},
    };
    for (const Case& c : cases) {
        slider->setMinimumValue(c.minimum);
        slider->setMaximumValue(c.maximum);
        // Set after both limits, since one slider serves all cases and the value has to be held to
        // the new range, not the previous one.
        slider->setValue(c.value);
        slider->setScaleX(c.scaleX);
        const auto quads = progress();
        const std::string what = "value " + std::to_string(c.value) + " of " + std::to_string(c.maximum);
        EXPECT_GE(slider->getValue(), c.minimum) << what;
        EXPECT_LE(slider->getValue(), std::max(c.minimum, c.maximum)) << what;
        // No progress means no quad, not one of zero width, so there is nothing to measure below.
        if (c.width == 0) {
            EXPECT_TRUE(quads.empty()) << what;
            continue;
        }
        ASSERT_EQ(quads.size(), 1u) << what;
        EXPECT_EQ(designRect(*quads[0]), Rect(100, 500, c.width, 20)) << what;
        // The picture is cropped, not squeezed. Dividing by the scale gives the part of the
        // picture used: 100 on screen at scale 0.5 is 200 of its 400 pixels.
        EXPECT_FLOAT_EQ(quads[0]->texRect.size.width, c.width / c.scaleX) << what;
        EXPECT_FLOAT_EQ(quads[0]->texRect.origin.x, 0) << what;
    }
}

TEST_F(ControlSliderTest, DisabledTakesNoTouchEnabledFollowsTheFinger) {
    slider->setMaximumValue(1000);
    slider->setValue(100);
    app.step();
    slider->setEnabled(false);
    app.tap({400, 510});
    EXPECT_EQ(behind, 1);
    EXPECT_FLOAT_EQ(slider->getValue(), 100);

    int changes = 0;
    // Set after the value above, so that only the tap is counted.
    slider->setValueChangedCallback([&](ControlSlider*) { ++changes; });
    slider->setEnabled(true);
    app.tap({400, 510});
    // Still 1 from the first tap: this time the slider claimed the touch.
    EXPECT_EQ(behind, 1);
    // The tap is 300 points into a track of 400, which is 0.75 of 1000.
    EXPECT_FLOAT_EQ(slider->getValue(), 750);
    EXPECT_EQ(changes, 1);
}

}  // namespace
