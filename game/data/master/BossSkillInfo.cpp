/*
 * Reads leader skills and lays out their parameters by skill type. fromMasterRow copies the raw
 * columns and leaves the parameters empty; shapedByType then works on a copy and pushes just the
 * values its type uses. A parameter's position depends on the type: the magnification comes third
 * for AttackUp but first for HeartBoost.
 */
#include "game/data/master/BossSkillInfo.h"

namespace Fenwaro::Data {

BossSkillInfo BossSkillInfo::fromMasterRow(const MasterRow& row) {
    BossSkillInfo s;
    s.mId = row.getInt("id", 0);
    s.mSkillType = row.getInt("skill_type", 0);
    s.mDescription = row.getString("description", "");
    s.mTargetElement = row.getInt("target_element", 6);
    s.mTargetRace = row.getInt("target_race", 4);
    s.mElementCount = row.getInt("element_count", 0);
    s.mChainCount = row.getInt("chain_count", 0);
    s.mMagnification = row.getFloat("magnification", 0.0f);
    s.mDamageDown = row.getFloat("damage_down", 0.0f);
    s.mRecovery = row.getInt("recovery", 0);
    return s;
}

BossSkillInfo BossSkillInfo::shapedByType() const {
    BossSkillInfo s = *this;
    // Emptied first, so that shaping an already shaped record does not append its parameters
    // twice.
    s.mParameters = {};
    SkillParameters& p = s.mParameters;
    switch (mSkillType) {
        case AttackUp:
        case HPUp:
        case RecoveryUp:
            p.push(mTargetElement);
            p.push(mTargetRace);
            p.push(mMagnification);
            break;
        case ChainAttackUp:
            p.push(mTargetElement);
            p.push(mChainCount);
            p.push(mMagnification);
            break;
        case DamageDown:
            p.push(mTargetElement);
            p.push(mTargetRace);
            p.push(mDamageDown);
            break;
        case HealEveryTurn:
            p.push(mRecovery);
            break;
        case ExtraAttack:
        // These types take no parameters but keep the rest of the record, unlike unknown types,
        // which give a default record with id 0.
        case Withstand:
            break;
        case HeartBoost:
            p.push(mMagnification);
            break;
        case ElementCountAttackUp:
            p.push(static_cast<float>(mElementCount));
            p.push(mMagnification);
            break;
        default:
            return BossSkillInfo{};
    }
    return s;
}

}  // namespace Fenwaro::Data
