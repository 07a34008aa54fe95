#pragma once

#include <string>

#include "engine/base/Value.h"

// The envelope every game call travels in: a `header` map saying who and what is calling, beside the
// endpoint's `data`.
namespace Fenwaro::API {

// The name sent for a network-state code of the platform: "Disconnect", "Mobile3G", "Wifi", "LTE",
// "Wimax", and "Unknown" for any other code.
const char* networkStateName(int code);

// "OS(Android[<OS version>]), <device>, NetworkState(<name>)", read from the platform now.
std::string deviceDescription();

// `user_id`, `session_id`, `app_version` and `device`, read from the preferences and the platform on
// every call, so a session saved a moment ago goes out with the next call.
engine::ValueMap makeRequestHeader();

// The body of a call: {"data": data, "header": makeRequestHeader()} packed as MessagePack in the old
// format (strings as raw).
std::string packRequestEnvelope(engine::Value data);

}  // namespace Fenwaro::API
