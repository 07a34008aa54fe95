#pragma once

#include <map>

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// The player's progress in one dungeon, normal or special: the dungeon's status and one status per
// stage, as the server sends them (the dungeon and stage pages give them a meaning). Held by
// UserDataManager.
class DungeonStatusInfo {
public:
    using StageStatuses = std::map<int, int>;

    DungeonStatusInfo() = default;
    // From one server map: `id` (-1), `status` (0) and `stages`, whose maps give a stage `id` (-1) and
    // its `status` (3); a stage named twice keeps its last status.
    explicit DungeonStatusInfo(const engine::ValueMap& map);
    virtual ~DungeonStatusInfo() = default;

    int getDungeonId() const { return mDungeonId; }
    int getStatus() const { return mStatus; }
    const StageStatuses& getStageStatuses() const { return mStageStatuses; }
    // The status of a stage, or `missing` when the dungeon has none for it.
    int getStageStatus(int stageId, int missing) const;

private:
    int mDungeonId = -1;
    int mStatus = 0;
    StageStatuses mStageStatuses;
};

}  // namespace Fenwaro::Data
