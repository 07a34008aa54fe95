/*
 * Overwrites all fields from one row; without an exp type it becomes -1, which lookups for other
 * types pass over.
 */
#include "game/data/level/ZelvakLevelInfo.h"

namespace Fenwaro::Data {

void ZelvakLevelInfo::setWithMasterRow(const MasterRow& row) {
    mId = row.getInt("id", -1);
    mLevel = row.getInt("level", -1);
    mExp = row.getInt("exp", -1);
    mExpType = row.getInt("exp_type", -1);
}

}  // namespace Fenwaro::Data
