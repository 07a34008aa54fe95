/*
 * Checks how the platform helpers turn host answers into return values, with lambdas registered on
 * the process-wide host bridge standing in for the platform. A call goes from the static helper
 * through the bridge to the handler registered under its key, and the handler's result comes back
 * converted to the helper's own type. Handlers must therefore be registered before the call they
 * answer, and the defaults test expects none to be there.
 */
#include "keltra/services/PlatformUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostResult;
using Keltra::PlatformUtils;
namespace host = engine::host;

class PlatformUtilsTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so this sink, which drops every message, is in
    // place before each test body runs.
    PlatformUtilsTest() {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
    }
    static HostBridge& bridge() { return HostBridge::getInstance(); }
};

// Text falls back to empty, the version code to -1 and the network state to Disconnect. openURL
// returns nothing, so its line only shows that the call comes back without a host.
TEST_F(PlatformUtilsTest, WithoutTheHostEveryCallGivesItsDefault) {
    EXPECT_EQ(PlatformUtils::getAppVersionName(), "");
    EXPECT_EQ(PlatformUtils::getAppVersionCode(), -1);
    EXPECT_EQ(PlatformUtils::getOSVersion(), "");
    EXPECT_EQ(PlatformUtils::getDeviceInfo(), "");
    EXPECT_EQ(PlatformUtils::getNetworkState(), PlatformUtils::Disconnect);
    EXPECT_EQ(PlatformUtils::generateUUID(), "");
    PlatformUtils::openURL("https://example.invalid/");
}

TEST_F(PlatformUtilsTest, EachCallReachesItsHostMethod) {
    // Answers keyed by the exact method and signature; a mix-up between calls shows as a wrong value.
    bridge().registerHandler(host::kGetAppVersion, [](const HostArgs&) { return HostResult{"2.3.1"}; });
    bridge().registerHandler(host::kGetAppVersionCode, [](const HostArgs&) { return HostResult{231}; });
    bridge().registerHandler(host::kGetOSVersion, [](const HostArgs&) { return HostResult{"Linux 6.1"}; });
    bridge().registerHandler(host::kGetDeviceInfo, [](const HostArgs&) { return HostResult{"x86_64"}; });
    // The host gives a plain number, and 3 has to come out as LTE below.
    bridge().registerHandler(host::kGetNetworkState, [](const HostArgs&) { return HostResult{3}; });
    bridge().registerHandler(host::kGenerateUUID, [](const HostArgs&) {
        return HostResult{"0b6f1f2e-5a4c-4d8e-9f00-1234567890ab"};
    });
    EXPECT_EQ(PlatformUtils::getAppVersionName(), "2.3.1");
    EXPECT_EQ(PlatformUtils::getAppVersionCode(), 231);
    EXPECT_EQ(PlatformUtils::getOSVersion(), "Linux 6.1");
    EXPECT_EQ(PlatformUtils::getDeviceInfo(), "x86_64");
    EXPECT_EQ(PlatformUtils::getNetworkState(), PlatformUtils::LTE);
    EXPECT_EQ(PlatformUtils::generateUUID(), "0b6f1f2e-5a4c-4d8e-9f00-1234567890ab");
}

TEST_F(PlatformUtilsTest, OnlyWebAddressesAreHandedToTheHost) {
    std::vector<HostArgs> opened;
    bridge().registerHandler(host::kOpenURL, [&](const HostArgs& args) {
        opened.push_back(args);
        return HostResult{};
    });
    PlatformUtils::openURL("https://example.invalid/terms?lang=ja");
    // The scheme is matched without regard to case, and the address reaches the host unchanged,
    // still in capitals.
    PlatformUtils::openURL("HTTP://example.invalid/");
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "", "intent://x", "https://"})
        PlatformUtils::openURL(refused);
    EXPECT_EQ(opened, (std::vector<HostArgs>{{"https://example.invalid/terms?lang=ja"},
                                             {"HTTP://example.invalid/"}}));
}

}  // namespace
