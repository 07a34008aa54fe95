#pragma once

#include <cmath>
#include <vector>

#include "game/scenes/quest/status/QuestZelvakState.h"

namespace Fenwaro::Data {

// floor(x + 0.5) in single precision, the battle's rounding of every product; beyond the int range
// it saturates.
inline int roundHalfUp(float x) {
    const float r = std::floor(x + 0.5f);
    if (!(r > -2147483648.0f)) return r != r ? 0 : -2147483647 - 1;
    if (r >= 2147483648.0f) return 2147483647;
    return static_cast<int>(r);
}

class ZelvakBaseInfo;

// What changes on a creature while a battle runs, over its record (not owned, outlives the status):
// the timed states in the order they were given and the turns passed. The quest progress manager
// owns one per party slot and per enemy of the wave; the battle controller reads and changes them.
class QuestZelvakStatus {
public:
    using BattleState = Constants::Zelvak::BattleState;

    explicit QuestZelvakStatus(const ZelvakBaseInfo* record) : mRecord(record) {}
    QuestZelvakStatus(const QuestZelvakStatus&) = delete;
    QuestZelvakStatus& operator=(const QuestZelvakStatus&) = delete;
    virtual ~QuestZelvakStatus() = default;

    // Ages every timed state by `turns`; a state that runs out is handed to onFinishStateEffective
    // and removed.
    virtual void elapsedTurn(int turns);
    // Called with a copy of each state that runs out, before it is removed.
    virtual void onFinishStateEffective(const QuestZelvakState& state) { static_cast<void>(state); }

    void addState(const QuestZelvakState& state) { mStates.push_back(state); }
    // Removes every state of that kind; how many were removed.
    int eraseState(BattleState kind);
    bool isStateEffective(BattleState kind) const;
    // Pointers into the list, in list order; they die when the list changes.
    std::vector<const QuestZelvakState*> getStateList(BattleState kind) const;
    std::vector<const QuestZelvakState*> getStateList() const;

    const ZelvakBaseInfo* getRecord() const { return mRecord; }
    int getElapsedTurns() const { return mElapsedTurns; }

protected:
    // floor(base × the product of the values of the states of that kind + 0.5), in single precision
    // as the battle has always rounded.
    int reflectStates(int base, BattleState kind) const;

private:
    const ZelvakBaseInfo* mRecord;
    std::vector<QuestZelvakState> mStates;
    int mElapsedTurns = 0;
};

}  // namespace Fenwaro::Data
