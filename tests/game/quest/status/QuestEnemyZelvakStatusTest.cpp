/*
 * Checks the damage an enemy takes and the countdown to its own strike. Damage runs in a fixed
 * order: the element rule doubles or halves the value, the defence left after defence-down states
 * is subtracted, and the result is kept between 1 and the largest int. A fixed value skips the
 * element rule and the defence but keeps the floor of 1. simulateDamage only computes that figure,
 * while damage also takes it off the HP, and elapsedTurn moves the countdown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"

using Fenwaro::Data::EnemyZelvakInfo;
using Fenwaro::Data::QuestEnemyZelvakStatus;
using Fenwaro::Data::QuestZelvakState;
namespace Z = Fenwaro::Constants::Zelvak;

namespace {

// The second element slot is None for every enemy built here, so the tests vary only the first.
// The defaults give no defence, 100 HP and a strike every third turn.
EnemyZelvakInfo makeEnemy(int element, int defense = 0, int hp = 100, int interval = 3) {
    EnemyZelvakInfo enemy;
    enemy.setElements({element, Z::Element::None});
    enemy.setDefense(defense);
    enemy.setHp(hp);
    enemy.setAttack(50);
    enemy.setAttackInterval(interval);
    return enemy;
}

QuestZelvakState defenceDown(float value, int turns) {
    // The turn count is given twice: as the state's original length and as the turns still
    // remaining.
    return {Z::DefenseDown, turns, value, turns};
}

}  // namespace

// Value 7 from every attacker element (rows) against every enemy element (columns), no defence:
// 14 doubled, 4 halved (floor(3.5 + 0.5)), 7 plain.
TEST(QuestEnemyZelvakStatusTest, EveryElementPairing) {
    // The table is not symmetric: water doubles on fire, but fire is halved on water. Light and
    // darkness double on each other with no halving. None doubles only when the enemy's first
    // element is extra or none; the None in the second slot of a fire enemy does not trigger it,
    // so that cell stays 7.
    const int expected[7][7] = {
        //  fire water earth light dark extra none   <- enemy
        {7, 4, 14, 7, 7, 7, 7},   // fire
        {14, 7, 4, 7, 7, 7, 7},   // water
        {4, 14, 7, 7, 7, 7, 7},   // earth
        {7, 7, 7, 7, 14, 7, 7},   // light
        {7, 7, 7, 14, 7, 7, 7},   // darkness
        {7, 7, 7, 7, 7, 7, 7},    // extra
        {7, 7, 7, 7, 7, 14, 14},  // none
    };
    for (int attacker = 0; attacker < 7; ++attacker) {
        for (int defender = 0; defender < 7; ++defender) {
            const EnemyZelvakInfo enemy = makeEnemy(defender);
            const QuestEnemyZelvakStatus status(&enemy);
            EXPECT_EQ(status.simulateDamage(attacker, 7, false), expected[attacker][defender])
                << "attacker " << attacker << " enemy " << defender;
            // A fixed value takes no part in the element rule.
            EXPECT_EQ(status.simulateDamage(attacker, 7, true), 7);
        }
    }
}

TEST(QuestEnemyZelvakStatusTest, DefenceStatesAndTheFloorOfOne) {
    // defenceDowns holds the factors added as states before the hit, and defenseReflected is the
    // defence expected once they are multiplied in.
    struct Case {
        const char* name;
        int attacker;
        int enemyElement;
        int value;
        int defense;
        std::vector<float> defenceDowns;
        bool fixed;
        int damage;
        int defenseReflected;
    };
    // Worked rows: a halved 7 becomes 4, and 4 - 3 leaves 1. A halved 1 is floor(0.5 + 0.5) = 1.
    // Two factors of 0.5 turn defence 100 into 25, so 100 deals 75. Defence 5 at 0.5 is 2.5,
    // rounded up to 3, so 100 deals 97. None on extra gives 80 - 10 = 70.
    const std::vector<Case> cases = {
        {"plain minus defence", Z::Element::Fire, Z::Element::Fire, 100, 30, {}, false, 70, 30},
        {"doubled before defence", Z::Element::Water, Z::Element::Fire, 50, 30, {}, false, 70, 30},
        {"halved before defence", Z::Element::Earth, Z::Element::Fire, 7, 3, {}, false, 1, 3},
        {"halved 1 stays 1", Z::Element::Earth, Z::Element::Fire, 1, 0, {}, false, 1, 0},
        {"defence above the value", Z::Element::Fire, Z::Element::Fire, 10, 500, {}, false, 1, 500},
        {"fixed ignores defence", Z::Element::Fire, Z::Element::Fire, 10, 500, {}, true, 10, 500},
        {"fixed 0 deals 1", Z::Element::Fire, Z::Element::Fire, 0, 0, {}, true, 1, 0},
        {"fixed negative deals 1", Z::Element::Fire, Z::Element::Fire, -20, 0, {}, true, 1, 0},
        {"two halvings of defence",
         Z::Element::Fire,
         Z::Element::Fire,
         100,
         100,
         {0.5f, 0.5f},
         false,
         75,
         25},
        {"defence down 0 removes defence",
         Z::Element::Fire,
         Z::Element::Fire,
         100,
         100,
         {0.0f},
         false,
         100,
         0},
        {"defence rounds half up", Z::Element::Fire, Z::Element::Fire, 100, 5, {0.5f}, false, 97, 3},
        {"none doubles on extra", Z::Element::None, Z::Element::Extra, 40, 10, {}, false, 70, 10},
    };
    for (const Case& c : cases) {
        const EnemyZelvakInfo enemy = makeEnemy(c.enemyElement, c.defense);
        // A new status for each case keeps one row's defence-down states out of the next.
        QuestEnemyZelvakStatus status(&enemy);
        for (float v : c.defenceDowns)
            status.addState(defenceDown(v, 2));
        EXPECT_EQ(status.getDefenseReflectStates(), c.defenseReflected) << c.name;
        EXPECT_EQ(status.simulateDamage(c.attacker, c.value, c.fixed), c.damage) << c.name;
        EXPECT_EQ(status.getCurrentHP(), 100) << c.name << ": simulating changes nothing";
    }
}

TEST(QuestEnemyZelvakStatusTest, DamageStopsHpAtZeroAndReturnsTheWholeDamage) {
    const EnemyZelvakInfo enemy = makeEnemy(Z::Element::Fire, 0, 30);
    QuestEnemyZelvakStatus status(&enemy);
    // Water doubles on fire: 10 becomes 20, and HP falls from 30 to 10.
    EXPECT_EQ(status.damage(Z::Element::Water, 10, false), 20);
    EXPECT_EQ(status.getCurrentHP(), 10);
    // The return value is the damage dealt, not the HP lost: 100 comes back although only 10 HP
    // were left.
    EXPECT_EQ(status.damage(Z::Element::Water, 50, false), 100);
    EXPECT_EQ(status.getCurrentHP(), 0);
    // An enemy already at 0 HP still reports the damage of a further hit.
    EXPECT_EQ(status.damage(Z::Element::Fire, 5, true), 5);
    EXPECT_EQ(status.getCurrentHP(), 0);
}

TEST(QuestEnemyZelvakStatusTest, HugeValuesSaturateInsteadOfWrapping) {
    // Defence of -10 adds 10 to the damage, so the second check would pass the int limit by the
    // subtraction alone; the first passes it by doubling to 4000000000.
    const EnemyZelvakInfo enemy = makeEnemy(Z::Element::Fire, -10);
    const QuestEnemyZelvakStatus status(&enemy);
    EXPECT_EQ(status.simulateDamage(Z::Element::Water, 2000000000, false), 2147483647);
    EXPECT_EQ(status.simulateDamage(Z::Element::Fire, 2147483647, false), 2147483647);
}

TEST(QuestEnemyZelvakStatusTest, CountdownStrikesAtOneAndStartsAgain) {
    struct Case {
        int interval;
        std::vector<int> countdowns;  // at creation, then after each turn end
    };
    const std::vector<Case> cases = {
        {3, {3, 2, 1, 3, 2, 1, 3}},
        {1, {1, 1, 1, 1}},
        {0, {0, 0, 0}},  // a missing interval strikes every turn
    };
    for (const Case& c : cases) {
        const EnemyZelvakInfo enemy = makeEnemy(Z::Element::Fire, 0, 100, c.interval);
        QuestEnemyZelvakStatus status(&enemy);
        for (std::size_t turn = 0; turn < c.countdowns.size(); ++turn) {
            // The countdown is read before the turn elapses, so entry 0 is the value at creation.
            // With interval 3 the turn that ends at 1 reloads 3, and 0 never shows.
            EXPECT_EQ(status.getAttackCountdown(), c.countdowns[turn])
                << "interval " << c.interval << " turn " << turn;
            EXPECT_EQ(status.isAttackTurn(), c.countdowns[turn] <= 1);
            status.elapsedTurn(1);
        }
    }
}

TEST(QuestEnemyZelvakStatusTest, NullRecordGivesZeroesAndStillDealsDamage) {
    // Without a record HP, attack and countdown read 0, yet damage is still computed, with no
    // defence to subtract.
    QuestEnemyZelvakStatus status(nullptr);
    EXPECT_EQ(status.getCurrentHP(), 0);
    EXPECT_EQ(status.getAttackCountdown(), 0);
    EXPECT_EQ(status.getAttackReflectStates(), 0);
    EXPECT_EQ(status.simulateDamage(Z::Element::None, 5, false), 10);  // no element: None doubles
    EXPECT_EQ(status.damage(Z::Element::Fire, 5, false), 5);
    status.elapsedTurn(2);
    EXPECT_EQ(status.getAttackCountdown(), 0);
}
