/*
 * Builds a player record from a server map and gives it value semantics although the leader sits
 * behind a unique_ptr. Copying clones the leader, so two records never share one.
 */
#include "game/data/server/UserFriendInfo.h"

#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

UserFriendInfo::UserFriendInfo(const UserFriendInfo& other)
    : mUserId(other.mUserId),
      mLv(other.mLv),
      mName(other.mName),
      mIntroduce(other.mIntroduce),
      mIsFriend(other.mIsFriend),
      mZelvakInfo(other.mZelvakInfo ? std::make_unique<UserZelvakInfo>(*other.mZelvakInfo) : nullptr),
      mAttributeId(other.mAttributeId) {}

// The copy is finished before this record is touched, so an exception while copying leaves the old
// contents whole.
UserFriendInfo& UserFriendInfo::operator=(const UserFriendInfo& other) {
    if (this != &other) {
        UserFriendInfo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::unique_ptr<UserFriendInfo> UserFriendInfo::createWithValueMap(const engine::ValueMap& map) {
    // The leader comes first because without one the whole record is dropped.
    auto leader = UserZelvakInfo::createWithValueMap(ValueHelper::peekMap(map, "zelvak"));
    if (!leader) return nullptr;
    auto info = std::make_unique<UserFriendInfo>();
    info->mUserId = ValueHelper::getInt(map, "id", -1);
    info->mLv = ValueHelper::getInt(map, "lv", 0);
    info->mName = ValueHelper::getString(map, "name", "");
    info->mIntroduce = ValueHelper::getString(map, "introduce", "");
    info->mIsFriend = ValueHelper::getBool(map, "is_friend", false);
    info->mZelvakInfo = std::move(leader);
    // A missing key gives 0 here, not the 6 of a default-constructed record.
    info->mAttributeId = ValueHelper::getInt(map, "attribute_id", 0);
    return info;
}

}  // namespace Fenwaro::Data
