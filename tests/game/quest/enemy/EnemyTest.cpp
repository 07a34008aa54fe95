#include "game/scenes/quest/enemy/Enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/quest/enemy/EnemyHPGauge.h"
#include "tests/game/quest/enemy/EnemyTestSupport.h"

namespace Fenwaro::Scenes::Quest {
namespace {

using Constants::Zelvak::BattleState;
using Constants::Zelvak::Size140;
using Constants::Zelvak::Size230;
using Constants::Zelvak::Size350;

class EnemyTest : public enemytest::Fixture {
protected:
    Enemy* makeEnemy(Data::EnemyZelvakInfo info) {
        Enemy* enemy = Enemy::createWithEnemyZelvakInfo(keep(std::move(info)));
        if (enemy) {
            enemy->setPosition({360, 900});
            scene->addChild(enemy);
        }
        return enemy;
    }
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
        EXPECT_FLOAT_EQ(front->getPosition().y, h * 0.81f / 2 + 35 + c.rise) << c.side << " " << c.floating;
        EXPECT_EQ(enemy->getBackPicture()->getPosition(), front->getPosition());
        EXPECT_EQ(front->getLocalZOrder(), 2);
        EXPECT_EQ(enemy->getBackPicture()->getLocalZOrder(), 1);
        EXPECT_EQ(enemy->getHPGauge()->getContentSize(), engine::Size(c.side, 46));
        EXPECT_EQ(enemy->getHPGauge()->getPosition(), engine::Vec2(c.side / 2, 23));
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
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), 400);
    EXPECT_FLOAT_EQ(gauge->getBackValue(), 1000);
    app.advance(0.125);
    EXPECT_NEAR(gauge->getBackValue(), 700, 45);
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), 400);
    app.advance(0.15);
    EXPECT_FLOAT_EQ(gauge->getBackValue(), 400);

    enemy->setHPWithAnimation(700, 0.25f);
    app.advance(0.125);
    EXPECT_GT(gauge->getFrontValue(), 400);
    EXPECT_LT(gauge->getFrontValue(), 700);
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), gauge->getBackValue());
    app.advance(0.15);
    EXPECT_FLOAT_EQ(gauge->getFrontValue(), 700);

    EXPECT_FLOAT_EQ(enemy->setHPWithAnimation(100, 0), 0);
    EXPECT_FLOAT_EQ(gauge->getBackValue(), 100);
    EXPECT_FLOAT_EQ(enemy->setHPWithAnimation(50, -1), 0.3f);
}

TEST_F(EnemyTest, CountdownSetsAtOnceOrCountsOverItsTime) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size140, 0, 100, 3));
    NumericLabel* label = enemy->getHPGauge()->getCountdownLabel();
    EXPECT_FLOAT_EQ(enemy->setAttackIntervalWithAnimation(5, 0), 0);
    EXPECT_FLOAT_EQ(label->getValue(), 5);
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
    const std::vector<Case> cases = {
        {Constants::Zelvak::Poison, {{3, 0.15f, true, true}, {2, 0.15f, true, true}, {0, 0.3f, false, true}}},
        {Constants::Zelvak::DefenseDown,
         {{0, 0, false, true}, {-1, 0.15f, true, false}, {4, 0.15f, true, true}}},
        {Constants::Zelvak::AttackUp, {{3, 0, false, true}}},
    };
    for (const Case& c : cases) {
        Enemy* enemy = makeEnemy(enemytest::record(1, Size230));
        const Enemy::StateIcon& icon =
            c.state == Constants::Zelvak::Poison ? enemy->getPoisonIcon() : enemy->getDefenseDownIcon();
        for (const Step& s : c.steps) {
            EXPECT_FLOAT_EQ(enemy->setStateTurn(c.state, s.turns), s.seconds) << c.state << " " << s.turns;
            app.advance(0.35);
            EXPECT_EQ(icon.icon->isVisible(), s.visibleAfter) << c.state << " " << s.turns;
            if (s.visibleAfter) {
                EXPECT_EQ(icon.icon->getOpacity(), 255);
                EXPECT_EQ(icon.turns->isVisible(), s.numberShown);
                EXPECT_FLOAT_EQ(icon.turns->getValue(), static_cast<float>(s.turns));
            }
            if (c.state == Constants::Zelvak::Poison) {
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
    const std::size_t running = enemy->getFrontPicture()->getNumberOfRunningActions();
    app.advance(0.1);
    enemy->startDamageAnimation(0.25f, 80);
    EXPECT_EQ(enemy->getFrontPicture()->getActionByTag(Enemy::kShakeActionTag), shake);
    EXPECT_EQ(enemy->getFrontPicture()->getNumberOfRunningActions(), running);
    EXPECT_EQ(damageLabels(enemy), 2);
    app.advance(1.0);
    EXPECT_EQ(enemy->getFrontPicture()->getActionByTag(Enemy::kShakeActionTag), nullptr);
    EXPECT_EQ(damageLabels(enemy), 0);
    // The shake leaves the pictures where they were.
    EXPECT_EQ(enemy->getFrontPicture()->getPosition(), enemy->getBackPicture()->getPosition());
}

TEST_F(EnemyTest, AttackSwellsCallsBackAtThePeakAndReturns) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size230));
    std::vector<float> rest;
    enemy->startAttackAnimation(0.15f, [&](float seconds) {
        rest.push_back(seconds);
        EXPECT_FLOAT_EQ(enemy->getFrontPicture()->getScale(), 0.9315f);
    });
    EXPECT_EQ(app.audio().callsNamed("playEffect").size(), 1u);
    app.advance(0.1);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_FLOAT_EQ(rest[0], 0.06f);
    app.advance(0.1);
    EXPECT_FLOAT_EQ(enemy->getFrontPicture()->getScale(), 0.81f);
    EXPECT_FLOAT_EQ(enemy->getBackPicture()->getScale(), 0.81f);
}

TEST_F(EnemyTest, DeathFadesTheWholeEnemy) {
    Enemy* enemy = makeEnemy(enemytest::record(1, Size140));
    enemy->show();
    enemy->startDeadAnimation(0.5f);
    app.advance(0.55);
    EXPECT_EQ(enemy->getOpacity(), 0);
    EXPECT_EQ(enemy->getFrontPicture()->getOpacity(), 0);
    EXPECT_EQ(enemy->getHPGauge()->getCountdownIcon()->getOpacity(), 0);
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
