/*
 * Joins a species' master record with the owned fields of a server map and derives the current
 * stats from the two. The creature master data must hold the species before a map is parsed, or no
 * creature is made.
 */
#include "game/data/server/UserZelvakInfo.h"

#include "game/data/master/ZelvakDataManager.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

UserZelvakInfo::UserZelvakInfo(const ZelvakBaseInfo& master, const engine::ValueMap& map)
    : ZelvakBaseInfo(master) {
    mUserZelvakId = ValueHelper::getInt(map, "user_zelvak_id", -1);
    mExp = ValueHelper::getInt(map, "exp", -1);
    mHpBonus = ValueHelper::getInt(map, "hp_bonus", -1);
    mAttackBonus = ValueHelper::getInt(map, "attack_bonus", -1);
    mRecoveryBonus = ValueHelper::getInt(map, "recovery_bonus", -1);
    mSkillLv = ValueHelper::getInt(map, "skill_lv", -1);
    mAssistSkillLv = ValueHelper::getInt(map, "assist_skill_lv", -1);
    // Goes through setLevel because assigning mLevel alone would leave the current stats at -1.
    // The stat ranges it needs were already copied by the base constructor.
    setLevel(ValueHelper::getInt(map, "level", -1));
}

std::unique_ptr<UserZelvakInfo> UserZelvakInfo::createWithValueMap(const engine::ValueMap& map) {
    const ZelvakBaseInfo* master =
        Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(ValueHelper::getInt(map, "zelvak_id", -1));
    if (!master) return nullptr;
    return std::make_unique<UserZelvakInfo>(*master, map);
}

// Keeps the level and the three derived stats in step.
void UserZelvakInfo::setLevel(int level) {
    mLevel = level;
    mCurHp = getCurStatus(mHpMin, mHpMax, level);
    mCurAttack = getCurStatus(mAttackMin, mAttackMax, level);
    mCurRecovery = getCurStatus(mRecoveryMin, mRecoveryMax, level);
}

}  // namespace Fenwaro::Data
