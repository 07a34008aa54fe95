#pragma once

#include <string>

namespace Keltra {

// The utility library's bridge to the host application's platform calls (app and OS versions, the
// device, the network state, UUIDs, opening a web page), answered through engine::HostBridge. A call
// the host does not answer gives its documented default.
class PlatformUtils {
public:
    // Codes of getNetworkState; other values are unknown kinds of connection.
    enum NetworkState { Disconnect = 0, Mobile3G = 1, Wifi = 2, LTE = 3, Wimax = 4 };

    // "" when unknown.
    static std::string getAppVersionName();
    // -1 when unknown.
    static int getAppVersionCode();
    // "" when unknown.
    static std::string getOSVersion();
    // "" when unknown.
    static std::string getDeviceInfo();
    // Disconnect when the host does not say, so the game treats the device as offline.
    static int getNetworkState();
    // "" when the host cannot make one.
    static std::string generateUUID();
    // Opens the page outside the game; only http and https addresses are handed to the host.
    static void openURL(const std::string& url);
};

}  // namespace Keltra
