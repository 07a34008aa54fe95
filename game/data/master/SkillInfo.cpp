#include "game/data/master/SkillInfo.h"

#include "keltra/services/RapidjsonHelper.h"

namespace Fenwaro::Data {

using Keltra::RapidjsonHelper;

SkillInfo SkillInfo::fromMasterRow(const rapidjson::Value& row) {
    SkillInfo s;
    s.mId = RapidjsonHelper::getInt(row, "id", 0);
    s.mSkillType = RapidjsonHelper::getInt(row, "skill_type", 0);
    s.mDescription = RapidjsonHelper::getString(row, "description", "");
    s.mTargetElement = RapidjsonHelper::getInt(row, "target_element", 6);
    s.mDamage = RapidjsonHelper::getInt(row, "damage", 0);
    s.mMagnification = RapidjsonHelper::getFloat(row, "magnification", 0.0f);
    s.mScrape = RapidjsonHelper::getFloat(row, "scrape", 0.0f);
    s.mDefenseDown = RapidjsonHelper::getFloat(row, "defense_down", 0.0f);
    s.mDamageDown = RapidjsonHelper::getFloat(row, "damage_down", 0.0f);
    s.mTurn = RapidjsonHelper::getInt(row, "turn", 0);
    s.mRecovery = RapidjsonHelper::getInt(row, "recovery", 0);
    s.mDelayTurn = RapidjsonHelper::getInt(row, "delay_turn", 0);
    s.mSrcElement = RapidjsonHelper::getInt(row, "src_element", 6);
    s.mDestElement = RapidjsonHelper::getInt(row, "dest_element", 6);
    return s;
}

SkillInfo SkillInfo::shapedByType() const {
    SkillInfo s = *this;
    s.mParameters = {};
    SkillParameters& p = s.mParameters;
    switch (mSkillType) {
        case ElementDamageSingle:
        case ElementDamageAll:
        case FixedDamageSingle:
        case FixedDamageAll:
            p.push(mTargetElement);
            p.push(mDamage);
            break;
        case ConvertBeads:
            p.push(mSrcElement);
            p.push(mDestElement);
            break;
        case Heal:
            p.push(mRecovery);
            break;
        case DefenseDown:
            p.push(mDefenseDown);
            p.push(mTurn);
            break;
        case DelayAttack:
            p.push(mDelayTurn);
            break;
        case MagnifiedAttackAll:
            p.push(mTargetElement);
            p.push(mMagnification);
            break;
        case ScrapeHP:
            p.push(mScrape);
            break;
        case Poison:
            p.push(mDamage);
            p.push(mTurn);
            break;
        case Shield:
            p.push(mDamageDown);
            break;
        default:
            return SkillInfo{};
    }
    return s;
}

}  // namespace Fenwaro::Data
