/*
 * Looks up dungeons across the server's special list and the local master list, and works out what
 * a stage costs in stamina at the present moment.
 */
#include "game/data/dungeon/DungeonHelper.h"

#include "engine/base/Clock.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/SPDungeonDataManager.h"

namespace Fenwaro::Data::Helper {

// The special list is asked first, so it wins when both hold the id.
const DungeonInfo* getDungeonInfo(int dungeonId) {
    if (const DungeonInfo* special = Server::SPDungeonDataManager::getInstance()->getDungeonInfo(dungeonId))
        return special;
    return Local::DungeonDataManager::getInstance()->getDungeonInfo(dungeonId);
}

// Returns a stamina cost; 0 also stands for an unknown dungeon or stage.
int getStaminaConsideredBonusType(int dungeonId, int stageId) {
    const DungeonInfo* dungeon = getDungeonInfo(dungeonId);
    const StageInfo* stage = dungeon ? dungeon->getStageInfo(stageId) : nullptr;
    if (!stage) return 0;
    const int stamina = stage->getRequiredStamina();
    if (dungeon->getBonusType() != Constants::Dungeon::StaminaBonus) return stamina;
    const engine::Clock& clock = engine::clock();
    // One clock reading supplies both time and weekday, so they agree even around midnight.
    // Halving is integer division: 15 becomes 7.
    const std::int64_t now = clock.epochSeconds();
    return dungeon->isInBonusTerm(now, clock.localTime(now).tm_wday) ? stamina / 2 : stamina;
}

}  // namespace Fenwaro::Data::Helper
