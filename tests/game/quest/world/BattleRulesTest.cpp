/*
 * Pins the arithmetic and choices of the battle rules by calling the BattleRules functions
 * directly, with no World, board or view. Many checks are tables whose rows carry a label or their
 * input, printed when a row fails. Much of the data sits where rounding, truncation, clamping or
 * the order of steps changes the result, so a changed formula shows up. Small helpers fill skill
 * records with just the fields a rule needs.
 */
#include "game/scenes/quest/world/BattleRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

namespace R = Fenwaro::Scenes::Quest::BattleRules;
using R::TargetCandidate;

// The run factor adds 0.2 for each step past three: 5 gives 1 + 2 × 0.2 = 1.4 and 30 gives 1 + 27
// × 0.2 = 6.4.
TEST(BattleRulesTest, RunFactorsAndComboStepsMultiply) {
    EXPECT_FLOAT_EQ(R::runFactor(3), 1.0f);
    EXPECT_FLOAT_EQ(R::runFactor(4), 1.2f);
    EXPECT_FLOAT_EQ(R::runFactor(5), 1.4f);
    EXPECT_FLOAT_EQ(R::runFactor(30), 6.4f);
    // Three combos: 1.0, 1.2, 1.2.
    float product = 1;
    for (int i = 0; i < 3; ++i)
        product *= R::comboFactor(i, 1.2f);
    EXPECT_FLOAT_EQ(product, 1.44f);
}

TEST(BattleRulesTest, RecoveryIsRoundedAtEveryComboStep) {
    const struct {
        int sum;
        int combos;
        int expected;
    } cases[] = {
        {0, 3, 0},     {180, 1, 180}, {180, 2, 216},  // 180 × 1.2
        {180, 3, 259},                                // 216 × 1.2 = 259.2
        {5, 2, 6},                                    // 6.0
        {2, 3, 2},                                    // 2.4 → 2, then 2.4 → 2
        {3, 2, 4},                                    // 3.6
        {3, 3, 5},  // 4 × 1.2 = 4.8; the product 3 × 1.44 = 4.32 would give 4
    };
    for (const auto& c : cases) {
        int sum = c.sum;
        // Each rounded sum feeds the next step, so rounding carries on: 180 stays 180, then
        // becomes 216 and 259.
        for (int i = 0; i < c.combos; ++i)
            sum = R::roundRecovery(sum, R::comboFactor(i, 1.2f));
        EXPECT_EQ(sum, c.expected) << c.sum << " over " << c.combos;
    }
}

TEST(BattleRulesTest, EnemyStrikesThroughShieldsAndPoisonTruncates) {
    EXPECT_EQ(R::shieldedDamage(101, 0.5f * 0.5f), 25);  // 25.25
    EXPECT_EQ(R::shieldedDamage(30, 1.0f), 30);
    EXPECT_EQ(R::shieldedDamage(5, 0.5f), 3);  // 2.5 rounds up
    EXPECT_EQ(R::shieldedDamage(INT_MAX, 4.0f), INT_MAX);

    // Each poison value is cut to an integer before adding: 2 + 2 = 4, where cutting the sum would
    // give 5. In the same way three times 0.9 adds up to 0.
    EXPECT_EQ(R::poisonSum({2.5f, 2.5f}), 4);
    EXPECT_EQ(R::poisonSum({}), 0);
    EXPECT_EQ(R::poisonSum({0.9f, 0.9f, 0.9f}), 0);
    EXPECT_EQ(R::poisonSum({1e30f}), INT_MAX);
    // NaN has no nearest integer; the expected result is fixed at INT_MIN.
    EXPECT_EQ(R::roundToInt(std::nan("")), INT_MIN);
}

// The rows look first among living enemies with predicted HP above 0 whose element the attacker
// beats, then among all such enemies, and take the lowest prediction. For attacker {0} and HP {10,
// 90, 5} the beaten earth at index 1 wins with 90; with {30, 0, 20} it is predicted dead and the
// choice falls to 20 at index 2.
TEST(BattleRulesTest, TargetChoice) {
    const TargetCandidate fire{true, false, 100, 0};
    const TargetCandidate water{true, false, 100, 1};
    const TargetCandidate earth{true, false, 100, 2};
    const TargetCandidate gone{};
    const TargetCandidate dead{true, true, 0, 2};
    const struct {
        const char* what;
        std::vector<int> attacker;
        std::vector<TargetCandidate> enemies;
        // Runs parallel to `enemies`, with an entry for dead and empty ones too, so the indexes
        // agree.
        std::vector<int> predicted;
        int expected;
    } cases[] = {
        {"no enemies", {0}, {}, {}, -1},
        {"beaten element first", {0}, {fire, earth, water}, {10, 90, 5}, 1},
        {"lowest predicted among beaten", {1}, {fire, earth, fire}, {80, 5, 40}, 2},
        {"tie: lowest index", {1}, {water, fire, fire}, {10, 40, 40}, 1},
        {"beaten one predicted dead: all", {0}, {fire, earth, water}, {30, 0, 20}, 2},
        {"none beaten: lowest of all", {3}, {fire, earth, water}, {50, 20, 20}, 1},
        {"second element beats too", {1, 2}, {earth, water, fire}, {30, 10, 20}, 1},
        {"dead and empty entries passed over", {0}, {gone, dead, fire}, {0, 0, 70}, 2},
        {"every predicted HP 0", {0}, {fire, earth}, {0, 0}, -1},
        {"no element beaten by extra", {5}, {fire, earth}, {9, 8}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::chooseTargetEnemy(c.attacker, c.enemies, c.predicted), c.expected) << c.what;
}

}  // namespace

namespace {

// The defaults are neutral: magnification 1 and recovery 0 change nothing, and element 6 is the
// value the tables use for any element.
Fenwaro::Data::BossSkillInfo skill(int type, int element = 6, int chain = 0, int elements = 0,
                                   float magnification = 1, int recovery = 0) {
    Fenwaro::Data::BossSkillInfo s;
    s.mSkillType = type;
    s.mTargetElement = element;
    s.mChainCount = chain;
    s.mElementCount = elements;
    s.mMagnification = magnification;
    s.mRecovery = recovery;
    return s;
}

TEST(BattleRulesTest, LeaderSkillsOnTheAttackValue) {
    using T = Fenwaro::Data::BossSkillInfo;
    const T none = skill(T::None);
    const T fireChain = skill(T::ChainAttackUp, 0, 5, 0, 2.0f);
    const T threeColours = skill(T::ElementCountAttackUp, 6, 0, 3, 1.5f);
    const T heal = skill(T::HealEveryTurn, 6, 0, 0, 1, 300);
    const struct {
        const char* what;
        std::vector<int> elements;
        // Indexed by element: {5, 3, 0, 0, 0} is a longest run of 5 for element 0 and 3 for
        // element 1. Zero means the element was not erased.
        R::LongestRuns runs;
        T party, helper;
        int expected;
    } cases[] = {
        {"no leader effect", {0}, {5, 0, 0, 0, 0}, none, heal, 101},
        {"chain long enough", {0}, {5, 0, 0, 0, 0}, fireChain, none, 202},
        {"chain too short", {0}, {4, 0, 0, 0, 0}, fireChain, none, 101},
        {"chain of another element", {1}, {5, 3, 0, 0, 0}, fireChain, none, 101},
        {"second element counts", {1, 0}, {5, 3, 0, 0, 0}, fireChain, none, 202},
        {"three elements erased", {3}, {3, 3, 3, 0, 0}, none, threeColours, 152},  // 151.5
        {"two are not enough", {3}, {3, 3, 0, 0, 0}, none, threeColours, 101},
        {"both leaders multiply", {0}, {5, 3, 3, 0, 0}, fireChain, threeColours, 303},
        {"chain on any element has no run",
         {0},
         {5, 0, 0, 0, 0},
         skill(T::ChainAttackUp, 6, 1, 0, 2.0f),
         none,
         101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::leaderAttackValue(101, c.elements, c.runs, c.party, c.helper), c.expected) << c.what;

    // The recoveries of the two leaders add up, 300 + 300, whereas attack factors multiply; a
    // skill of another type adds 0.
    EXPECT_EQ(R::leaderTurnRecovery(heal, heal), 600);
    EXPECT_EQ(R::leaderTurnRecovery(heal, none), 300);
    EXPECT_EQ(R::leaderTurnRecovery(fireChain, none), 0);
}

}  // namespace

namespace {

TEST(BattleRulesTest, LeaderSkillsOnEnemyStrikes) {
    using T = Fenwaro::Data::BossSkillInfo;
    // The struck value comes from an enemy with elements 2 and 4 and races 1 and 4. A filter may
    // match either value of a pair, but element and race must both match: element 0 with race 4
    // leaves 101 unchanged.
    const auto down = [](int element, int race, float factor) {
        T s;
        s.mSkillType = T::DamageDown;
        s.mTargetElement = element;
        s.mTargetRace = race;
        s.mDamageDown = factor;
        return s;
    };
    const T none;
    const struct {
        const char* what;
        T party, helper;
        int expected;
    } cases[] = {
        {"none", none, none, 101},
        {"any element, any race", down(6, 4, 0.5f), none, 51},  // 50.5
        {"the enemy's second element", down(4, 4, 0.5f), none, 51},
        {"another element", down(0, 4, 0.5f), none, 101},
        {"the enemy's race", down(6, 1, 0.5f), none, 51},
        {"another race", down(6, 0, 0.5f), none, 101},
        {"both leaders", down(6, 4, 0.5f), down(2, 1, 0.5f), 25},  // 25.25
    };
    // Both factors multiply before a single rounding: 101 × 0.5 × 0.5 = 25.25 gives 25. Rounding
    // after each leader would give 51 and then 26.
    for (const auto& c : cases)
        EXPECT_EQ(R::leaderEnemyDamage(101, {2, 4}, {1, 4}, c.party, c.helper), c.expected) << c.what;
}

}  // namespace

namespace {

TEST(BattleRulesTest, SkillUsabilityPerType) {
    using T = Fenwaro::Data::SkillInfo;
    const R::SkillSituation nothing{};
    R::SkillSituation everything;
    everything.targetExists = everything.boardHasSource = everything.hpBelowMax = true;
    everything.guardBreakAble = true;
    // Copies `everything`, so a skill that turns false here is blocked by the two added flags and
    // not by a lost condition.
    R::SkillSituation spent = everything;  // a delay used, an enemy poisoned
    spent.delayUsedThisTurn = spent.anyEnemyPoisoned = true;
    const struct {
        int type;
        bool withNothing, withEverything, whenSpent;
    } cases[] = {
        {T::None, false, false, false},
        {T::ElementDamageSingle, false, true, true},
        {T::ConvertBeads, false, true, true},
        {T::Heal, false, true, true},
        {T::DefenseDown, false, true, true},
        {T::ElementDamageAll, false, true, true},
        {T::DelayAttack, true, true, false},
        {T::MagnifiedAttackAll, false, true, true},
        {T::ScrapeHP, false, true, true},
        {T::Poison, true, true, false},
        {T::FixedDamageSingle, false, true, true},
        {T::FixedDamageAll, false, true, true},
        {T::Shield, true, true, true},
        {13, true, true, true},
        {-1, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::ableExertSkill(c.type, nothing), c.withNothing) << c.type;
        EXPECT_EQ(R::ableExertSkill(c.type, everything), c.withEverything) << c.type;
        EXPECT_EQ(R::ableExertSkill(c.type, spent), c.whenSpent) << c.type;
    }
    // Each condition alone unlocks only its own types.
    R::SkillSituation source;
    source.boardHasSource = true;
    EXPECT_TRUE(R::ableExertSkill(T::ConvertBeads, source));
    EXPECT_FALSE(R::ableExertSkill(T::Heal, source));
    EXPECT_FALSE(R::ableExertSkill(T::ElementDamageSingle, source));
}

TEST(BattleRulesTest, GuardBreakNeedsNoDefenceDownOrOneThatRemovesDefence) {
    using Lists = std::vector<std::vector<float>>;
    const struct {
        const char* what;
        float factor;
        // One inner list per living enemy, holding the defence factors already on it. One enemy
        // can refuse the skill for all: with factor 0, {{0.5}, {0}} fails though the first enemy
        // could still be lowered.
        Lists living;
        bool able;
    } cases[] = {
        {"no enemy", 0.5f, {}, true},
        {"none lowered", 0.5f, {{}, {}}, true},
        {"one lowered", 0.5f, {{}, {0.5f}}, false},
        {"zero over a half", 0.0f, {{0.5f}, {}}, true},
        {"zero over a zero", 0.0f, {{0.5f}, {0.0f}}, false},
        {"zero over nothing", 0.0f, {{}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::ableGuardBreakSkill(c.factor, c.living), c.able) << c.what;
}

TEST(BattleRulesTest, SkillValues) {
    using T = Fenwaro::Data::SkillInfo;
    // Hides the file's skill() helper within this test and builds a SkillInfo, not a
    // BossSkillInfo.
    const auto skill = [](int type, int damage, float magnification) {
        T s;
        s.mSkillType = type;
        s.mDamage = damage;
        s.mMagnification = magnification;
        return s;
    };
    // Element and fixed damage come from mDamage; the attack value 100 and the magnification 9
    // play no part.
    EXPECT_EQ(R::skillAttackValue(skill(T::ElementDamageSingle, 500, 9.0f), 100), 500);
    EXPECT_EQ(R::skillAttackValue(skill(T::FixedDamageAll, 77, 9.0f), 100), 77);
    EXPECT_EQ(R::skillAttackValue(skill(T::MagnifiedAttackAll, 500, 12.349f), 100), 1234);  // 1234.9
    EXPECT_EQ(R::skillAttackValue(skill(T::MagnifiedAttackAll, 0, 1e30f), 100), INT_MAX);

    const struct {
        int hp;
        float ratio;
        int expected;
    } scrapes[] = {{1000, 0.5f, 500}, {5, 0.5f, 3}, {1, 0.25f, 1}, {0, 0.5f, 1}, {7, 0.0f, 1}};
    // The loss is rounded, then raised to at least 1: 5 × 0.5 = 2.5 gives 3, and 1 × 0.25 = 0.25
    // gives 1. Even HP 0 or ratio 0 yields 1.
    for (const auto& c : scrapes)
        EXPECT_EQ(R::scrapeDamage(c.hp, c.ratio), c.expected) << c.hp << " × " << c.ratio;

    EXPECT_EQ(R::delayedCountdown(2, 3), 5);
    // 2 - 5 = -3 is raised to 1, so a delay cannot bring the countdown below one turn; at the
    // other end the sum stops at INT_MAX.
    EXPECT_EQ(R::delayedCountdown(2, -5), 1);
    EXPECT_EQ(R::delayedCountdown(INT_MAX, 1), INT_MAX);

    EXPECT_TRUE(R::skillHitsAll(T::ElementDamageAll) && R::skillHitsAll(T::MagnifiedAttackAll) &&
                R::skillHitsAll(T::FixedDamageAll));
    EXPECT_FALSE(R::skillHitsAll(T::ElementDamageSingle) || R::skillHitsAll(T::FixedDamageSingle));
    EXPECT_TRUE(R::skillDealsFixedDamage(T::FixedDamageSingle) &&
                R::skillDealsFixedDamage(T::FixedDamageAll));
    // Hitting all and dealing fixed damage are separate traits: ElementDamageAll has the first but
    // not the second.
    EXPECT_FALSE(R::skillDealsFixedDamage(T::ElementDamageAll) || R::skillDealsFixedDamage(T::ScrapeHP));
}

// The combo number is held within 1 to 10, so 0 gives the first sound and 11 the tenth.
TEST(BattleRulesTest, ComboSoundsStopAtTheTenth) {
    EXPECT_STREQ(R::comboSound(1), "sound/se/se06_combo01");
    EXPECT_STREQ(R::comboSound(10), "sound/se/se06_combo10");
    EXPECT_STREQ(R::comboSound(11), "sound/se/se06_combo10");
    EXPECT_STREQ(R::comboSound(0), "sound/se/se06_combo01");
}

}  // namespace
