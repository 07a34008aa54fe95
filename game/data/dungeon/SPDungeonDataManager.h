#pragma once

#include <memory>
#include <vector>

#include "engine/base/Value.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/master/RecordList.h"

namespace Fenwaro::Data::Server {

// The special (event) dungeons the server sends with every user status; the data writer replaces the
// whole list each time. A process-lifetime singleton; main thread only.
class SPDungeonDataManager {
public:
    static SPDungeonDataManager* getInstance();

    // Replaces the list with the dungeons of the server's `dungeons` array (maps; others, and maps
    // without an id, are left out).
    void updateSPDungeonList(const engine::ValueVector& dungeons);

    // The first special dungeon with that id, or null.
    const DungeonInfo* getDungeonInfo(int id) const;
    const StageInfo* getStageInfo(int dungeonId, int stageId) const;
    const RecordList<DungeonInfo>& getDungeonInfoList() const { return mDungeons; }

    // Back to empty (process-state reset).
    void clear();

private:
    SPDungeonDataManager() = default;

    RecordList<DungeonInfo> mDungeons;
};

}  // namespace Fenwaro::Data::Server
