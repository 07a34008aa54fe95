/*
 * Fills a mail record from one server map, each field with its own fallback.
 */
#include "game/data/server/OperatorMailInfo.h"

#include "game/data/server/ServerTime.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

OperatorMailInfo::OperatorMailInfo(const engine::ValueMap& map) {
    // A mail without an id gets 0 here, not the -1 of a default-constructed record, so -1 does not
    // reveal a missing id.
    mMailId = ValueHelper::getInt(map, "id", 0);
    mZelvakId = ValueHelper::getInt(map, "zelvak_id", -1);
    mFriendPoint = ValueHelper::getInt(map, "friend_point", 0);
    mZelvakStones = ValueHelper::getInt(map, "zelvak_stones", 0);
    mSendDate = Server::readTimeOrDefault(map, "send_date", -1);
    mContents = ValueHelper::getString(map, "contents", "");
    mStatus = ValueHelper::getInt(map, "status", 0);
}

}  // namespace Fenwaro::Data
