/*
 * Loads the dungeon master file row by row into a list keyed by id and answers lookups from that
 * list. Lookups before a successful load find nothing and return null.
 */
#include "game/data/dungeon/DungeonDataManager.h"

#include "engine/base/ProcessState.h"
#include "game/data/master/MasterDataFile.h"
#include "game/data/resources/DLResourcesPath.h"

namespace Fenwaro::Data::Local {

namespace {
void reset() {
    DungeonDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"DungeonDataManager", &reset};
}  // namespace

DungeonDataManager* DungeonDataManager::getInstance() {
    static DungeonDataManager instance;
    return &instance;
}

void DungeonDataManager::clear() {
    mDungeons.clear();
}

bool DungeonDataManager::loadLocalData() {
    return loadDungeonList(DLResourcesPath::getDungeonDataFilePath());
}

bool DungeonDataManager::loadDungeonList(const std::string& path) {
    MasterDataFile file;
    if (!file.read(path)) return false;
    // A known id updates its record and a new one is appended; nothing is removed. With 1 and 2
    // loaded, a file holding 2 and 3 leaves 1, 2 and 3. Rows without an id share the key -1.
    file.forEachRow(
        [this](const MasterRow& row) { mDungeons.findOrAppend(row.getInt("id", -1)).setWithMasterRow(row); });
    return true;
}

const DungeonInfo* DungeonDataManager::getDungeonInfo(int id) const {
    return mDungeons.find(id);
}

// An unknown dungeon and an unknown stage both give null.
const StageInfo* DungeonDataManager::getStageInfo(int dungeonId, int stageId) const {
    const DungeonInfo* dungeon = getDungeonInfo(dungeonId);
    return dungeon ? dungeon->getStageInfo(stageId) : nullptr;
}

}  // namespace Fenwaro::Data::Local
