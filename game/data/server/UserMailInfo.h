#pragma once

#include <string>

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// A mail from another player: a friend request, with the sender's name, level, leader creature and
// attribute for the approval cell. Held by UserDataManager.
class UserMailInfo {
public:
    UserMailInfo() = default;
    // From one server map; the sender's fields come from its `send_user` map. Missing numbers read as 0
    // (the attribute as 6), missing texts as "".
    explicit UserMailInfo(const engine::ValueMap& map);
    virtual ~UserMailInfo() = default;

    int getMailId() const { return mMailId; }
    int getSendUserBossZelvakId() const { return mSendUserBossZelvakId; }
    int getSendUserLevel() const { return mSendUserLevel; }
    const std::string& getContents() const { return mContents; }
    const std::string& getSendUserName() const { return mSendUserName; }
    int getSendUserId() const { return mSendUserId; }
    int getStatus() const { return mStatus; }
    int getSendUserAttributeId() const { return mSendUserAttributeId; }

private:
    int mMailId = -1;
    int mSendUserBossZelvakId = -1;
    int mSendUserLevel = -1;
    std::string mContents;
    std::string mSendUserName;
    int mSendUserId = -1;
    int mStatus = 0;
    int mSendUserAttributeId = 6;
};

}  // namespace Fenwaro::Data
