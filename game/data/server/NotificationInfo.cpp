/*
 * Builds a news notice from a server map, or gives null when the id is missing or -1, so a caller
 * must check the result before using it.
 */
#include "game/data/server/NotificationInfo.h"

#include "game/data/server/ServerTime.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data {

std::unique_ptr<NotificationInfo> NotificationInfo::createWithValueMap(const engine::ValueMap& map) {
    const int id = Keltra::ValueHelper::getInt(map, "id", -1);
    if (id == -1) return nullptr;
    return std::make_unique<NotificationInfo>(id, Keltra::ValueHelper::getString(map, "message", ""),
                                              Server::readTime(map, "delivery_start_date"));
}

}  // namespace Fenwaro::Data
