#pragma once

#include <array>
#include <vector>

#include "game/data/master/BossSkillInfo.h"
#include "game/data/master/SkillInfo.h"

namespace Fenwaro::Scenes::Quest::BattleRules {

// The numbers of a battle turn, free of the view and of time.

// Attack factor of a run of `count` beads: 1 + 0.2 per bead beyond three.
float runFactor(int count);
// Factor of combo step `index` (0 the first): 1 for the first, `step` for every later one.
float comboFactor(int index, float step);
// Recovery after one combo step: rounded to the nearest, halves up.
int roundRecovery(int sum, float factor);
// a + b, kept within the int range.
int addClamped(int a, int b);
// Rounded to the nearest int, halves up; clamped to the int range first.
int roundToInt(double value);
// The element `element` beats (fire earth, water fire, earth water, light and darkness each other),
// -1 for elements beating none.
int beatenElement(int element);

// Damage an enemy strike does through shields whose factors multiply to `shieldFactor`.
int shieldedDamage(int damage, float shieldFactor);
// Poison of several states: summed in order, truncated at every addition.
int poisonSum(const std::vector<float>& values);

// Longest run erased this turn per bead element 0-4.
using LongestRuns = std::array<int, 5>;

// An ally's attack value after the two leader skills (the party's, then the helper's): a chain of its
// skill's element long enough, or enough elements erased, multiply it; then rounded.
int leaderAttackValue(int currentAttack, const std::vector<int>& allyElements, const LongestRuns& runs,
                      const Data::BossSkillInfo& party, const Data::BossSkillInfo& helper);
// An enemy strike after the leader skills that lower damage from enemies of their element and race.
int leaderEnemyDamage(int attack, const std::vector<int>& enemyElements, const std::vector<int>& enemyRaces,
                      const Data::BossSkillInfo& party, const Data::BossSkillInfo& helper);
// What the leader skills heal every turn.
int leaderTurnRecovery(const Data::BossSkillInfo& party, const Data::BossSkillInfo& helper);

// One enemy as the target choice sees it.
struct TargetCandidate {
    bool present = false;
    bool dead = false;
    int currentHP = 0;
    int firstElement = -1;
};

// The enemy an attacker of `attackerElements` aims at, by predicted HP (one per enemy): among living
// enemies of an element it beats, else among all, the lowest predicted HP above 0, the lowest index
// on a tie; -1 when none.
int chooseTargetEnemy(const std::vector<int>& attackerElements, const std::vector<TargetCandidate>& enemies,
                      const std::vector<int>& predictedHP);

// What decides whether a ready skill may be used, besides its type.
struct SkillSituation {
    bool targetExists = false;       // a skill target: the lock, or the target choice over current HP
    bool boardHasSource = false;     // a bead of the skill's source element is on the board
    bool hpBelowMax = false;         // the party is hurt
    bool delayUsedThisTurn = false;  // a delay skill was used this turn
    bool anyEnemyPoisoned = false;   // any enemy of the wave, dead ones too
    bool guardBreakAble = false;     // ableGuardBreakSkill
};
// Whether a ready skill of `type` may be used: type 0 never, types above 12 always.
bool ableExertSkill(int type, const SkillSituation& situation);
// Whether a defence-down skill of `factor` may be used over the living enemies' defence-down values
// (one list per living enemy): when none has any, or when the skill removes defence entirely (0) and
// no enemy has that already.
bool ableGuardBreakSkill(float factor, const std::vector<std::vector<float>>& livingDefenseDown);

// Attack skills: types 1, 5, 7, 10 and 11.
bool isSkillAttack(int type);
// Every living enemy rather than the skill target: types 5, 7 and 11.
bool skillHitsAll(int type);
// Element and defence play no part: types 10 and 11.
bool skillDealsFixedDamage(int type);
// The value an attack skill deals: the attack times the magnification, truncated, for type 7; the
// skill's damage for the others.
int skillAttackValue(const Data::SkillInfo& skill, int currentAttack);
// The fixed damage of a skill scraping `ratio` of the target's HP: rounded, at least 1.
int scrapeDamage(int hp, float ratio);
// An enemy's countdown after a delay of `turns`: never below 1.
int delayedCountdown(int countdown, int turns);

// The combo sound for `combo` runs: the ten sounds, the last one for every combo beyond ten.
const char* comboSound(int combo);

}  // namespace Fenwaro::Scenes::Quest::BattleRules
