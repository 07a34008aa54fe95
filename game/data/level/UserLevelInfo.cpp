/*
 * Overwrites all fields from one row; a missing key gives -1, even where an earlier read had set a
 * value.
 */
#include "game/data/level/UserLevelInfo.h"

namespace Fenwaro::Data {

void UserLevelInfo::setWithMasterRow(const MasterRow& row) {
    mId = row.getInt("id", -1);
    mLevel = row.getInt("level", -1);
    mCost = row.getInt("cost", -1);
    mStamina = row.getInt("stamina", -1);
    mExp = row.getInt("exp", -1);
}

}  // namespace Fenwaro::Data
