#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// A maintenance notice: a titled message the menu shows in a dialog while its delivery window runs.
// Held by NotificationDataManager.
class MaintenanceNotificationInfo {
public:
    MaintenanceNotificationInfo() = default;
    MaintenanceNotificationInfo(int id, std::string name, std::string message, std::int64_t deliveryStartTime,
                                std::int64_t deliveryEndTime)
        : mId(id),
          mName(std::move(name)),
          mMessage(std::move(message)),
          mDeliveryStartTime(deliveryStartTime),
          mDeliveryEndTime(deliveryEndTime) {}
    virtual ~MaintenanceNotificationInfo() = default;

    // From one server map (`id`, `name`, `message`, `delivery_start_time`, `delivery_end_time`); null
    // without an id.
    static std::unique_ptr<MaintenanceNotificationInfo> createWithValueMap(const engine::ValueMap& map);

    // Whether `now` lies in the delivery window, both ends included.
    bool isDelivered(std::int64_t now) const { return mDeliveryStartTime <= now && now <= mDeliveryEndTime; }

    int getId() const { return mId; }
    // The dialog's title.
    const std::string& getName() const { return mName; }
    const std::string& getMessage() const { return mMessage; }
    // Seconds since the epoch.
    std::int64_t getDeliveryStartTime() const { return mDeliveryStartTime; }
    std::int64_t getDeliveryEndTime() const { return mDeliveryEndTime; }

private:
    int mId = -1;
    std::string mName;
    std::string mMessage;
    std::int64_t mDeliveryStartTime = -1;
    std::int64_t mDeliveryEndTime = -1;
};

}  // namespace Fenwaro::Data
