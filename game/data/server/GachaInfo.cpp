/*
 * Reads one server map into a gacha record, passing both times through readTime, so a missing time
 * becomes the conversion of an empty text. The times matter only to timed gachas:
 * getValidGachaInfo skips them for permanent ones.
 */
#include "game/data/server/GachaInfo.h"

#include "game/data/server/ServerTime.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

GachaInfo::GachaInfo(const engine::ValueMap& map)
    : mId(ValueHelper::getInt(map, "id", -1)),
      mIsPermanent(ValueHelper::getBool(map, "is_permanent", false)),
      mStartTime(Server::readTime(map, "start_time")),
      mEndTime(Server::readTime(map, "end_time")),
      mCategory(ValueHelper::getInt(map, "category", Constants::GachaType::FriendPoint)),
      mMessage(ValueHelper::getString(map, "message", "")) {}

}  // namespace Fenwaro::Data
