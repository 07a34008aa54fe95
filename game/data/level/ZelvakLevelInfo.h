#pragma once

#include "game/data/master/MasterRow.h"

namespace Fenwaro::Data {

// One row of the creature level table: the cumulative experience a level starts at for one exp type.
// One table holds the rows of every exp type.
class ZelvakLevelInfo {
public:
    virtual ~ZelvakLevelInfo() = default;

    void setWithMasterRow(const MasterRow& row);

    int getId() const { return mId; }
    int getLevel() const { return mLevel; }
    int getExp() const { return mExp; }
    int getExpType() const { return mExpType; }

private:
    int mId = -1;
    int mLevel = -1;
    int mExp = -1;
    int mExpType = -1;
};

}  // namespace Fenwaro::Data
