#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"

// The server's W3C date-times (UTC) as seconds since the epoch, as the server-state records read them.
namespace Fenwaro::Data::Server {

// The time under `key`; a missing or non-string value converts as the empty text.
std::int64_t readTime(const engine::ValueMap& map, const std::string& key);
// The time under `key`, or `emptyValue` when the text is missing or empty.
std::int64_t readTimeOrDefault(const engine::ValueMap& map, const std::string& key, std::int64_t emptyValue);

}  // namespace Fenwaro::Data::Server
