#pragma once

#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "game/data/server/UserZelvakInfo.h"

namespace Fenwaro::Data {

// Another player in the friend list: a friend, or a helper candidate of a quest (friend flag false),
// with the leader creature they lend. Held by UserDataManager; the quest data keeps a copy of the
// chosen helper. Copies copy the leader.
class UserFriendInfo {
public:
    UserFriendInfo() = default;
    // A record that carries only the user id and has no leader.
    explicit UserFriendInfo(int userId) : mUserId(userId) {}
    UserFriendInfo(const UserFriendInfo& other);
    UserFriendInfo& operator=(const UserFriendInfo& other);
    UserFriendInfo(UserFriendInfo&&) noexcept = default;
    UserFriendInfo& operator=(UserFriendInfo&&) noexcept = default;
    virtual ~UserFriendInfo() = default;

    // The player of one server map, with its leader built from the nested `zelvak` map; null when the
    // leader's species is unknown. Missing keys read as `id` -1, `lv` 0, `is_friend` false and
    // `attribute_id` 0.
    static std::unique_ptr<UserFriendInfo> createWithValueMap(const engine::ValueMap& map);

    int getUserId() const { return mUserId; }
    int getLv() const { return mLv; }
    const std::string& getName() const { return mName; }
    const std::string& getIntroduce() const { return mIntroduce; }
    bool isFriend() const { return mIsFriend; }
    // The leader creature, or null for a record that carries only an id.
    const UserZelvakInfo* getZelvakInfo() const { return mZelvakInfo.get(); }
    int getAttributeId() const { return mAttributeId; }

    void setUserId(int v) { mUserId = v; }
    void setLv(int v) { mLv = v; }
    void setName(std::string v) { mName = std::move(v); }
    void setIntroduce(std::string v) { mIntroduce = std::move(v); }
    void setFriend(bool v) { mIsFriend = v; }
    void setZelvakInfo(std::unique_ptr<UserZelvakInfo> v) { mZelvakInfo = std::move(v); }
    void setAttributeId(int v) { mAttributeId = v; }

private:
    int mUserId = 0;
    int mLv = 0;
    std::string mName;
    std::string mIntroduce;
    bool mIsFriend = true;
    std::unique_ptr<UserZelvakInfo> mZelvakInfo;
    int mAttributeId = 6;
};

}  // namespace Fenwaro::Data
