#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "game/data/constants/ServerConstants.h"

namespace Fenwaro::Data {

// One gacha of the server's line-up: its currency (Constants::GachaType), whether it is always offered
// or only between its start and end, and the message of the gacha page. Held by GachaDataManager.
class GachaInfo {
public:
    GachaInfo() = default;
    // From one server map; missing keys read as id -1, not permanent, category 0 and message "".
    explicit GachaInfo(const engine::ValueMap& map);
    virtual ~GachaInfo() = default;

    // Whether a timed gacha runs at `now`, both ends included.
    bool isInTerm(std::int64_t now) const { return mStartTime <= now && now <= mEndTime; }

    int getId() const { return mId; }
    bool isPermanent() const { return mIsPermanent; }
    // Seconds since the epoch.
    std::int64_t getStartTime() const { return mStartTime; }
    std::int64_t getEndTime() const { return mEndTime; }
    int getCategory() const { return mCategory; }
    const std::string& getMessage() const { return mMessage; }

private:
    int mId = -1;
    bool mIsPermanent = false;
    std::int64_t mStartTime = -1;
    std::int64_t mEndTime = -1;
    int mCategory = Constants::GachaType::FriendPoint;
    std::string mMessage;
};

}  // namespace Fenwaro::Data
