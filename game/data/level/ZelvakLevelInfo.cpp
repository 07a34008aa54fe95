#include "game/data/level/ZelvakLevelInfo.h"

#include "keltra/services/RapidjsonHelper.h"

namespace Fenwaro::Data {

using Keltra::RapidjsonHelper;

void ZelvakLevelInfo::setWithMasterRow(const rapidjson::Value& row) {
    mId = RapidjsonHelper::getInt(row, "id", -1);
    mLevel = RapidjsonHelper::getInt(row, "level", -1);
    mExp = RapidjsonHelper::getInt(row, "exp", -1);
    mExpType = RapidjsonHelper::getInt(row, "exp_type", -1);
}

}  // namespace Fenwaro::Data
