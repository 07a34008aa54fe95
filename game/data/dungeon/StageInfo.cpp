#include "game/data/dungeon/StageInfo.h"

#include "keltra/services/RapidjsonHelper.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

void StageInfo::setWithMasterRow(const rapidjson::Value& row) {
    using Keltra::RapidjsonHelper;
    mId = RapidjsonHelper::getInt(row, "id", -1);
    mName = RapidjsonHelper::getString(row, "name", "");
    mRequiredStamina = RapidjsonHelper::getInt(row, "required_stamina", -1);
    mBattleCount = RapidjsonHelper::getInt(row, "battle_count", -1);
    mEffectElement = RapidjsonHelper::getInt(row, "effect_element", 7);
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
