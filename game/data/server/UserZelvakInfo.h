#pragma once

#include <memory>

#include "engine/base/Value.h"
#include "game/data/master/ZelvakBaseInfo.h"

namespace Fenwaro::Data {

// A creature the player owns: a copy of its species' master record with the owned fields of the
// server's answer. The current stats are the species' curve at the creature's level; the bonuses are
// kept beside them, not added. Held by UserDataManager (owned creatures, friends' leaders) and by the
// quest data.
class UserZelvakInfo : public ZelvakBaseInfo {
public:
    UserZelvakInfo() = default;
    // A creature of `master`'s species with the owned fields of one server map (`user_zelvak_id`,
    // `exp`, `level`, the bonuses and skill levels; -1 each when missing).
    UserZelvakInfo(const ZelvakBaseInfo& master, const engine::ValueMap& map);
    UserZelvakInfo(const UserZelvakInfo&) = default;
    UserZelvakInfo& operator=(const UserZelvakInfo&) = default;
    ~UserZelvakInfo() override = default;

    // The creature of one server map, its species looked up by `zelvak_id` in the creature master
    // data; null when the species is unknown.
    static std::unique_ptr<UserZelvakInfo> createWithValueMap(const engine::ValueMap& map);

    // The species' skill turn shortened by the skill level.
    int getSkillTurn() const override { return getSkillTurnAtSkillLevel(mSkillTurn, mSkillLv); }

    int getUserZelvakId() const { return mUserZelvakId; }
    int getExp() const { return mExp; }
    int getLevel() const { return mLevel; }
    int getHpBonus() const { return mHpBonus; }
    int getAttackBonus() const { return mAttackBonus; }
    int getRecoveryBonus() const { return mRecoveryBonus; }
    int getCurHp() const { return mCurHp; }
    int getCurAttack() const { return mCurAttack; }
    int getCurRecovery() const { return mCurRecovery; }
    int getSkillLv() const { return mSkillLv; }
    int getAssistSkillLv() const { return mAssistSkillLv; }

    // For records built by hand (tests, tutorial scripts). A new level recomputes the current stats.
    void setUserZelvakId(int v) { mUserZelvakId = v; }
    void setExp(int v) { mExp = v; }
    void setLevel(int level);
    void setBonuses(int hp, int attack, int recovery) {
        mHpBonus = hp, mAttackBonus = attack, mRecoveryBonus = recovery;
    }
    void setSkillLv(int v) { mSkillLv = v; }
    void setAssistSkillLv(int v) { mAssistSkillLv = v; }

private:
    int mUserZelvakId = -1;
    int mExp = -1;
    int mLevel = -1;
    int mHpBonus = -1;
    int mAttackBonus = -1;
    int mRecoveryBonus = -1;
    int mCurHp = -1;
    int mCurAttack = -1;
    int mCurRecovery = -1;
    int mSkillLv = -1;
    int mAssistSkillLv = -1;
};

}  // namespace Fenwaro::Data
