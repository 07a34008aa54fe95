#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// One news notice of the home page, shown from its delivery start on. Held by NotificationDataManager.
class NotificationInfo {
public:
    NotificationInfo() = default;
    NotificationInfo(int id, std::string message, std::int64_t deliveryStartDate)
        : mId(id), mMessage(std::move(message)), mDeliveryStartDate(deliveryStartDate) {}
    virtual ~NotificationInfo() = default;

    // From one server map (`id`, `message`, `delivery_start_date`); null without an id.
    static std::unique_ptr<NotificationInfo> createWithValueMap(const engine::ValueMap& map);

    int getId() const { return mId; }
    const std::string& getMessage() const { return mMessage; }
    // Seconds since the epoch.
    std::int64_t getDeliveryStartDate() const { return mDeliveryStartDate; }

private:
    int mId = -1;
    std::string mMessage;
    std::int64_t mDeliveryStartDate = -1;
};

}  // namespace Fenwaro::Data
