/*
 * Works out what an attack does to one enemy and when that enemy strikes. An attack value is
 * scaled by element, rounded, then reduced by the defence left under the defence-down states;
 * simulateDamage does this without side effects and damage applies the same result to the HP. The
 * record is only read, so HP and countdown live here.
 */
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"

#include <algorithm>
#include <array>

#include "game/data/quest/EnemyZelvakInfo.h"

namespace Fenwaro::Data {

namespace {

namespace E = Constants::Zelvak::Element;

// Indexed by the defender's element: the attacker's element that doubles, and the one that halves.
// Doubling is tested first, so light and darkness only ever double against each other.
constexpr std::array<int, E::Count> kDoubledBy{E::Water, E::Earth, E::Fire, E::Darkness, E::Light};
constexpr std::array<int, E::Count> kHalvedBy{E::Earth, E::Fire, E::Water, E::Darkness, E::Light};

}  // namespace

float elementDamageFactor(int attackerElement, int defenderElement) {
    // The range check guards the table lookup; a defender's element outside the tables falls
    // through to the last return.
    if (defenderElement >= 0 && defenderElement < E::Count) {
        const auto index = static_cast<std::size_t>(defenderElement);
        if (attackerElement == kDoubledBy[index]) return 2.0f;
        if (attackerElement == kHalvedBy[index]) return 0.5f;
        return 1.0f;
    }
    return attackerElement == E::None ? 2.0f : 1.0f;
}

QuestEnemyZelvakStatus::QuestEnemyZelvakStatus(const EnemyZelvakInfo* record)
    : QuestZelvakStatus(record), mEnemy(record) {
    if (record) {
        mCurrentHP = record->getHp();
        mAttackCountdown = record->getAttackInterval();
    }
}

void QuestEnemyZelvakStatus::elapsedTurn(int turns) {
    QuestZelvakStatus::elapsedTurn(turns);
    mAttackCountdown -= turns;
    // With an interval of 3 the countdown goes 3, 2, 1, then back to 3, so isAttackTurn has to be
    // read at 1, before this call. Turns beyond the end are dropped: 1 less 2 also restarts at 3.
    if (mAttackCountdown <= 0) mAttackCountdown = mEnemy ? mEnemy->getAttackInterval() : 0;
}

int QuestEnemyZelvakStatus::getAttackReflectStates() const {
    return mEnemy ? mEnemy->getAttack() : 0;
}

int QuestEnemyZelvakStatus::getDefenseReflectStates() const {
    return reflectStates(mEnemy ? mEnemy->getDefense() : 0, Constants::Zelvak::DefenseDown);
}

int QuestEnemyZelvakStatus::simulateDamage(int attackerElement, int value, bool fixed) const {
    if (fixed) return std::max(value, 1);
    const int element = mEnemy ? mEnemy->getElement() : E::None;
    const float factor = elementDamageFactor(attackerElement, element);
    // A neutral attack skips the float, which cannot hold every int above 16777216. Halved, 101
    // becomes 50.5 and rounds to 51; a defence of 20 then leaves 31, and a defence of 500 leaves
    // the minimum of 1.
    const int v = factor == 1.0f ? value : roundHalfUp(static_cast<float>(value) * factor);
    // In 64 bits: a large value less a negative defence must not wrap.
    const long long dealt = static_cast<long long>(v) - getDefenseReflectStates();
    return static_cast<int>(std::clamp<long long>(dealt, 1, 2147483647));
}

int QuestEnemyZelvakStatus::damage(int attackerElement, int value, bool fixed) {
    const int dealt = simulateDamage(attackerElement, value, fixed);
    // Reaching 0 HP does not set the dead flag; that is left to the caller through setDead.
    mCurrentHP = std::max(0, mCurrentHP - dealt);
    return dealt;
}

}  // namespace Fenwaro::Data
