#pragma once

#include "game/scenes/quest/status/QuestZelvakStatus.h"

namespace Fenwaro::Data {

class UserZelvakInfo;

// The battle status of one party creature (boss, member or the helper's leader): the turns until
// its skill is ready and the attack factor that the runs and combos of the current turn build up.
class QuestAllyZelvakStatus : public QuestZelvakStatus {
public:
    explicit QuestAllyZelvakStatus(const UserZelvakInfo* record);

    // Ages the states and brings the skill nearer, never below ready (0).
    void elapsedTurn(int turns) override;

    const UserZelvakInfo* getUserRecord() const { return mUser; }
    // The creature's attack, HP and recovery under the up states of their kinds.
    int getAttackReflectStates() const;
    int getHPReflectStates() const;
    int getRecoveryReflectStates() const;
    // The attack under the states and this turn's factor.
    int getCurrentAttack() const;

    int getRemainingSkillTurn() const { return mRemainingSkillTurn; }
    void setRemainingSkillTurn(int turns) { mRemainingSkillTurn = turns < 0 ? 0 : turns; }
    // The skill was used: the full wait again.
    void resetRemainingSkillTurn();
    bool isSkillReady() const { return mRemainingSkillTurn == 0; }

    float getAttackFactor() const { return mAttackFactor; }
    void setAttackFactor(float factor) { mAttackFactor = factor; }
    void multiplyAttackFactor(float factor) { mAttackFactor *= factor; }

private:
    const UserZelvakInfo* mUser;
    int mRemainingSkillTurn = 0;
    float mAttackFactor = 1.0f;
};

}  // namespace Fenwaro::Data
