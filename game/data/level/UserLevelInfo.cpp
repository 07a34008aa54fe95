#include "game/data/level/UserLevelInfo.h"

#include "keltra/services/RapidjsonHelper.h"

namespace Fenwaro::Data {

using Keltra::RapidjsonHelper;

void UserLevelInfo::setWithMasterRow(const rapidjson::Value& row) {
    mId = RapidjsonHelper::getInt(row, "id", -1);
    mLevel = RapidjsonHelper::getInt(row, "level", -1);
    mCost = RapidjsonHelper::getInt(row, "cost", -1);
    mStamina = RapidjsonHelper::getInt(row, "stamina", -1);
    mExp = RapidjsonHelper::getInt(row, "exp", -1);
}

}  // namespace Fenwaro::Data
