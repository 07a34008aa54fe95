/*
 * Holds the current special dungeons and finds them and their stages by id. An update turns the
 * server's maps into DungeonInfo objects and moves them into the list that the lookups search.
 */
#include "game/data/dungeon/SPDungeonDataManager.h"

#include "engine/base/ProcessState.h"

namespace Fenwaro::Data::Server {

namespace {
void reset() {
    SPDungeonDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"SPDungeonDataManager", &reset};
}  // namespace

SPDungeonDataManager* SPDungeonDataManager::getInstance() {
    static SPDungeonDataManager instance;
    return &instance;
}

void SPDungeonDataManager::clear() {
    mDungeons.clear();
}

void SPDungeonDataManager::updateSPDungeonList(const engine::ValueVector& dungeons) {
    // The old entries go first, so dungeon and stage pointers fetched earlier must not be used
    // after an update.
    mDungeons.clear();
    for (const engine::Value& v : dungeons) {
        if (v.getType() != engine::Value::Type::Map) continue;
        if (auto info = DungeonInfo::createWithSpecialDungeonData(v.asValueMap())) {
            // Read before the call, since the evaluation order of arguments is unspecified and
            // `info` might already be moved from.
            const int id = info->getId();
            mDungeons.append(id, std::move(info));
        }
    }
}

const DungeonInfo* SPDungeonDataManager::getDungeonInfo(int id) const {
    return mDungeons.find(id);
}

const StageInfo* SPDungeonDataManager::getStageInfo(int dungeonId, int stageId) const {
    const DungeonInfo* dungeon = getDungeonInfo(dungeonId);
    return dungeon ? dungeon->getStageInfo(stageId) : nullptr;
}

}  // namespace Fenwaro::Data::Server
