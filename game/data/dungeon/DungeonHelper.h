#pragma once

namespace Fenwaro::Data {
class DungeonInfo;
}

// Lookups over both dungeon sources, special dungeons first.
namespace Fenwaro::Data::Helper {

// The special dungeon with that id, else the master one, else null.
const DungeonInfo* getDungeonInfo(int dungeonId);

// The stamina the stage costs now: its required stamina, halved (integer division) while its dungeon's
// stamina bonus runs on the engine clock; 0 when the dungeon or the stage is unknown.
int getStaminaConsideredBonusType(int dungeonId, int stageId);

}  // namespace Fenwaro::Data::Helper
