#pragma once

#include <string>

#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/master/RecordList.h"

namespace Fenwaro::Data::Local {

// The normal and weekday dungeons of the dungeon master file, filled by data sync and kept for the
// process; a reload updates the records in place by id. A process-lifetime singleton; main thread only.
class DungeonDataManager {
public:
    static DungeonDataManager* getInstance();

    // Loads "res/dat/dungeon_list.dat"; false, with nothing changed, when it cannot be read.
    bool loadLocalData();
    bool loadDungeonList(const std::string& path);

    // The first dungeon with that id, or null.
    const DungeonInfo* getDungeonInfo(int id) const;
    // The stage with that id in that dungeon, or null.
    const StageInfo* getStageInfo(int dungeonId, int stageId) const;
    // Every dungeon in file order.
    const RecordList<DungeonInfo>& getDungeonInfoList() const { return mDungeons; }

    // Back to empty (process-state reset).
    void clear();

private:
    DungeonDataManager() = default;

    RecordList<DungeonInfo> mDungeons;
};

}  // namespace Fenwaro::Data::Local
