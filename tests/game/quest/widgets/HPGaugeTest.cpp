/*
 * Checks the two-bar HP gauge and the player's gauge built around it. The plain gauge holds one
 * value within a minimum and a maximum and shows it on a front bar and a trailing back bar, which
 * part only while a fall is animated. The player's gauge adds an HP label, a recovery number and
 * particle effects, and passes its HP on to the bar. Animations move only when the test app steps
 * frames or advances time, so each expectation belongs to a set moment after the call.
 */
#include "game/scenes/quest/widgets/HPGauge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelBMFont.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "tests/game/quest/widgets/WidgetsTestSupport.h"

namespace {

using Fenwaro::Scenes::Quest::HPGauge;
using Fenwaro::Scenes::Quest::PlayerHPGauge;
namespace SE = Fenwaro::ResourcesPath::SE;

class HPGaugeTest : public questwidgets::Fixture {
protected:
    // The gauge joins the running scene, so stepping the app drives its animation.
    HPGauge* place(float maximum, float minimum = 0) {
        HPGauge* g = HPGauge::createWithGaugeInfo("front", "back", 300, maximum, minimum);
        EXPECT_NE(g, nullptr);
        scene->addChild(g);
        return g;
    }
    static float front(const HPGauge* g) { return g->getFrontBar()->getValue(); }
    static float back(const HPGauge* g) { return g->getBackBar()->getValue(); }
};

TEST_F(HPGaugeTest, StartsFullWithADimmedTrailingBarUnderTheFrontOne) {
    // The minimum of 500 is above the maximum of 100 and is brought down to it, which leaves 100
    // as the only possible value.
    HPGauge* g = place(100, 500);
    EXPECT_EQ(g->getMinValue(), 100) << "the minimum never exceeds the maximum";
    EXPECT_EQ(g->getValue(), 100);
    EXPECT_EQ(front(g), 100);
    EXPECT_EQ(back(g), 100);
    EXPECT_EQ(g->getFrontBar()->getLocalZOrder(), 2);
    EXPECT_EQ(g->getBackBar()->getLocalZOrder(), 1);
    EXPECT_EQ(g->getBackBar()->getProgressSprite()->getOpacity(), 128);
    ASSERT_EQ(g->getBackBar()->getChildrenCount(), 4u);
    EXPECT_EQ(g->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(g->getContentSize().width, 300);
}

// Frame by frame at 1/60 s: a fall drops the front bar at once and slides the back bar after it; a
// rise lifts both together. Values are the bars after n frames.
TEST_F(HPGaugeTest, FallAndRiseOverFrameSteps) {
    // frames counts from the start of the animation, not from the sample before.
    struct Sample {
        int frames;
        float front, back;
    };
    struct Case {
        const char* name;
        float start, target, duration;
        std::vector<Sample> samples;
    };
    // At 1/60 s a frame, 0.5 s is 30 frames. The fall from 100 to 40 moves the back bar 2 a frame:
    // 70 after 15 frames, 42 after 29. A target of -50 is clamped to 0 before the speed is set, so
    // the back bar is at 50 half way, not at 25.
    const Case cases[] = {
        {"fall", 100, 40, 0.5f, {{0, 40, 100}, {15, 40, 70}, {29, 40, 42}, {30, 40, 40}, {40, 40, 40}}},
        {"rise", 40, 100, 0.5f, {{0, 40, 40}, {15, 70, 70}, {29, 98, 98}, {30, 100, 100}}},
        // Below 0.01 s counts as 0.01 s: one frame lands it.
        {"instant fall", 100, 0, 0, {{0, 0, 100}, {1, 0, 0}}},
        // Clamped to the range first.
        {"fall below zero", 100, -50, 0.5f, {{0, 0, 100}, {15, 0, 50}, {30, 0, 0}}},
        {"rise past the top", 40, 1000, 0.5f, {{15, 70, 70}, {30, 100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HPGauge* g = place(100);
        // Sets both bars at once, so the back bar starts level with the front one.
        g->setValue(c.start);
        g->setValueWithAnimation(c.target, c.duration);
        int done = 0;
        for (const Sample& s : c.samples) {
            // Steps only the frames since the last sample; for a first sample at frame 0 this is
            // none, which shows the state right after the call.
            app.step(s.frames - done);
            done = s.frames;
            EXPECT_NEAR(front(g), s.front, 0.01f) << "frame " << s.frames;
            EXPECT_NEAR(back(g), s.back, 0.01f) << "frame " << s.frames;
        }
        // Nothing may be left to animate once the last sample is reached.
        EXPECT_EQ(g->getPendingChange(), 0);
        g->removeFromParent();
    }
}

TEST_F(HPGaugeTest, LimitsRefuseCrossingAndPullTheValueIn) {
    HPGauge* g = place(100, 10);
    g->setValueWithAnimation(50, 1);
    g->setMaxValue(5);  // below the minimum: ignored
    EXPECT_EQ(g->getMaxValue(), 100);
    EXPECT_NE(g->getPendingChange(), 0) << "an ignored limit leaves the animation running";
    // An accepted limit pulls the value from 50 to 30, ends the running animation and puts both
    // bars on the new value.
    g->setMaxValue(30);
    EXPECT_EQ(g->getValue(), 30);
    EXPECT_EQ(g->getPendingChange(), 0);
    EXPECT_EQ(front(g), 30);
    EXPECT_EQ(back(g), 30);
    g->setMinValue(31);  // above the maximum: ignored
    EXPECT_EQ(g->getMinValue(), 10);
    g->setMinValue(20);
    // The new minimum takes effect at once: 0 is lifted to 20, and 999 below is cut to the maximum
    // of 30.
    g->setValue(0);
    EXPECT_EQ(g->getValue(), 20);
    g->setValue(999);
    EXPECT_EQ(g->getValue(), 30);
}

class PlayerHPGaugeTest : public questwidgets::Fixture {
protected:
    PlayerHPGauge* place() {
        PlayerHPGauge* g = PlayerHPGauge::createWithGaugeInfo({600, 50}, {100, 25}, 400);
        EXPECT_NE(g, nullptr);
        scene->addChild(g);
        // The maximum goes in before the HP, because setHP clamps to it.
        g->setMaxHP(1000);
        g->setHP(1000);
        return g;
    }
};

TEST_F(PlayerHPGaugeTest, HPIsClampedAndAnimatesForHalfASecond) {
    PlayerHPGauge* g = place();
    struct Case {
        int hp, shown;
    };
    for (const Case c : {Case{-50, 0}, Case{5000, 1000}, Case{480, 480}}) {
        // Starts each case from full HP, so the result does not depend on the case before.
        g->setHP(1000);
        // The return value is the animation's length in seconds, which a caller can use to time
        // what follows.
        EXPECT_FLOAT_EQ(g->setHPWithAnimation(c.hp), 0.5f);
        EXPECT_EQ(g->getHP(), c.shown);
        app.advance(0.5);
        EXPECT_EQ(g->getHPBar()->getValue(), c.shown);
        EXPECT_EQ(g->getHPBar()->getBackBar()->getValue(), c.shown);
        EXPECT_EQ(static_cast<int>(g->getHPLabel()->getValue()), c.shown);
        // Setting without animation clamps in the same way.
        g->setHP(c.hp);
        EXPECT_EQ(g->getHP(), c.shown);
    }
}

TEST_F(PlayerHPGaugeTest, RecoveryValueFadesInCountsAndGoesHome) {
    PlayerHPGauge* g = place();
    auto* label = g->getRecoveryLabel();
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getFormat(), "+%d");
    g->setRecoveryValueWithAnimation(0.3f, 250);
    EXPECT_TRUE(label->isVisible());
    EXPECT_FLOAT_EQ(label->getPopScale(), 1.6f);
    // Half way through the 0.3 s the label is still above its resting height of 20 and already
    // partly faded in.
    app.advance(0.15);
    EXPECT_GT(label->getPositionY(), 20) << "in the air";
    EXPECT_GT(label->getLabel()->getOpacity(), 0);
    app.advance(0.2);
    EXPECT_EQ(label->getValue(), 250);
    EXPECT_EQ(label->getLabel()->getOpacity(), 255);
    EXPECT_EQ(label->getPosition(), engine::Vec2(300, 20));

    // Hiding takes the full 0.5 s: the label is still visible at 0.4 s and gone by 0.55 s, with
    // its value back at 0 for the next recovery.
    g->hideRecoveryValueWithAnimation(0.5f);
    app.advance(0.4);
    EXPECT_TRUE(label->isVisible());
    app.advance(0.15);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getValue(), 0);
    EXPECT_EQ(label->getPosition(), engine::Vec2(300, 20));
}

TEST_F(PlayerHPGaugeTest, RecoveryAndWithstandEffectsPlayTheirSoundsAndSparkle) {
    PlayerHPGauge* g = place();
    EXPECT_FALSE(g->getRecoveryEffect()->isEmitting());
    EXPECT_FLOAT_EQ(g->runRecoveryEffect(0.5f), 0.5f);
    EXPECT_EQ(soundsPlayed(SE::Puzzle_Recovery), 1);
    EXPECT_TRUE(g->getRecoveryEffect()->isEmitting());
    // The sparkle lasts as long as the duration passed in: on at 0.45 s, off at 0.55 s.
    app.advance(0.45);
    EXPECT_TRUE(g->getRecoveryEffect()->isEmitting());
    app.advance(0.1);
    EXPECT_FALSE(g->getRecoveryEffect()->isEmitting());

    // At the end of the bar's current HP: a quarter of 400 points from x 100.
    g->setHP(250);
    // HP 250 of 1000 puts the end of the bar at 100 + 0.25 × 400 = 200.
    g->runWithstandEffect();
    EXPECT_EQ(soundsPlayed(SE::Puzzle_WithStandHP1), 1);
    EXPECT_EQ(g->getWithstandEffect()->getPosition(), engine::Vec2(200, 25));
    EXPECT_TRUE(g->getWithstandEffect()->isEmitting());

    // The position is taken before the shake, since a shake that did not return exactly would
    // shift the gauge a little with each hit.
    const engine::Vec2 home = g->getPosition();
    g->runDamageEffect();
    app.advance(0.3);
    EXPECT_EQ(g->getPosition(), home) << "the shake ends where it began";
}

}  // namespace
