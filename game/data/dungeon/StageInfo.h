#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/data/constants/DungeonConstants.h"
#include "game/data/master/MasterRow.h"

namespace Fenwaro::Data {

// One stage of a dungeon: its stamina cost and its number of battles (waves, the last one the boss's).
// Filled from the dungeon master file or from a special dungeon of the server, whose defaults differ.
class StageInfo {
public:
    virtual ~StageInfo() = default;

    void setWithMasterRow(const MasterRow& row);
    void setWithSpecialData(const engine::ValueMap& map);

    int getId() const { return mId; }
    const std::string& getName() const { return mName; }
    int getRequiredStamina() const { return mRequiredStamina; }
    int getBattleCount() const { return mBattleCount; }
    Constants::Dungeon::EffectElement getEffectElement() const { return mEffectElement; }

private:
    int mId = -1;
    std::string mName;
    int mRequiredStamina = -1;
    int mBattleCount = -1;
    Constants::Dungeon::EffectElement mEffectElement = 7;
};

}  // namespace Fenwaro::Data
