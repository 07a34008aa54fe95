#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// A mail from the game's operator, with an optional present (a creature, friend points or stones).
// Its status is 0 unread, then Constants::MailStatus as this client sets it. Held by UserDataManager.
class OperatorMailInfo {
public:
    OperatorMailInfo() = default;
    // From one server map; missing numbers read as 0 (the creature as -1), a missing or empty
    // `send_date` as -1.
    explicit OperatorMailInfo(const engine::ValueMap& map);
    virtual ~OperatorMailInfo() = default;

    int getMailId() const { return mMailId; }
    // -1 when the mail carries no creature.
    int getZelvakId() const { return mZelvakId; }
    int getFriendPoint() const { return mFriendPoint; }
    int getZelvakStones() const { return mZelvakStones; }
    // Seconds since the epoch, or -1.
    std::int64_t getSendDate() const { return mSendDate; }
    const std::string& getContents() const { return mContents; }
    int getStatus() const { return mStatus; }

    void setStatus(int v) { mStatus = v; }

private:
    int mMailId = -1;
    int mZelvakId = -1;
    int mFriendPoint = -1;
    int mZelvakStones = -1;
    std::int64_t mSendDate = -1;
    std::string mContents;
    int mStatus = 0;
};

}  // namespace Fenwaro::Data
