#pragma once

#include "game/scenes/quest/status/QuestZelvakStatus.h"

namespace Fenwaro::Data {

class EnemyZelvakInfo;

// The battle status of one enemy of the current wave: its HP, the turns until it strikes and whether
// its death has been handled. Holds the game's one damage rule (element advantage, then defence).
class QuestEnemyZelvakStatus : public QuestZelvakStatus {
public:
    explicit QuestEnemyZelvakStatus(const EnemyZelvakInfo* record);

    // Ages the states, then counts down to the next strike; past it the countdown starts again at
    // the record's interval.
    void elapsedTurn(int turns) override;

    const EnemyZelvakInfo* getEnemyRecord() const { return mEnemy; }
    // The record's attack; no state changes it.
    int getAttackReflectStates() const;
    // The record's defence under the defence-down states.
    int getDefenseReflectStates() const;

    // The damage `value` of the attacker's element would do, changing nothing; at least 1. A fixed
    // value ignores element and defence.
    int simulateDamage(int attackerElement, int value, bool fixed) const;
    // Deals simulateDamage of the same arguments; HP stops at 0, the whole damage is returned.
    int damage(int attackerElement, int value, bool fixed);

    int getCurrentHP() const { return mCurrentHP; }
    void setCurrentHP(int hp) { mCurrentHP = hp; }
    int getAttackCountdown() const { return mAttackCountdown; }
    void setAttackCountdown(int turns) { mAttackCountdown = turns; }
    // Strikes when the countdown is 1 or less.
    bool isAttackTurn() const { return mAttackCountdown <= 1; }
    bool isDead() const { return mDead; }
    void setDead(bool dead) { mDead = dead; }

private:
    const EnemyZelvakInfo* mEnemy;
    int mCurrentHP = 0;
    int mAttackCountdown = 0;
    bool mDead = false;
};

// The element factor of an attack: 2 when the attacker's element beats the defender's, 0.5 when
// the defender's beats it, else 1. Elements without a strength (Extra, None) take double only from
// None.
float elementDamageFactor(int attackerElement, int defenderElement);

}  // namespace Fenwaro::Data
