#pragma once

#include "game/data/master/ZelvakBaseInfo.h"

namespace Fenwaro::Data {

// An enemy of one battle wave of a quest: a copy of its species' master record with the figures the
// quest-start answer gives it. Owned by its wave in QuestInfo.
class EnemyZelvakInfo : public ZelvakBaseInfo {
public:
    // What the enemy leaves when it dies.
    enum DropKind : int { DropNone = 0, DropZelvak = 1, DropMoney = 2 };

    EnemyZelvakInfo() = default;
    explicit EnemyZelvakInfo(const ZelvakBaseInfo& master) : ZelvakBaseInfo(master) {}

    int getHp() const { return mHp; }
    int getAttack() const { return mAttack; }
    int getDefense() const { return mDefense; }
    int getAttackInterval() const { return mAttackInterval; }
    int getRewardMoney() const { return mRewardMoney; }
    int getExp() const { return mExp; }
    // Money wins over a creature when the answer gives both.
    DropKind getDropKind() const;
    int getDropMoney() const { return mDropMoney; }
    // The master id of the talisman's creature, -1 for none.
    int getDropZelvakId() const { return mDropZelvakId; }

    void setHp(int v) { mHp = v; }
    void setAttack(int v) { mAttack = v; }
    void setDefense(int v) { mDefense = v; }
    void setAttackInterval(int v) { mAttackInterval = v; }
    void setRewardMoney(int v) { mRewardMoney = v; }
    void setExp(int v) { mExp = v; }
    void setDropMoney(int v) { mDropMoney = v; }
    void setDropZelvakId(int v) { mDropZelvakId = v; }

private:
    int mHp = 0;
    int mAttack = 0;
    int mDefense = 0;
    int mAttackInterval = 0;
    int mRewardMoney = 0;
    int mExp = 0;
    int mDropMoney = 0;
    int mDropZelvakId = -1;
};

}  // namespace Fenwaro::Data
