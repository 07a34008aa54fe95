/*
 * Keeps a creature's timed states in one list, ages them as turns pass and folds their values into
 * a stat. Several states of one kind may stand side by side; they are not merged, and their
 * multipliers stack by product. Removing a state keeps the order of the rest.
 */
#include "game/scenes/quest/status/QuestZelvakStatus.h"

#include <algorithm>

namespace Fenwaro::Data {

void QuestZelvakStatus::elapsedTurn(int turns) {
    mElapsedTurns += turns;
    // By index: the hook may append states, which leaves the ones walked so far in place.
    for (std::size_t i = 0; i < mStates.size();) {
        QuestZelvakState& state = mStates[i];
        if (state.remainingTurns == QuestZelvakState::Permanent) {
            ++i;
            continue;
        }
        state.remainingTurns -= turns;
        if (state.remainingTurns > 0) {
            ++i;
            continue;
        }
        // One turn left less 2 would be -1, the value of Permanent, so the count is set to 0
        // before the hook sees the copy.
        state.remainingTurns = 0;
        const QuestZelvakState finished = state;
        // The hook gets a copy because an append may move the list's storage. It must not remove
        // states, since the erase below relies on the index. A timed state it appends is reached
        // by this same loop and aged too.
        onFinishStateEffective(finished);
        mStates.erase(mStates.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int QuestZelvakStatus::eraseState(BattleState kind) {
    return static_cast<int>(
        std::erase_if(mStates, [kind](const QuestZelvakState& s) { return s.kind == kind; }));
}

bool QuestZelvakStatus::isStateEffective(BattleState kind) const {
    return std::any_of(mStates.begin(), mStates.end(),
                       [kind](const QuestZelvakState& s) { return s.kind == kind; });
}

std::vector<const QuestZelvakState*> QuestZelvakStatus::getStateList(BattleState kind) const {
    std::vector<const QuestZelvakState*> list;
    for (const QuestZelvakState& state : mStates) {
        if (state.kind == kind) list.push_back(&state);
    }
    return list;
}

std::vector<const QuestZelvakState*> QuestZelvakStatus::getStateList() const {
    std::vector<const QuestZelvakState*> list;
    list.reserve(mStates.size());
    for (const QuestZelvakState& state : mStates)
        list.push_back(&state);
    return list;
}

int QuestZelvakStatus::reflectStates(int base, BattleState kind) const {
    float product = 1.0f;
    for (const QuestZelvakState& state : mStates) {
        if (state.kind == kind) product *= state.value;
    }
    // Rounded once, after all factors: 101 under two states of 1.5 is 227.25, so 227. With no
    // state of the kind the product stays 1.
    return roundHalfUp(static_cast<float>(base) * product);
}

}  // namespace Fenwaro::Data
