/*
 * Fills a creature record from a file row and computes the values that depend on a level. The
 * integer columns go through one table of keys, members and defaults, while names, flags, lists
 * and size are read one by one. getCurStatus then relies on two loaded fields, the max level and
 * the pace type; the skill turn rule is static and uses its arguments alone.
 */
#include "game/data/master/ZelvakBaseInfo.h"

#include <climits>
#include <cmath>

namespace Fenwaro::Data {

namespace {

// Ties a file key to the member it fills through a pointer to member, so a new integer column
// needs just a row in the table.
struct IntKey {
    const char* key;
    int ZelvakBaseInfo::*field;
    int defaultValue;
};

}  // namespace

void ZelvakBaseInfo::setWithMasterRow(const MasterRow& row) {
    // The integer fields, with the value a missing key gives.
    static constexpr IntKey kIntKeys[] = {
        {"id", &ZelvakBaseInfo::mId, -1},
        {"rarity", &ZelvakBaseInfo::mRarity, -1},
        {"max_lv", &ZelvakBaseInfo::mMaxLv, -1},
        {"cost", &ZelvakBaseInfo::mCost, -1},
        {"evolution_zelvak_id", &ZelvakBaseInfo::mEvolutionZelvakId, -1},
        {"initial_sell_value", &ZelvakBaseInfo::mInitialSellValue, -1},
        {"exp_type", &ZelvakBaseInfo::mExpType, -1},
        {"initial_exp", &ZelvakBaseInfo::mInitialExp, -1},
        {"initial_reinforce_cost_money", &ZelvakBaseInfo::mInitialReinforceCostMoney, -1},
        {"evolution_status", &ZelvakBaseInfo::mEvolutionStatus, 0},
        {"lvup_direction_type", &ZelvakBaseInfo::mLvupDirectionType, 1},
        {"lvup_pace_type", &ZelvakBaseInfo::mLvupPaceType, 1},
        {"floating_type", &ZelvakBaseInfo::mFloatingType, 0},
        {"hp_min", &ZelvakBaseInfo::mHpMin, -1},
        {"attack_min", &ZelvakBaseInfo::mAttackMin, -1},
        {"recovery_min", &ZelvakBaseInfo::mRecoveryMin, -1},
        {"hp_max", &ZelvakBaseInfo::mHpMax, -1},
        {"attack_max", &ZelvakBaseInfo::mAttackMax, -1},
        {"recovery_max", &ZelvakBaseInfo::mRecoveryMax, -1},
        {"skill_id", &ZelvakBaseInfo::mSkillId, -1},
        {"skill_turn", &ZelvakBaseInfo::mSkillTurn, -1},
        {"skill_turn_min", &ZelvakBaseInfo::mSkillTurnMin, -1},
        {"boss_skill_id", &ZelvakBaseInfo::mBossSkillId, -1},
    };
    for (const IntKey& k : kIntKeys)
        this->*k.field = row.getInt(k.key, k.defaultValue);

    mName = row.getString("name", "");
    mSkillName = row.getString("skill_name", "");
    mBossSkillName = row.getString("boss_skill_name", "");

    mDelivery = row.isTrue("delivery");

    // assign replaces the old content, so filling the same record again still leaves two entries;
    // an absent element is stored as None rather than left out.
    mElements.assign({row.getInt("element1", Constants::Zelvak::Element::None),
                      row.getInt("element2", Constants::Zelvak::Element::None)});
    mRaces.assign(
        {row.getInt("type1", Constants::Zelvak::RaceNone), row.getInt("type2", Constants::Zelvak::RaceNone)});
    mDisplaySize = Constants::Zelvak::classifyDisplaySize(row.getFloat("size", 0));
}

// The list can be shorter than two, as in a record never filled from a row, so the index is
// checked.
int ZelvakBaseInfo::getElement(std::size_t index) const {
    return index < mElements.size() ? mElements[index] : Constants::Zelvak::Element::None;
}

// Interpolates as min + (max - min) * ratio^exponent, with the fraction cut off. From 100 to 1100
// at level 50 of 99 the ratio is 49/98 = 0.5: pace 1 gives 600, pace 0 gives 759 and pace 2 gives
// 429. The ratio has no upper bound, so a level above the max level extrapolates.
int ZelvakBaseInfo::getCurStatus(int minValue, int maxValue, int level) const {
    // Stays 0 for another pace type; anything to the power 0 is 1, which yields maxValue at every
    // level.
    float exponent = 0;
    switch (mLvupPaceType) {
        case 0:
            exponent = 0.6f;
            break;
        case 1:
            exponent = 1.0f;
            break;
        case 2:
            exponent = 1.6f;
            break;
        default:
            break;
    }
    // A max level of 1 would divide by zero.
    float ratio = mMaxLv == 1 ? 0.0f : static_cast<float>(level - 1) / static_cast<float>(mMaxLv - 1);
    // A level below 1 or a missing max level would raise a negative ratio to a fractional power (NaN);
    // such a record grows from its level-1 value.
    if (!(ratio >= 0)) ratio = 0;
    // Widened before subtracting, since the difference of two ints can overflow an int.
    const float value =
        static_cast<float>(minValue) +
        static_cast<float>(static_cast<long long>(maxValue) - minValue) * std::pow(ratio, exponent);
    if (std::isnan(value)) return minValue;
    // Converting a float outside the int range is undefined, so both ends are clamped first. The
    // bound is 2^31 because a float cannot hold INT_MAX exactly.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// Computes skillTurn - skillLevel + 1, at least 1: 10 turns at level 4 give 7, and at level 12
// give 1. The subtraction is done in long long so that extreme arguments cannot overflow.
int ZelvakBaseInfo::getSkillTurnAtSkillLevel(int skillTurn, int skillLevel) {
    const long long d = static_cast<long long>(skillTurn) - skillLevel;
    if (d < 0) return 1;
    return d >= INT_MAX ? INT_MAX : static_cast<int>(d + 1);
}

}  // namespace Fenwaro::Data
