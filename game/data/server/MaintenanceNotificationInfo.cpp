/*
 * Builds a maintenance notice from a server map, refusing one without an id before its texts and
 * times are read.
 */
#include "game/data/server/MaintenanceNotificationInfo.h"

#include "game/data/server/ServerTime.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

using Keltra::ValueHelper;

std::unique_ptr<MaintenanceNotificationInfo> MaintenanceNotificationInfo::createWithValueMap(
    const engine::ValueMap& map) {
    const int id = ValueHelper::getInt(map, "id", -1);
    // An id sent as -1 counts as missing too, because -1 is the fallback value.
    if (id == -1) return nullptr;
    return std::make_unique<MaintenanceNotificationInfo>(
        id, ValueHelper::getString(map, "name", ""), ValueHelper::getString(map, "message", ""),
        Server::readTime(map, "delivery_start_time"), Server::readTime(map, "delivery_end_time"));
}

}  // namespace Fenwaro::Data
