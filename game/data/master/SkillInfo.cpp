/*
 * Builds a skill record in two stages. fromMasterRow copies the columns of a row as they are,
 * whatever the skill type, and shapedByType later picks the few values that type uses and lists
 * them by position in a copy.
 */
#include "game/data/master/SkillInfo.h"

namespace Fenwaro::Data {

SkillInfo SkillInfo::fromMasterRow(const MasterRow& row) {
    SkillInfo s;
    s.mId = row.getInt("id", 0);
    s.mSkillType = row.getInt("skill_type", 0);
    s.mDescription = row.getString("description", "");
    s.mTargetElement = row.getInt("target_element", 6);
    s.mDamage = row.getInt("damage", 0);
    // A missing key gives 0 here, although a freshly constructed SkillInfo holds 1.
    s.mMagnification = row.getFloat("magnification", 0.0f);
    s.mScrape = row.getFloat("scrape", 0.0f);
    s.mDefenseDown = row.getFloat("defense_down", 0.0f);
    s.mDamageDown = row.getFloat("damage_down", 0.0f);
    s.mTurn = row.getInt("turn", 0);
    s.mRecovery = row.getInt("recovery", 0);
    s.mDelayTurn = row.getInt("delay_turn", 0);
    s.mSrcElement = row.getInt("src_element", 6);
    s.mDestElement = row.getInt("dest_element", 6);
    return s;
}

SkillInfo SkillInfo::shapedByType() const {
    SkillInfo s = *this;
    // Emptied first, because push appends: shaping a copy that is already shaped would otherwise
    // list its values twice.
    s.mParameters = {};
    SkillParameters& p = s.mParameters;
    switch (mSkillType) {
        case ElementDamageSingle:
        case ElementDamageAll:
        case FixedDamageSingle:
        case FixedDamageAll:
            // The order is what readers index by: type 1 with target element 2 and damage 500
            // gives 2 at index 0 and 500 at index 1.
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
            // Stored as a float and followed by an integer; push keeps the type of the field it is
            // given.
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
            // Type 0 or 13 ends here, and the id and description are dropped along with the rest.
            return SkillInfo{};
    }
    return s;
}

}  // namespace Fenwaro::Data
