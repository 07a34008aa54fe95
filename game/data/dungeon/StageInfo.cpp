/*
 * Copies one stage's values from a master row or a server map, overwriting every field, so a key
 * that is missing on a second read falls back to its default. A missing stamina cost is -1 from
 * the master file but 0 from the server.
 */
#include "game/data/dungeon/StageInfo.h"

#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

void StageInfo::setWithMasterRow(const MasterRow& row) {
    mId = row.getInt("id", -1);
    mName = row.getString("name", "");
    mRequiredStamina = row.getInt("required_stamina", -1);
    mBattleCount = row.getInt("battle_count", -1);
    mEffectElement = row.getInt("effect_element", 7);
}

void StageInfo::setWithSpecialData(const engine::ValueMap& map) {
    using Keltra::ValueHelper;
    mId = ValueHelper::getInt(map, "id", -1);
    mName = ValueHelper::getString(map, "name", "");
    mRequiredStamina = ValueHelper::getInt(map, "required_stamina", 0);
    mBattleCount = ValueHelper::getInt(map, "battle_count", 0);
    mEffectElement = ValueHelper::getInt(map, "effect_element", 0);
}

}  // namespace Fenwaro::Data
