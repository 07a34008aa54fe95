/*
 * These tests check the animations of one party slot: skill turns, attack, damage, blink and
 * scale. An operation returns the seconds its caller should allow for it, or 0 when it has nothing
 * to do, and the tests compare that answer with what the sprites and labels show as time is
 * advanced. The slots are built straight from a creature id, without a panel around them.
 */
#include "game/scenes/quest/party/PartyZelvakIcon.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/data/sound_names/SoundNames.h"
#include "tests/game/quest/party/PartyTestSupport.h"

namespace Fenwaro::Scenes::Quest {
namespace {

class PartyZelvakIconTest : public partytest::Fixture {
protected:
    // Passes a null slot on to the test, which asserts on it.
    PartyZelvakIcon* add(int id, bool helper = false) {
        PartyZelvakIcon* slot = PartyZelvakIcon::createWithZelvakID(id, helper);
        if (slot) {
            slot->setPosition(360, 300);
            scene->addChild(slot);
        }
        return slot;
    }
    // Counts from the start of the test, so the total stays at 1 as long as no second sound is
    // played.
    int charged() const { return soundsPlayed(ResourcesPath::SE::Puzzle_SkillCharged); }
};

TEST_F(PartyZelvakIconTest, SkillBecomesReadyOnceThenGoesBackToFullTurns) {
    PartyZelvakIcon* slot = add(101);
    ASSERT_NE(slot, nullptr);
    engine::Sprite* turn = slot->getTurnPane();
    engine::Sprite* ready = slot->getReadyPane();
    // Reaching 0 takes longer than the 0.3 s asked for: the answer is 0.6 s. The ready pane goes
    // on settling after that, as the samples at 0.86 s and 1.00 s show.
    EXPECT_FLOAT_EQ(slot->setSkillTurnWithAnimation(0, 0.3f), 0.6f);
    EXPECT_EQ(charged(), 1);
    EXPECT_TRUE(slot->getGlow()->isVisible());
    EXPECT_TRUE(slot->getIcon()->getAbleExertSkillLayer()->isVisible());
    EXPECT_NE(slot->getGlow()->getActionByTag(PartyZelvakIcon::kActionTag), nullptr);

    struct Sample {
        double at;
        bool turnShown;
        float turnScale;
        bool readyShown;
        float readyMin, readyMax;
    };
    double now = 0;
    // The turn pane is at full size at 0.40 s, about half at 0.525 s and gone by 0.70 s. The ready
    // pane is visible from the first sample but has scale 0; it then grows, overshoots to between
    // 1.1 and 1.15, and rests at 1.
    for (const Sample& s : {Sample{0.40, true, 1, true, 0, 0}, Sample{0.525, true, 0.5f, true, 0, 0},
                            Sample{0.70, false, 0, true, 0.3f, 0.8f},
                            Sample{0.86, false, 0, true, 1.1f, 1.15f}, Sample{1.00, false, 0, true, 1, 1}}) {
        // Sample times count from the start while advance takes a step, so the second sample moves
        // on by 0.525 - 0.40 = 0.125 s.
        app.advance(s.at - now);
        now = s.at;
        EXPECT_EQ(turn->isVisible(), s.turnShown) << s.at;
        if (s.turnShown) {
            EXPECT_NEAR(turn->getScale(), s.turnScale, 0.07f) << s.at;
        }
        EXPECT_EQ(ready->isVisible(), s.readyShown) << s.at;
        EXPECT_GE(ready->getScale(), s.readyMin - 0.001f) << s.at;
        EXPECT_LE(ready->getScale(), s.readyMax + 0.001f) << s.at;
    }
    EXPECT_EQ(slot->getTurnLabel()->getValue(), 0);

    // Already ready: nothing more, no second sound.
    EXPECT_EQ(slot->setSkillTurnWithAnimation(0, 0.3f), 0);
    EXPECT_EQ(charged(), 1);

    EXPECT_FLOAT_EQ(slot->resetSkillTurnWithAnimation(0.3f), 0.3f);
    // The label shows the creature's full 5 turns at once, before any frame has run.
    EXPECT_EQ(slot->getTurnLabel()->getValue(), 5);
    app.advance(1.0);
    EXPECT_TRUE(turn->isVisible());
    EXPECT_FLOAT_EQ(turn->getScale(), 1);
    EXPECT_FALSE(ready->isVisible());
    EXPECT_FALSE(slot->getGlow()->isVisible());
    EXPECT_EQ(charged(), 1);

    // Counting down without reaching 0 only counts.
    EXPECT_FLOAT_EQ(slot->setSkillTurnWithAnimation(3, -1), 0.25f);
    app.advance(0.5);
    EXPECT_EQ(slot->getTurnLabel()->getValue(), 3);
    EXPECT_TRUE(turn->isVisible());
    EXPECT_FALSE(ready->isVisible());
}

TEST_F(PartyZelvakIconTest, OperationsReturnTheirDurationsAndABlankSlotAnswersZero) {
    PartyZelvakIcon* slot = add(102);
    PartyZelvakIcon* blank = add(-1);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(blank, nullptr);
    struct Case {
        const char* name;
        // Takes the slot as an argument, so the same operation runs on both the filled and the
        // blank one.
        std::function<float(PartyZelvakIcon&)> run;
        float expected;
    };
    // The order matters: the attack is raised to 200 before the resets bring it back. The "change"
    // case answers 0.5 for an argument of 0.2, so a caller that waits has to use the returned
    // time, not the one it passed.
    const Case cases[] = {
        {"attack at once", [](PartyZelvakIcon& s) { return s.setAttackWithAnimation(200, 0, false); }, 0},
        {"attack default", [](PartyZelvakIcon& s) { return s.setAttackWithAnimation(200, -1, false); }, 0.3f},
        {"attack no jump", [](PartyZelvakIcon& s) { return s.setAttackWithAnimation(200, 0.5f, true); },
         0.5f},
        {"attack reset", [](PartyZelvakIcon& s) { return s.resetAttackWithAnimation(-1); }, 0.3f},
        {"attack reset now", [](PartyZelvakIcon& s) { return s.resetAttackWithAnimation(0); }, 0},
        {"turns", [](PartyZelvakIcon& s) { return s.setSkillTurnWithAnimation(4, 0.3f); }, 0.3f},
        {"change", [](PartyZelvakIcon& s) { return s.runChangeSkillTurn(0.2f, false); }, 0.5f},
        {"damage", [](PartyZelvakIcon& s) { return s.runDamageAnimation(0.3f); }, 0.3f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.run(*slot), c.expected) << c.name;
        EXPECT_EQ(c.run(*blank), 0) << c.name;
        // Longer than the longest case, so no animation runs into the next one.
        app.advance(1.0);
    }
    EXPECT_EQ(slot->getAttackLabel()->getValue(), 80) << "reset shows the creature's own attack";
    EXPECT_FALSE(blank->getTurnPane()->isVisible());
    EXPECT_FALSE(blank->getReadyPane()->isVisible());
    EXPECT_FALSE(blank->getGlow()->isVisible());
}

TEST_F(PartyZelvakIconTest, AttackCountsUpWithAJumpInPlace) {
    PartyZelvakIcon* slot = add(101);
    ASSERT_NE(slot, nullptr);
    QuestNumericLabel* label = slot->getAttackLabel();
    const engine::Vec2 home = label->getPosition();
    EXPECT_FLOAT_EQ(slot->setAttackWithAnimation(300, -1, false), 0.3f);
    EXPECT_FLOAT_EQ(label->getPopScale(), 1.6f);
    // Halfway through the 0.3 s the label is in the air and its number lies strictly between the
    // old attack of 100 and the new 300.
    app.advance(0.15);
    EXPECT_GT(label->getPosition().y, home.y + 10);
    EXPECT_GT(label->getValue(), 100);
    EXPECT_LT(label->getValue(), 300);
    app.advance(0.3);
    EXPECT_EQ(label->getPosition(), home);
    EXPECT_EQ(label->getValue(), 300);
}

TEST_F(PartyZelvakIconTest, BlinkRunsOnceAtATimeAndScaleRestarts) {
    PartyZelvakIcon* slot = add(103);
    ASSERT_NE(slot, nullptr);
    engine::LayerColor* flash = slot->getFlash();
    EXPECT_FALSE(flash->isVisible());
    EXPECT_FLOAT_EQ(slot->runBlinkAnimation(0.15f), 0.15f);
    EXPECT_TRUE(flash->isVisible());
    app.advance(0.05);
    EXPECT_EQ(slot->runBlinkAnimation(0.15f), 0) << "a second blink within 0.15 s";
    // 0.25 s after the first blink began, so its 0.15 s are over; the refused call has not
    // prolonged it.
    app.advance(0.2);
    EXPECT_FALSE(flash->isVisible());
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_FLOAT_EQ(slot->runBlinkAnimation(0.15f), 0.15f) << "blinks again once done";

    slot->runScaleAnimation(0.3f, 1.1f);
    app.advance(0.1);
    slot->runScaleAnimation(0.3f, 1.1f);  // restarts rather than stacking
    // Halfway through the restarted run, where the scale peaks. Had the first run simply gone on,
    // it would be 0.25 s in and already shrinking.
    app.advance(0.15);
    EXPECT_NEAR(slot->getIcon()->getScale(), 1.1f, 0.02f);
    app.advance(0.2);
    EXPECT_FLOAT_EQ(slot->getIcon()->getScale(), 1);
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
