/*
 * Forwards each query to the host bridge as a named call and converts the answer to the declared
 * return type. It keeps no state of its own, so answers are not cached here. Opening a page is the
 * one call that checks its argument first.
 */
#include "keltra/services/PlatformUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostBridge.h"

namespace Keltra {

namespace host = engine::host;

namespace {
engine::HostBridge& bridge() {
    return engine::HostBridge::getInstance();
}
}  // namespace

std::string PlatformUtils::getAppVersionName() {
    return bridge().call(host::kGetAppVersion);
}

int PlatformUtils::getAppVersionCode() {
    return bridge().call(host::kGetAppVersionCode);
}

std::string PlatformUtils::getOSVersion() {
    return bridge().call(host::kGetOSVersion);
}

std::string PlatformUtils::getDeviceInfo() {
    return bridge().call(host::kGetDeviceInfo);
}

int PlatformUtils::getNetworkState() {
    return bridge().call(host::kGetNetworkState);
}

std::string PlatformUtils::generateUUID() {
    return bridge().call(host::kGenerateUUID);
}

void PlatformUtils::openURL(const std::string& url) {
    // The addresses come from settings and server data; other schemes (file:, intents, javascript:)
    // must not reach the host's browser.
    if (!engine::isOpenableUrl(url)) {
        // The message leaves out the refused address, and the caller gets no result, so this
        // warning is the only sign of a refusal.
        engine::log(engine::LogLevel::Warning,
                    "PlatformUtils: refused to open an address that is not http or https");
        return;
    }
    bridge().call(host::kOpenURL, {url});
}

}  // namespace Keltra
