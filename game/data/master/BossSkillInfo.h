#pragma once

#include <string>

#include "game/data/master/MasterRow.h"
#include "game/data/master/SkillParameters.h"

namespace Fenwaro::Data {

// A leader skill ("boss skill" in the master data) that acts while its creature leads a party. A plain
// record: SkillDataManager hands out copies, shaped by the skill type, that the caller owns.
struct BossSkillInfo {
    // Leader skill types as the battle uses them.
    enum Type : int {
        None = 0,
        AttackUp = 1,
        HPUp = 2,
        RecoveryUp = 3,
        ChainAttackUp = 4,
        DamageDown = 5,
        HealEveryTurn = 6,
        ExtraAttack = 7,
        HeartBoost = 8,
        Withstand = 9,
        ElementCountAttackUp = 10,
    };

    // Every field from one row of the boss-skill file; missing keys give the file's defaults.
    static BossSkillInfo fromMasterRow(const MasterRow& row);
    // A copy with the parameters of its skill type appended; a default record for a type without any.
    BossSkillInfo shapedByType() const;

    int mId = 0;
    int mSkillType = None;
    std::string mDescription;
    int mTargetElement = 6;
    int mTargetRace = 4;
    int mElementCount = 0;
    int mChainCount = 0;
    float mMagnification = 1.0f;
    float mDamageDown = 0.0f;
    int mRecovery = 0;
    SkillParameters mParameters;
};

}  // namespace Fenwaro::Data
