/*
 * Tests a single enemy: the layout of its pictures, gauge and icons, and every animation a battle
 * starts on it. A test makes an enemy from a record, calls one of its animation methods, advances
 * the app and reads values part way and after the end. Methods that return seconds tell the battle
 * how long to wait, so these are checked beside the visible result. Zero means at once with no
 * wait, and a negative time selects a default of 0.3 s.
 */
#include "game/scenes/quest/enemy/Enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/quest/enemy/EnemyHPGauge.h"
#include "game/scenes/quest/widgets/HPGauge.h"
#include "game/scenes/quest/widgets/QuestFontConverter.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"
#include "tests/game/quest/enemy/EnemyTestSupport.h"

namespace Fenwaro::Scenes::Quest {
namespace {

using Constants::Zelvak::BattleState;
using Constants::Zelvak::Size140;
using Constants::Zelvak::Size230;
using Constants::Zelvak::Size350;

class EnemyTest : public enemytest::Fixture {
protected:
    // A failed build is returned as null and not added. Otherwise the scene holds the enemy, and
    // the pointer must not be used after removeFromParent.
    Enemy* makeEnemy(Data::EnemyZelvakInfo info) {
        Enemy* enemy = Enemy::createWithEnemyZelvakInfo(keep(std::move(info)));
        if (enemy) {
            enemy->setPosition({360, 900});
            scene->addChild(enemy);
        }
        return enemy;
    }
    // Damage numbers are direct children of the enemy at z-order 6. Testing the type as well
    // leaves out anything else on that level, and the gauge's countdown is not counted because it
    // is no direct child.
    int damageLabels(Enemy* enemy) const {
        int n = 0;
        for (engine::Node* child : enemy->getChildren())
            if (child->getLocalZOrder() == 6 && dynamic_cast<NumericLabel*>(child)) ++n;
        return n;
    }
};

TEST_F(EnemyTest, BuildsItsPartsAtTheSizesOfItsSlot) {
    struct Case {
        Constants::Zelvak::DisplaySize size;
        int floating;
        float side;
        float rise;
    };
    // The rise depends on the size and applies only to floating enemies: 87.5, 70 and 17.5 from
    // small to large. Smaller ones are lifted further, and standing ones stay at 0.
    for (const Case& c : std::vector<Case>{{Size140, 0, 140, 0},
                                           {Size140, 1, 140, 87.5f},
                                           {Size230, 1, 230, 70},
                                           {Size350, 1, 350, 17.5f},
                                           {Size350, 0, 350, 0}}) {
        Enemy* enemy = makeEnemy(enemytest::record(7, c.size, 1, 500, 3, c.floating));
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->getContentSize(), engine::Size(c.side, c.side + 46));
        engine::Sprite* front = enemy->getFrontPicture();
        const float h = front->getContentSize().height;
        EXPECT_FLOAT_EQ(front->getScale(), 0.81f);
        EXPECT_FLOAT_EQ(front->getPosition().x, c.side / 2);
        // The lower edge of the scaled picture sits at 35 plus the rise. The gauge reaches up to
        // 46, so a standing enemy's picture overlaps it by 11 points.
        EXPECT_FLOAT_EQ(front->getPosition().y, h * 0.81f / 2 + 35 + c.rise) << c.side << " " << c.floating;
        EXPECT_EQ(enemy->getBackPicture()->getPosition(), front->getPosition());
        EXPECT_EQ(front->getLocalZOrder(), 2);
        EXPECT_EQ(enemy->getBackPicture()->getLocalZOrder(), 1);
        EXPECT_EQ(enemy->getHPGauge()->getContentSize(), engine::Size(c.side, 46));
        EXPECT_EQ(enemy->getHPGauge()->getPosition(), engine::Vec2(c.side / 2, 23));
        // The two icons are 33.6 apart, counted from the right edge, and centred on the top edge
        // of the gauge. For a side of 140 they are at x 89.6 and 123.2.
        EXPECT_EQ(enemy->getDefenseDownIcon().icon->getPosition(), engine::Vec2(c.side - 50.4f, 46));
        EXPECT_EQ(enemy->getPoisonIcon().icon->getPosition(), engine::Vec2(c.side - 16.8f, 46));
        EXPECT_FALSE(enemy->getPoisonIcon().icon->isVisible());
        EXPECT_FLOAT_EQ(enemy->getHPGauge()->getCountdownLabel()->getValue(), 3);
        EXPECT_FALSE(enemy->getPoisonEffect()->isEmitting());
        enemy->removeFromParent();
    }
    EXPECT_EQ(Enemy::createWithEnemyZelvakInfo(nullptr), nullptr);
}

TEST_F(EnemyTest, HPFallDropsTheFrontAtOnceAndARiseMovesBothBars) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size230, 0, 1000));
    EnemyHPGauge* gauge = enemy->getHPGauge();
    ASSERT_FLOAT_EQ(gauge->getFrontValue(), 1000);

    EXPECT_FLOAT_EQ(enemy->setHPWithAnimation(400, 0.25f), 0.25f);
    // The front bar shows the true HP at once, and the back bar trails behind to show how much was
    // lost.
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), 400);
    EXPECT_FLOAT_EQ(gauge->getBackValue(), 1000);
    app.advance(0.125);
    // Half way from 1000 to 400 is 700. The back bar moves 600 in 15 frames, or 40 a frame, and
    // 0.125 s falls between two frames, so the tolerance is a little more than one frame's move.
    EXPECT_NEAR(gauge->getBackValue(), 700, 45);
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), 400);
    app.advance(0.15);
    EXPECT_FLOAT_EQ(gauge->getBackValue(), 400);

    enemy->setHPWithAnimation(700, 0.25f);
    app.advance(0.125);
    EXPECT_GT(gauge->getFrontValue(), 400);
    EXPECT_LT(gauge->getFrontValue(), 700);
    // On a rise the back bar must keep level with the front; left behind, it would be hidden and
    // the next fall would start from a wrong value.
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), gauge->getBackValue());
    app.advance(0.15);
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), 700);

    EXPECT_FLOAT_EQ(enemy->setHPWithAnimation(100, 0), 0);
    // With a time of zero the back bar jumps as well, so no animation is left running.
    EXPECT_FLOAT_EQ(gauge->getBackValue(), 100);
    EXPECT_FLOAT_EQ(enemy->setHPWithAnimation(50, -1), 0.3f);
}

// The countdown is a battle number: quest-font codes, coloured by the enemy's element (white without one).
TEST_F(EnemyTest, CountdownShowsQuestFontCodesInTheElementsColour) {
    struct Case {
        int element;
        engine::Color3B color;
    };
    for (const Case& c : std::vector<Case>{{0, {255, 183, 183}},
                                           {1, {177, 225, 253}},
                                           {2, {200, 240, 177}},
                                           {3, {250, 245, 163}},
                                           {4, {252, 195, 255}},
                                           {5, {255, 255, 255}},
                                           {6, {255, 255, 255}}}) {
        Enemy* enemy = makeEnemy(enemytest::record(1, Size140, c.element, 100, 7));
        ASSERT_NE(enemy, nullptr) << c.element;
        engine::LabelBMFont* text = enemy->getHPGauge()->getCountdownLabel()->getLabel();
        // The label's text is made of codes of the quest font, not the digit itself, so the
        // expected string has to go through the same converter.
        EXPECT_EQ(text->getString(), QuestFontConverter::convert("7", QuestFontConverter::Type0))
            << c.element;
        EXPECT_EQ(text->getColor(), c.color) << c.element;
        // The HP bar is the shared two-bar gauge, from 0 to the enemy's HP.
        EXPECT_FLOAT_EQ(enemy->getHPGauge()->getHPBar()->getMaxValue(), 100);
        EXPECT_FLOAT_EQ(enemy->getHPGauge()->getHPBar()->getMinValue(), 0);
        enemy->removeFromParent();
    }
}

// Standing enemies hop 7.5 points now and then, floating ones bob 17.5 points; the two pictures always
// move as one, and nothing moves before the enemy is shown.
TEST_F(EnemyTest, IdleMotionMovesBothPicturesAsOne) {
    struct Case {
        Constants::Zelvak::DisplaySize size;
        int floating;
        float lowest;  // relative to where the pictures stand
        float highest;
    };
    for (const Case& c : std::vector<Case>{{Size140, 0, 0, 7.5f},
                                           {Size350, 0, 0, 7.5f},
                                           {Size230, 1, -8.75f, 8.75f},
                                           {Size350, 1, -8.75f, 8.75f}}) {
        Enemy* enemy = makeEnemy(enemytest::record(1, c.size, 0, 100, 3, c.floating));
        const float base = enemy->getFrontPicture()->getPosition().y;
        // Two seconds without show() must leave the pictures exactly in place, so this comparison
        // has no loose tolerance.
        app.advance(2);
        EXPECT_FLOAT_EQ(enemy->getFrontPicture()->getPosition().y, base);
        enemy->show();
        // Both start at 0, the resting height. A standing enemy that never dips below it therefore
        // keeps 0 as its lowest value.
        float lowest = 0, highest = 0;
        // Longer than the longest start delay and interval (10 s and 13.5 s), and two slow floats.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            // Single frames are needed here: larger steps could jump over a short hop, and the
            // pictures are compared in each frame, not only at the ends.
            app.step();
            const engine::Vec2 front = enemy->getFrontPicture()->getPosition();
            ASSERT_NEAR(front.y, enemy->getBackPicture()->getPosition().y, 1e-3f) << "frame " << frame;
            ASSERT_FLOAT_EQ(front.x, enemy->getBackPicture()->getPosition().x);
            lowest = std::min(lowest, front.y - base);
            highest = std::max(highest, front.y - base);
        }
        // The extremes are sampled once a frame and the true peak can fall between two frames,
        // hence the 0.3.
        EXPECT_NEAR(lowest, c.lowest, 0.3f) << c.size << " " << c.floating;
        EXPECT_NEAR(highest, c.highest, 0.3f) << c.size << " " << c.floating;
        enemy->removeFromParent();
    }
}

TEST_F(EnemyTest, CountdownSetsAtOnceOrCountsOverItsTime) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size140, 0, 100, 3));
    QuestNumericLabel* label = enemy->getHPGauge()->getCountdownLabel();
    EXPECT_FLOAT_EQ(enemy->setAttackIntervalWithAnimation(5, 0), 0);
    EXPECT_FLOAT_EQ(label->getValue(), 5);
    // Minus two picks the default, so the label counts from 5 to 1 over 0.3 s. It is still
    // counting at 0.2 s and has finished at 0.35 s.
    EXPECT_FLOAT_EQ(enemy->setAttackIntervalWithAnimation(1, -2), 0.3f);
    EXPECT_FLOAT_EQ(label->getPopScale(), 1.6f);
    app.advance(0.2);
    EXPECT_TRUE(label->isCounting());
    app.advance(0.15);
    EXPECT_FALSE(label->isCounting());
    EXPECT_FLOAT_EQ(label->getValue(), 1);
}

// Each row: the turns set in turn on one state, with the seconds returned and the icon afterwards.
TEST_F(EnemyTest, StateIconTurnsFollowTheirRules) {
    struct Step {
        int turns;
        float seconds;
        bool visibleAfter;
        bool numberShown;
    };
    struct Case {
        BattleState state;
        std::vector<Step> steps;
    };
    // Steps run on the same enemy, so each starts from the icon the last one left. Showing an icon
    // or changing its turns takes 0.15 s and hiding it 0.3 s. Zero turns on a hidden icon takes no
    // time, and -1 shows it without a number until a real count returns. AttackUp has no icon
    // here, so it returns 0.
    const std::vector<Case> cases = {
        {Constants::Zelvak::Poison, {{3, 0.15f, true, true}, {2, 0.15f, true, true}, {0, 0.3f, false, true}}},
        {Constants::Zelvak::DefenseDown,
         {{0, 0, false, true}, {-1, 0.15f, true, false}, {4, 0.15f, true, true}}},
        {Constants::Zelvak::AttackUp, {{3, 0, false, true}}},
    };
    for (const Case& c : cases) {
        Enemy* enemy = makeEnemy(enemytest::record(1, Size230));
        // AttackUp is watched through the defense-down icon, which has to stay hidden.
        const Enemy::StateIcon& icon =
            c.state == Constants::Zelvak::Poison ? enemy->getPoisonIcon() : enemy->getDefenseDownIcon();
        for (const Step& s : c.steps) {
            EXPECT_FLOAT_EQ(enemy->setStateTurn(c.state, s.turns), s.seconds) << c.state << " " << s.turns;
            // Longer than the 0.3 s of hiding, the slowest change, so each step is complete before
            // the next begins.
            app.advance(0.35);
            EXPECT_EQ(icon.icon->isVisible(), s.visibleAfter) << c.state << " " << s.turns;
            // The number's state is compared only while the icon is visible; numberShown has no
            // effect in rows that end hidden.
            if (s.visibleAfter) {
                EXPECT_EQ(icon.icon->getOpacity(), 255);
                EXPECT_EQ(icon.turns->isVisible(), s.numberShown);
                EXPECT_FLOAT_EQ(icon.turns->getValue(), static_cast<float>(s.turns));
            }
            if (c.state == Constants::Zelvak::Poison) {
                // The poison particles follow the icon: they start with the first turns, go on
                // through a change and stop at zero.
                EXPECT_EQ(enemy->getPoisonEffect()->isEmitting(), s.visibleAfter) << s.turns;
            }
        }
        enemy->removeFromParent();
    }
}

TEST_F(EnemyTest, ASecondHitAddsANumberButNoSecondShake) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size230));
    enemy->startDamageAnimation(0.25f, 120);
    engine::Action* shake = enemy->getFrontPicture()->getActionByTag(Enemy::kShakeActionTag);
    ASSERT_NE(shake, nullptr);
    // Taken during the first shake, so that a second one added under another tag would also be
    // noticed.
    const std::size_t running = enemy->getFrontPicture()->getNumberOfRunningActions();
    app.advance(0.1);
    // The first shake lasts 0.25 s and is still running at 0.1 s. The same action must remain
    // afterwards, while the second hit gets its own number beside the first.
    enemy->startDamageAnimation(0.25f, 80);
    EXPECT_EQ(enemy->getFrontPicture()->getActionByTag(Enemy::kShakeActionTag), shake);
    EXPECT_EQ(enemy->getFrontPicture()->getNumberOfRunningActions(), running);
    EXPECT_EQ(damageLabels(enemy), 2);
    app.advance(1.0);
    EXPECT_EQ(enemy->getFrontPicture()->getActionByTag(Enemy::kShakeActionTag), nullptr);
    // The numbers remove themselves when they are done, so repeated hits do not pile up children
    // on the enemy.
    EXPECT_EQ(damageLabels(enemy), 0);
    // The shake leaves the pictures where they were.
    EXPECT_EQ(enemy->getFrontPicture()->getPosition(), enemy->getBackPicture()->getPosition());
}

TEST_F(EnemyTest, AttackSwellsCallsBackAtThePeakAndReturns) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size230));
    std::vector<float> rest;
    enemy->startAttackAnimation(0.15f, [&](float seconds) {
        rest.push_back(seconds);
        // The peak is 1.15 times the resting scale: 0.81 * 1.15 = 0.9315. Checking inside the
        // callback proves that the hit comes at the peak and not a frame later.
        EXPECT_FLOAT_EQ(enemy->getFrontPicture()->getScale(), 0.9315f);
    });
    // Counted before any time passes, so the sound belongs to the start of the attack and not to
    // the hit.
    EXPECT_EQ(app.audio().callsNamed("playEffect").size(), 1u);
    app.advance(0.1);
    ASSERT_EQ(rest.size(), 1u);
    // The callback receives the time left of the attack: the swell takes 0.09 s of the 0.15 s and
    // the return the other 0.06 s.
    EXPECT_FLOAT_EQ(rest[0], 0.06f);
    app.advance(0.1);
    EXPECT_FLOAT_EQ(enemy->getFrontPicture()->getScale(), 0.81f);
    EXPECT_FLOAT_EQ(enemy->getBackPicture()->getScale(), 0.81f);
}

TEST_F(EnemyTest, DeathFadesTheWholeEnemy) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size140));
    // Idle motion begins with show(), so the fade is tested on an enemy in the state it has in
    // battle.
    enemy->show();
    enemy->startDeadAnimation(0.5f);
    app.advance(0.55);
    EXPECT_EQ(enemy->getOpacity(), 0);
    // The fade has to reach the parts as well: the picture is a child of the enemy and the
    // countdown icon belongs to the gauge. If only the enemy's own opacity fell, they would stay
    // on the screen.
    EXPECT_EQ(enemy->getFrontPicture()->getOpacity(), 0);
    EXPECT_EQ(enemy->getHPGauge()->getCountdownIcon()->getOpacity(), 0);
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
