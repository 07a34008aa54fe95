#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Compiled-in answers of the desktop host; each can be overridden by an environment variable or a
// setting (see installDesktopHost).
inline constexpr const char* kDesktopAppVersionName = "1.0.0";
inline constexpr int kDesktopAppVersionCode = 1;
inline constexpr int kDesktopNetworkState = 2;  // Wi-Fi: connected

// Settings keys read on every call, so a running game can be switched offline.
inline constexpr const char* kDesktopAppVersionNameKey = "fenwaro_desktop_app_version_name";
inline constexpr const char* kDesktopAppVersionCodeKey = "fenwaro_desktop_app_version_code";
inline constexpr const char* kDesktopNetworkStateKey = "fenwaro_desktop_network_state";

struct DesktopHostOptions {
    // Program started with the address as its only argument; empty means $FENWARO_URL_OPENER, else
    // "xdg-open". Looked up in PATH, never through a shell.
    std::string urlOpener;
};

// What the desktop host's stubs saw, for tests and the debug overlay.
struct DesktopHostRecord {
    bool indicatorVisible = false;
    int indicatorShows = 0;
    int indicatorHides = 0;
    int reviewPrompts = 0;
    std::vector<std::string> openedUrls;  // accepted and handed to the opener, in order
    int refusedUrls = 0;
};

// The desktop's answers to the host calls, registered with HostBridge (replacing earlier handlers of
// those calls). Version name and code: $FENWARO_APP_VERSION / $FENWARO_APP_VERSION_CODE, else the
// settings above, else the compiled defaults. OS version: uname's system name and release. Device: a
// description of the machine type (never the host name, which would reach the game server). Network
// state: $FENWARO_NETWORK_STATE, else the setting, else connected. UUIDs: version 4 from the system's
// secure random source. openURL: http and https addresses only, started without a shell.
void installDesktopHost(const DesktopHostOptions& options = {});
DesktopHostRecord desktopHostRecord();
// Whether the game has the busy indicator shown now (cheaper than a whole record, read every frame).
bool desktopIndicatorVisible();
void resetDesktopHostRecord();

// A random (version 4) UUID in lower-case 8-4-4-4-12 form.
std::string generateUuidV4();
// http:// or https:// (any letter case) followed by a host, without spaces or control characters.
bool isOpenableUrl(std::string_view url);
// Starts `opener url` detached (fork and execvp, no shell); false when the URL is refused or the program
// could not be started.
bool openUrlWithProgram(const std::string& url, const std::string& opener);

}  // namespace engine
