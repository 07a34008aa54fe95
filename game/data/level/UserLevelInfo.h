#pragma once

#include "game/data/master/MasterRow.h"

namespace Fenwaro::Data {

// One row of the player level table: the cost and stamina limits of a level and the cumulative
// experience it starts at. The row with id n stands for player level n.
class UserLevelInfo {
public:
    virtual ~UserLevelInfo() = default;

    void setWithMasterRow(const MasterRow& row);

    int getId() const { return mId; }
    int getLevel() const { return mLevel; }
    int getCost() const { return mCost; }
    int getStamina() const { return mStamina; }
    int getExp() const { return mExp; }

private:
    int mId = -1;
    int mLevel = -1;
    int mCost = -1;
    int mStamina = -1;
    int mExp = -1;
};

}  // namespace Fenwaro::Data
