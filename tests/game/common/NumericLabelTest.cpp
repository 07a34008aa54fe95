/*
 * Exercises a bitmap-font number label that counts from one value to another. The tests put a
 * label into a running scene through place, set a value or start a count, then move the app's
 * clock and read the value, text or scale on the way and at the end. The expected midway values
 * rest on a linear count at 60 frames per second.
 */
#include "game/scenes/common/NumericLabel.h"

#include <gtest/gtest.h>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "tests/game/common/IconTestSupport.h"

namespace {

using Fenwaro::Scenes::NumericLabel;

constexpr const char* kFont = "fonts/mplus-1c-heavy.fnt";

class NumericLabelTest : public icontest::Fixture {
protected:
    NumericLabel* place(float value) {
        engine::Scene* scene = runScene();
        NumericLabel* label = NumericLabel::createWithBMFontName(kFont, value);
        EXPECT_NE(label, nullptr);
        scene->addChild(label);
        return label;
    }
    static std::string text(const NumericLabel* label) { return label->getLabel()->getString(); }
};

TEST_F(NumericLabelTest, StartsShowingItsValueInBlackCentredOnItsPosition) {
    NumericLabel* label = place(42.9f);
    // The fraction is dropped, not rounded: 42.9 shows as 42.
    EXPECT_EQ(text(label), "42");
    EXPECT_EQ(label->getLabel()->getColor(), engine::Color3B::black());
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getLabel()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The qualified call bypasses the label's own getContentSize. The layer itself keeps a zero
    // size, while the label answers with the size of its text, as the end of this test expects.
    EXPECT_EQ(label->engine::Layer::getContentSize(), engine::Size(0, 0));
    // Anchor, scale and size are the text's.
    label->setAnchorPoint({1, 0});
    label->setScale(0.8f);
    EXPECT_EQ(label->getLabel()->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(label->getLabel()->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(label->getBaseScale(), 0.8f);
    EXPECT_EQ(label->getContentSize(), label->getLabel()->getContentSize());
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(NumericLabelTest, CountsEveryFrameTowardsTheTargetAndStopsOnIt) {
    struct Case {
        float from, to, duration;
        int frames;
        float midway;  // after `frames`
    };
    // 30 frames are half of the 1 s count, so 0 to 100 stands at 50. 15 frames are half of 0.5 s,
    // so 100 to 40 has lost 30 and stands at 70.
    const Case cases[] = {
        {0, 100, 1.0f, 30, 50},
        {100, 40, 0.5f, 15, 70},
        // A duration of 0 is raised to 0.01 s, so the count lands in one frame.
        {0, 100, 0, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        NumericLabel* label = place(c.from);
        label->setValueWithAnimation(c.to, c.duration, false);
        app.step(c.frames);
        EXPECT_NEAR(label->getValue(), c.midway, 0.01f);
        // Runs past the end of the count, so that an overshoot would fail the exact comparison
        // below.
        app.advance(c.duration + 0.1);
        EXPECT_EQ(label->getValue(), c.to);
        EXPECT_FALSE(label->isCounting());
        EXPECT_EQ(text(label), std::to_string(static_cast<int>(c.to)));
    }
}

TEST_F(NumericLabelTest, NewCountStartsFromTheOldTargetAndTheSameTargetDoesNothing) {
    NumericLabel* label = place(0);
    label->setValueWithAnimation(100, 1.0f, false);
    app.advance(0.25);
    label->setValueWithAnimation(100, 1.0f, false);  // ignored: the count goes on
    app.advance(0.25);
    EXPECT_NEAR(label->getValue(), 50, 0.01f);
    label->setValueWithAnimation(200, 1.0f, false);
    EXPECT_EQ(text(label), "100") << "jumps to where the last count was going";
    app.advance(0.5);
    // From 100 to 200 over 1 s gives 150 at the half; a start from the 50 shown before would give
    // 125.
    EXPECT_NEAR(label->getValue(), 150, 0.01f);
    app.advance(0.6);
    EXPECT_EQ(text(label), "200");
}

TEST_F(NumericLabelTest, SetValueStopsTheCount) {
    NumericLabel* label = place(0);
    label->setValueWithAnimation(100, 1.0f, false);
    app.advance(0.2);
    label->setValue(7);
    app.advance(1.0);
    EXPECT_EQ(text(label), "7");
    EXPECT_EQ(label->getTargetValue(), 7);
}

TEST_F(NumericLabelTest, FloatModeFormatsTheValueAsAFloat) {
    NumericLabel* label = place(0);
    label->setFloatMode(true);
    label->setFormat("x%.1f");
    label->setValueWithAnimation(1.5f, 0.5f, false);
    app.advance(0.6);
    EXPECT_EQ(text(label), "x1.5");
}

TEST_F(NumericLabelTest, PopsSwellAndTwoPopsATenthApartEndAtTheBaseScale) {
    NumericLabel* label = place(0);
    label->setScale(0.8f);
    label->setValueWithAnimation(100, 0.4f, true);
    app.advance(0.2);
    // 0.2 s is the middle of the 0.4 s pop, where the scale peaks at base times pop factor: 0.8 *
    // 1.25 = 1.0.
    EXPECT_NEAR(label->getLabel()->getScale(), 0.8f * 1.25f, 0.01f);
    label->setValueWithAnimation(50, 0.4f, true);
    app.advance(0.1);
    EXPECT_GT(label->getLabel()->getScale(), 0.8f * 1.1f) << "the second pop swells again";
    app.advance(0.4);
    // 0.5 s have passed since the second pop began, more than its 0.4 s. An exact base scale means
    // the interrupted first pop left no swelling behind.
    EXPECT_FLOAT_EQ(label->getLabel()->getScale(), 0.8f);
    EXPECT_EQ(label->getLabel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(text(label), "50");

    // A pop factor raised by the battle's labels.
    label->setPopScale(1.6f);
    label->setValueWithAnimation(60, 0.4f, true);
    app.advance(0.2);
    EXPECT_NEAR(label->getLabel()->getScale(), 0.8f * 1.6f, 0.01f);
}

}  // namespace
