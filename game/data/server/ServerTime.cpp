/*
 * Reads a date-time text from a server map and converts it, with one variant that answers for
 * empty text itself.
 */
#include "game/data/server/ServerTime.h"

#include "keltra/services/TimeUtils.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data::Server {

std::int64_t readTime(const engine::ValueMap& map, const std::string& key) {
    return Keltra::convertW3CTimeStringToMilliTime(Keltra::ValueHelper::getString(map, key, ""), true);
}

std::int64_t readTimeOrDefault(const engine::ValueMap& map, const std::string& key, std::int64_t emptyValue) {
    const std::string text = Keltra::ValueHelper::getString(map, key, "");
    // Only empty text yields `emptyValue`; malformed text still goes to the converter.
    return text.empty() ? emptyValue : Keltra::convertW3CTimeStringToMilliTime(text, true);
}

}  // namespace Fenwaro::Data::Server
