/*
 * Turns one server map into a dungeon's status and a map from stage id to status, which later
 * lookups search without adding entries.
 */
#include "game/data/server/DungeonStatusInfo.h"

#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

DungeonStatusInfo::DungeonStatusInfo(const engine::ValueMap& map)
    : mDungeonId(ValueHelper::getInt(map, "id", -1)), mStatus(ValueHelper::getInt(map, "status", 0)) {
    for (const engine::Value& stage : ValueHelper::peekVector(map, "stages")) {
        const engine::ValueMap& m = stage.asValueMap();
        // A listed stage without a status is stored as 3, whereas getStageStatus gives the
        // caller's `missing` for an unlisted stage.
        mStageStatuses[ValueHelper::getInt(m, "id", -1)] = ValueHelper::getInt(m, "status", 3);
    }
}

int DungeonStatusInfo::getStageStatus(int stageId, int missing) const {
    auto it = mStageStatuses.find(stageId);
    return it == mStageStatuses.end() ? missing : it->second;
}

}  // namespace Fenwaro::Data
