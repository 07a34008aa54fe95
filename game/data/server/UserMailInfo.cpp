/*
 * Flattens a server mail and its nested sender map into one record.
 */
#include "game/data/server/UserMailInfo.h"

#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

UserMailInfo::UserMailInfo(const engine::ValueMap& map) {
    const engine::ValueMap& sender = ValueHelper::peekMap(map, "send_user");
    // Both maps have an `id` key: the outer one is the mail, the one in `send_user` the player.
    // Missing ids become 0, whereas a default-constructed mail has -1.
    mMailId = ValueHelper::getInt(map, "id", 0);
    mSendUserBossZelvakId = ValueHelper::getInt(sender, "boss_zelvak_id", 0);
    mSendUserLevel = ValueHelper::getInt(sender, "level", 0);
    mContents = ValueHelper::getString(map, "contents", "");
    mSendUserName = ValueHelper::getString(sender, "name", "");
    mSendUserId = ValueHelper::getInt(sender, "id", 0);
    mStatus = ValueHelper::getInt(map, "status", 0);
    mSendUserAttributeId = ValueHelper::getInt(sender, "attribute_id", 6);
}

}  // namespace Fenwaro::Data
