/*
 * Computes a battle turn's numbers from the arguments alone, with no state kept between calls.
 * Factors are multiplied as floating point and brought back to int through roundToInt, while
 * integer sums are made in 64 bits and clamped, so large values stop at the int limits instead of
 * wrapping. Whether a product is made in float or double, and where it is truncated, is part of
 * each rule, since either can change a result by one.
 */
#include "game/scenes/quest/world/BattleRules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "game/data/sound_names/SoundNames.h"

namespace Fenwaro::Scenes::Quest::BattleRules {

// Three beads give 1 and five give 1.4; a shorter run would fall below 1, two beads giving 0.8.
float runFactor(int count) {
    return 1.0f + 0.2f * static_cast<float>(count - 3);
}

float comboFactor(int index, float step) {
    return index == 0 ? 1.0f : step;
}

// Adding 0.5 and flooring sends halves upwards on both sides of zero: 2.5 becomes 3, -2.5 becomes
// -2.
int roundToInt(double value) {
    const double r = std::floor(value + 0.5);
    // Written as a negated comparison so that NaN, which fails every comparison, ends here too and
    // never reaches the cast, which is undefined for values outside int.
    if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

int addClamped(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int roundRecovery(int sum, float factor) {
    // The product is made in float and widened afterwards, unlike in shieldedDamage, which
    // multiplies in double.
    return roundToInt(static_cast<double>(static_cast<float>(sum) * factor));
}

int shieldedDamage(int damage, float shieldFactor) {
    return roundToInt(static_cast<double>(damage) * static_cast<double>(shieldFactor));
}

// The fraction is lost at each step, so two states of 10.6 give 10, then 20, where a single
// truncation at the end would give 21. Order can therefore matter.
int poisonSum(const std::vector<float>& values) {
    int sum = 0;
    for (float value : values)
        sum = roundToInt(std::trunc(static_cast<double>(sum) + static_cast<double>(value)));
    return sum;
}

// Each skill multiplies at most once, and both may apply: an attack of 100 with two fulfilled
// skills of 1.5 gives 225. Rounding waits until the end, so the first product keeps its fraction
// for the second.
int leaderAttackValue(int currentAttack, const std::vector<int>& allyElements, const LongestRuns& runs,
                      const Data::BossSkillInfo& party, const Data::BossSkillInfo& helper) {
    int erasedElements = 0;
    for (int run : runs)
        if (run > 0) ++erasedElements;
    float a = static_cast<float>(currentAttack);
    for (const Data::BossSkillInfo* skill : {&party, &helper}) {
        const int e = skill->mTargetElement;
        // The range test must come before the lookup, because e indexes runs.
        if (skill->mSkillType == Data::BossSkillInfo::ChainAttackUp && e >= 0 && e < 5 &&
            std::find(allyElements.begin(), allyElements.end(), e) != allyElements.end() &&
            runs[static_cast<size_t>(e)] >= skill->mChainCount)
            a *= skill->mMagnification;
        else if (skill->mSkillType == Data::BossSkillInfo::ElementCountAttackUp &&
                 static_cast<float>(erasedElements) >= static_cast<float>(skill->mElementCount))
            a *= skill->mMagnification;
    }
    return roundToInt(static_cast<double>(a));
}

int leaderEnemyDamage(int attack, const std::vector<int>& enemyElements, const std::vector<int>& enemyRaces,
                      const Data::BossSkillInfo& party, const Data::BossSkillInfo& helper) {
    const auto has = [](const std::vector<int>& list, int v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    float damage = static_cast<float>(attack);
    // Element and race must both match; element 6 and race 4 match every enemy. Two matching
    // skills of 0.5 turn 100 into 25.
    for (const Data::BossSkillInfo* skill : {&party, &helper})
        if (skill->mSkillType == Data::BossSkillInfo::DamageDown &&
            (skill->mTargetElement == 6 || has(enemyElements, skill->mTargetElement)) &&
            (skill->mTargetRace == 4 || has(enemyRaces, skill->mTargetRace)))
            damage *= skill->mDamageDown;
    return roundToInt(static_cast<double>(damage));
}

int leaderTurnRecovery(const Data::BossSkillInfo& party, const Data::BossSkillInfo& helper) {
    long long total = 0;
    for (const Data::BossSkillInfo* skill : {&party, &helper})
        if (skill->mSkillType == Data::BossSkillInfo::HealEveryTurn) total += skill->mRecovery;
    // A negative total counts as no healing.
    return static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
}

int beatenElement(int element) {
    // The index is the attacking element and the entry the one it beats: entry 1 is 0, so element
    // 1 beats element 0.
    static constexpr int kBeaten[] = {2, 0, 1, 4, 3};
    return element >= 0 && element < 5 ? kBeaten[element] : -1;
}

int chooseTargetEnemy(const std::vector<int>& attackerElements, const std::vector<TargetCandidate>& enemies,
                      const std::vector<int>& predictedHP) {
    if (enemies.empty()) return -1;
    // An enemy without a prediction counts as 0 and is never chosen.
    const auto predicted = [&](size_t i) { return i < predictedHP.size() ? predictedHP[i] : 0; };
    std::vector<int> beaten;
    // The list is only searched, so its order and any duplicates don't affect the choice.
    for (auto it = attackerElements.rbegin(); it != attackerElements.rend(); ++it)
        if (beatenElement(*it) >= 0) beaten.push_back(beatenElement(*it));

    std::vector<size_t> candidates;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const TargetCandidate& e = enemies[i];
        if (e.present && !e.dead && e.currentHP > 0 && predicted(i) > 0 &&
            std::find(beaten.begin(), beaten.end(), e.firstElement) != beaten.end())
            candidates.push_back(i);
    }
    // This second pass goes by predicted HP alone, so an absent or dead enemy must come in with a
    // prediction of 0 to be passed over.
    if (candidates.empty())
        for (size_t i = 0; i < enemies.size(); ++i)
            if (predicted(i) > 0) candidates.push_back(i);
    if (candidates.empty()) return -1;
    // min_element keeps the first of equal ones: the lowest index.
    return static_cast<int>(*std::min_element(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
        return predicted(a) < predicted(b);
    }));
}

bool ableExertSkill(int type, const SkillSituation& s) {
    using T = Data::SkillInfo;
    switch (type) {
        case T::None:
            return false;
        case T::ConvertBeads:
            return s.boardHasSource;
        case T::Heal:
            return s.hpBelowMax;
        case T::DefenseDown:
            return s.guardBreakAble;
        case T::DelayAttack:
            return !s.delayUsedThisTurn;
        case T::Poison:
            return !s.anyEnemyPoisoned;
        case T::ElementDamageSingle:
        case T::ElementDamageAll:
        case T::MagnifiedAttackAll:
        case T::ScrapeHP:
        case T::FixedDamageSingle:
        case T::FixedDamageAll:
            return s.targetExists;
        default:
            // Lets through positive types that have no condition above and refuses negative ones.
            return type > 0;
    }
}

bool ableGuardBreakSkill(float factor, const std::vector<std::vector<float>>& livingDefenseDown) {
    const bool none = std::all_of(livingDefenseDown.begin(), livingDefenseDown.end(),
                                  [](const std::vector<float>& states) { return states.empty(); });
    // Also true for an empty list, when no enemy is living.
    if (none) return true;
    // From here on some enemy already has a state, so only a factor of exactly 0 can still be
    // used.
    if (factor != 0.0f) return false;
    return std::none_of(livingDefenseDown.begin(), livingDefenseDown.end(),
                        [](const std::vector<float>& states) {
                            return std::find(states.begin(), states.end(), 0.0f) != states.end();
                        });
}

bool isSkillAttack(int type) {
    using T = Data::SkillInfo;
    return type == T::ElementDamageSingle || type == T::ElementDamageAll || type == T::MagnifiedAttackAll ||
           type == T::FixedDamageSingle || type == T::FixedDamageAll;
}

bool skillHitsAll(int type) {
    using T = Data::SkillInfo;
    return type == T::ElementDamageAll || type == T::MagnifiedAttackAll || type == T::FixedDamageAll;
}

bool skillDealsFixedDamage(int type) {
    return type == Data::SkillInfo::FixedDamageSingle || type == Data::SkillInfo::FixedDamageAll;
}

int skillAttackValue(const Data::SkillInfo& skill, int currentAttack) {
    if (skill.mSkillType != Data::SkillInfo::MagnifiedAttackAll) return skill.mDamage;
    const float value = static_cast<float>(currentAttack) * skill.mMagnification;
    // The truncation does the rounding and roundToInt then only limits the range: 101 times 1.5 is
    // 151.5 and gives 151.
    return roundToInt(std::trunc(static_cast<double>(value)));
}

int scrapeDamage(int hp, float ratio) {
    // With 7 HP and a ratio of 0.5, 3.5 rounds to 4; with 1 HP and 0.1 the result 0 is raised to
    // 1.
    return std::max(1, roundToInt(static_cast<double>(static_cast<float>(hp) * ratio)));
}

int delayedCountdown(int countdown, int turns) {
    const long long sum = static_cast<long long>(countdown) + turns;
    return static_cast<int>(std::clamp<long long>(sum, 1, std::numeric_limits<int>::max()));
}

const char* comboSound(int combo) {
    constexpr int kSounds = static_cast<int>(std::size(ResourcesPath::SE::Puzzle_Combo));
    // Combo 1 takes entry 0, and so does anything lower, which keeps the index valid.
    return ResourcesPath::SE::Puzzle_Combo[std::clamp(combo, 1, kSounds) - 1];
}

}  // namespace Fenwaro::Scenes::Quest::BattleRules
