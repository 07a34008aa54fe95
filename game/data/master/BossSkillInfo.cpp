#include "game/data/master/BossSkillInfo.h"

#include "keltra/services/RapidjsonHelper.h"

namespace Fenwaro::Data {

using Keltra::RapidjsonHelper;

BossSkillInfo BossSkillInfo::fromMasterRow(const rapidjson::Value& row) {
    BossSkillInfo s;
    s.mId = RapidjsonHelper::getInt(row, "id", 0);
    s.mSkillType = RapidjsonHelper::getInt(row, "skill_type", 0);
    s.mDescription = RapidjsonHelper::getString(row, "description", "");
    s.mTargetElement = RapidjsonHelper::getInt(row, "target_element", 6);
    s.mTargetRace = RapidjsonHelper::getInt(row, "target_race", 4);
    s.mElementCount = RapidjsonHelper::getInt(row, "element_count", 0);
    s.mChainCount = RapidjsonHelper::getInt(row, "chain_count", 0);
    s.mMagnification = RapidjsonHelper::getFloat(row, "magnification", 0.0f);
    s.mDamageDown = RapidjsonHelper::getFloat(row, "damage_down", 0.0f);
    s.mRecovery = RapidjsonHelper::getInt(row, "recovery", 0);
    return s;
}

BossSkillInfo BossSkillInfo::shapedByType() const {
    BossSkillInfo s = *this;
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
