/*
 * Adds a skill countdown and an attack factor to the shared battle states, reading base stats from
 * the user record at each call. Turns run through the base class first, then the countdown. A null
 * record gives stats of 0 and a skill that is ready at once.
 */
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"

#include <algorithm>

#include "game/data/server/UserZelvakInfo.h"

namespace Fenwaro::Data {

QuestAllyZelvakStatus::QuestAllyZelvakStatus(const UserZelvakInfo* record)
    : QuestZelvakStatus(record), mUser(record) {
    resetRemainingSkillTurn();
}

void QuestAllyZelvakStatus::elapsedTurn(int turns) {
    // The base call ages the states; without it they would never run out for party creatures.
    QuestZelvakStatus::elapsedTurn(turns);
    mRemainingSkillTurn = std::max(0, mRemainingSkillTurn - turns);
}

int QuestAllyZelvakStatus::getAttackReflectStates() const {
    return reflectStates(mUser ? mUser->getCurAttack() : 0, Constants::Zelvak::AttackUp);
}

int QuestAllyZelvakStatus::getHPReflectStates() const {
    return reflectStates(mUser ? mUser->getCurHp() : 0, Constants::Zelvak::HPUp);
}

int QuestAllyZelvakStatus::getRecoveryReflectStates() const {
    return reflectStates(mUser ? mUser->getCurRecovery() : 0, Constants::Zelvak::RecoveryUp);
}

int QuestAllyZelvakStatus::getCurrentAttack() const {
    // The second of two roundings: 101 under a 1.5 state is 152 first, then a factor of 1.5 gives
    // 228, where one rounding would give 227.
    return roundHalfUp(static_cast<float>(getAttackReflectStates()) * mAttackFactor);
}

void QuestAllyZelvakStatus::resetRemainingSkillTurn() {
    mRemainingSkillTurn = mUser ? std::max(0, mUser->getSkillTurn()) : 0;
}

}  // namespace Fenwaro::Data
