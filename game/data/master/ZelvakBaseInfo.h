#pragma once

#include <string>
#include <vector>

#include "game/data/constants/ZelvakConstants.h"
#include "game/data/master/MasterRow.h"

namespace Fenwaro::Data {

// A creature species of the master data. Owned creatures (UserZelvakInfo) and enemies
// (EnemyZelvakInfo) derive from it and start as copies of their species' record. Freshly constructed
// it holds the constructor's values; setWithMasterRow gives every field its file value or, for a
// missing key, the file's default.
class ZelvakBaseInfo {
public:
    using DisplaySize = Constants::Zelvak::DisplaySize;

    ZelvakBaseInfo() = default;
    ZelvakBaseInfo(const ZelvakBaseInfo&) = default;
    ZelvakBaseInfo& operator=(const ZelvakBaseInfo&) = default;
    virtual ~ZelvakBaseInfo() = default;

    // Sets every field from one row of the creature file; the element and race lists get exactly two
    // entries each.
    void setWithMasterRow(const MasterRow& row);

    // The value of a stat at `level`, between its value at level 1 and at the max level, on the curve
    // of the level-up pace type.
    int getCurStatus(int minValue, int maxValue, int level) const;
    // The turns the skill needs before it can be used: as loaded for a species; owned creatures
    // shorten it by their skill level.
    virtual int getSkillTurn() const { return mSkillTurn; }
    // The rule of owned creatures: each skill level above 1 takes a turn off, down to 1 turn.
    static int getSkillTurnAtSkillLevel(int skillTurn, int skillLevel);

    int getId() const { return mId; }
    const std::string& getName() const { return mName; }
    int getRarity() const { return mRarity; }
    int getMaxLv() const { return mMaxLv; }
    int getCost() const { return mCost; }
    // -1 when the species does not evolve.
    int getEvolutionZelvakId() const { return mEvolutionZelvakId; }
    int getInitialSellValue() const { return mInitialSellValue; }
    int getExpType() const { return mExpType; }
    int getInitialExp() const { return mInitialExp; }
    int getInitialReinforceCostMoney() const { return mInitialReinforceCostMoney; }
    bool isDelivery() const { return mDelivery; }
    // Element codes; the first is the attack element.
    const std::vector<int>& getElements() const { return mElements; }
    // The first element, or None when the list is empty.
    int getElement(std::size_t index = 0) const;
    const std::vector<int>& getRaces() const { return mRaces; }
    DisplaySize getDisplaySize() const { return mDisplaySize; }
    int getEvolutionStatus() const { return mEvolutionStatus; }
    int getLvupDirectionType() const { return mLvupDirectionType; }
    int getLvupPaceType() const { return mLvupPaceType; }
    int getFloatingType() const { return mFloatingType; }
    int getHpMin() const { return mHpMin; }
    int getAttackMin() const { return mAttackMin; }
    int getRecoveryMin() const { return mRecoveryMin; }
    int getHpMax() const { return mHpMax; }
    int getAttackMax() const { return mAttackMax; }
    int getRecoveryMax() const { return mRecoveryMax; }
    // -1 when the species has no active skill.
    int getSkillId() const { return mSkillId; }
    // The skill turn of the file, whatever getSkillTurn of a derived record says.
    int getBaseSkillTurn() const { return mSkillTurn; }
    int getSkillTurnMin() const { return mSkillTurnMin; }
    const std::string& getSkillName() const { return mSkillName; }
    int getBossSkillId() const { return mBossSkillId; }
    const std::string& getBossSkillName() const { return mBossSkillName; }

    // For records built by hand (tests, tutorial scripts).
    void setId(int v) { mId = v; }
    void setName(std::string v) { mName = std::move(v); }
    void setRarity(int v) { mRarity = v; }
    void setMaxLv(int v) { mMaxLv = v; }
    void setCost(int v) { mCost = v; }
    void setEvolutionZelvakId(int v) { mEvolutionZelvakId = v; }
    void setInitialSellValue(int v) { mInitialSellValue = v; }
    void setExpType(int v) { mExpType = v; }
    void setInitialExp(int v) { mInitialExp = v; }
    void setInitialReinforceCostMoney(int v) { mInitialReinforceCostMoney = v; }
    void setDelivery(bool v) { mDelivery = v; }
    void setElements(std::vector<int> v) { mElements = std::move(v); }
    void setRaces(std::vector<int> v) { mRaces = std::move(v); }
    void setDisplaySize(DisplaySize v) { mDisplaySize = v; }
    void setEvolutionStatus(int v) { mEvolutionStatus = v; }
    void setLvupDirectionType(int v) { mLvupDirectionType = v; }
    void setLvupPaceType(int v) { mLvupPaceType = v; }
    void setFloatingType(int v) { mFloatingType = v; }
    void setHp(int minValue, int maxValue) { mHpMin = minValue, mHpMax = maxValue; }
    void setAttack(int minValue, int maxValue) { mAttackMin = minValue, mAttackMax = maxValue; }
    void setRecovery(int minValue, int maxValue) { mRecoveryMin = minValue, mRecoveryMax = maxValue; }
    void setSkill(int id, int turn, int turnMin, std::string name) {
        mSkillId = id, mSkillTurn = turn, mSkillTurnMin = turnMin, mSkillName = std::move(name);
    }
    void setBossSkill(int id, std::string name) { mBossSkillId = id, mBossSkillName = std::move(name); }

protected:
    int mId = -1;
    std::string mName;
    int mRarity = -1;
    int mMaxLv = -1;
    int mCost = -1;
    int mEvolutionZelvakId = -1;
    int mInitialSellValue = -1;
    int mExpType = -1;
    int mInitialExp = -1;
    int mInitialReinforceCostMoney = -1;
    bool mDelivery = false;
    std::vector<int> mElements;
    std::vector<int> mRaces;
    DisplaySize mDisplaySize = Constants::Zelvak::Size230;
    int mEvolutionStatus = 0;
    int mLvupDirectionType = 0;
    int mLvupPaceType = 0;
    int mFloatingType = 0;
    int mHpMin = -1;
    int mAttackMin = -1;
    int mRecoveryMin = -1;
    int mHpMax = -1;
    int mAttackMax = -1;
    int mRecoveryMax = -1;
    int mSkillId = -1;
    int mSkillTurn = -1;
    int mSkillTurnMin = -1;
    std::string mSkillName;
    int mBossSkillId = -1;
    std::string mBossSkillName;
};

}  // namespace Fenwaro::Data
