#pragma once

#include <string>

#include "game/data/master/MasterRow.h"
#include "game/data/master/SkillParameters.h"

namespace Fenwaro::Data {

// An active skill of the master data. A plain record: SkillDataManager hands out copies, shaped by the
// skill type (the parameters its type uses), that the caller owns.
struct SkillInfo {
    // Active skill types as the battle uses them.
    enum Type : int {
        None = 0,
        ElementDamageSingle = 1,
        ConvertBeads = 2,
        Heal = 3,
        DefenseDown = 4,
        ElementDamageAll = 5,
        DelayAttack = 6,
        MagnifiedAttackAll = 7,
        ScrapeHP = 8,
        Poison = 9,
        FixedDamageSingle = 10,
        FixedDamageAll = 11,
        Shield = 12,
    };

    // Every field from one row of the skill file; missing keys give the file's defaults.
    static SkillInfo fromMasterRow(const MasterRow& row);
    // A copy with the parameters of its skill type appended; a default record for a type without any.
    SkillInfo shapedByType() const;

    int mId = 0;
    int mSkillType = None;
    std::string mDescription;
    int mTargetElement = 6;
    int mDamage = 0;
    float mMagnification = 1.0f;
    float mScrape = 0.0f;
    float mDefenseDown = 0.0f;
    float mDamageDown = 0.0f;
    int mTurn = 0;
    int mRecovery = 0;
    int mDelayTurn = 0;
    int mSrcElement = 6;
    int mDestElement = 6;
    SkillParameters mParameters;
};

}  // namespace Fenwaro::Data
