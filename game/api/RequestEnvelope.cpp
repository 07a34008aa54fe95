/*
 * Builds the packed body of a game call from the endpoint's data and a fresh header. The header
 * joins the account values in the preferences with a text describing the device and its network.
 * Nothing is cached, so each body reflects the state at the moment it is packed.
 */
#include "game/api/RequestEnvelope.h"

#include <msgpack.hpp>

#include "game/data/preferences/PreferenceManager.h"
#include "keltra/services/MsgpackHelper.h"
#include "keltra/services/PlatformUtils.h"

namespace Fenwaro::API {

using Keltra::PlatformUtils;

// Returns string literals, so the caller never frees the result.
const char* networkStateName(int code) {
    switch (code) {
        case PlatformUtils::Disconnect:
            return "Disconnect";
        case PlatformUtils::Mobile3G:
            return "Mobile3G";
        case PlatformUtils::Wifi:
            return "Wifi";
        case PlatformUtils::LTE:
            return "LTE";
        case PlatformUtils::Wimax:
            return "Wimax";
        default:
            return "Unknown";
    }
}

// With OS version "9", device info "X" and an LTE connection this gives "OS(Android[9]), X,
// NetworkState(LTE)".
std::string deviceDescription() {
    // The server parses this text; "Android" is its name for the platform, whatever the host.
    return "OS(Android[" + PlatformUtils::getOSVersion() + "]), " + PlatformUtils::getDeviceInfo() +
           ", NetworkState(" + networkStateName(PlatformUtils::getNetworkState()) + ")";
}

engine::ValueMap makeRequestHeader() {
    const auto* prefs = Data::Local::PreferenceManager::getInstance();
    engine::ValueMap header;
    header["user_id"] = prefs->getUserID();
    header["session_id"] = prefs->getSessionID();
    header["app_version"] = PlatformUtils::getAppVersionName();
    header["device"] = deviceDescription();
    return header;
}

std::string packRequestEnvelope(engine::Value data) {
    engine::ValueMap envelope;
    envelope["data"] = std::move(data);
    envelope["header"] = makeRequestHeader();
    msgpack::sbuffer buffer(8192);  // grows as needed
    Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(engine::Value(std::move(envelope)), buffer);
    // MessagePack is binary and can contain zero bytes, as for the integer 0, so the string is
    // built from an explicit length.
    return std::string(buffer.data(), buffer.size());
}

}  // namespace Fenwaro::API
