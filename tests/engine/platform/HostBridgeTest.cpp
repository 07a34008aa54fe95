/*
 * Checks how the bridge finds a handler by class, method and signature, and what a caller gets
 * when there is none or when its answer cannot be used. Tests register lambdas on the shared
 * bridge, call it through descriptors such as kGetAppVersion or through plain strings, and compare
 * results and captured log lines. The first test needs a bridge without handlers when it starts,
 * and its line counts rely on none of the calls having been reported yet.
 */
#include "engine/platform/HostBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostResult;
namespace host = engine::host;

class HostBridgeTest : public testing::Test {
protected:
    static HostBridge& bridge() { return HostBridge::getInstance(); }
    fwtest::LogCapture mCapture;
    // This is a reference, so sizes read in a test include the lines logged since the fixture was
    // built.
    const std::vector<std::string>& mLog = mCapture.lines;
};

TEST_F(HostBridgeTest, UnansweredCallsGiveTheDocumentedDefaultsAndLogOnce) {
    EXPECT_EQ(bridge().call(host::kGetAppVersion), "");
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), -1);
    EXPECT_EQ(bridge().call(host::kGetOSVersion), "");
    EXPECT_EQ(bridge().call(host::kGetDeviceInfo), "");
    EXPECT_EQ(bridge().call(host::kGetNetworkState), 0);  // offline
    EXPECT_EQ(bridge().call(host::kGenerateUUID), "");
    bridge().call(host::kOpenURL, {"https://example.invalid/"});
    bridge().call(host::kShowIndicator);
    bridge().call(host::kHideIndicator);
    ASSERT_EQ(mLog.size(), 9u);
    EXPECT_NE(mLog[1].find("getAppVersionCode ()I"), std::string::npos) << mLog[1];

    // Again: same defaults, no new lines.
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), -1);
    EXPECT_EQ(bridge().call(host::kGetNetworkState), 0);
    EXPECT_EQ(mLog.size(), 9u);
    // After clear() a missing call is reported again.
    bridge().clear();
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), -1);
    // clear() also forgets which calls were reported, so the tenth line is the second report of
    // the same call.
    EXPECT_EQ(mLog.size(), 10u);
}

TEST_F(HostBridgeTest, RegisteredHandlersAnswerUntilRemoved) {
    // The openURL handler keeps a reference to this local vector, so it must not run after the
    // test has ended. The clear() further down removes it.
    std::vector<HostArgs> opened;
    bridge().registerHandler(host::kGetAppVersionCode, [](const HostArgs&) -> HostResult { return 42; });
    bridge().registerHandler(host::kGetAppVersion,
                             [](const HostArgs&) -> HostResult { return std::string("2.1"); });
    bridge().registerHandler(host::kOpenURL, [&](const HostArgs& a) -> HostResult {
        opened.push_back(a);
        return {};
    });
    bridge().registerHandler("Some/Class", "isTablet", "()Z",
                             [](const HostArgs&) -> HostResult { return true; });

    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), 42);
    EXPECT_EQ(bridge().call(host::kGetAppVersion), "2.1");
    EXPECT_TRUE(bridge().callBool("Some/Class", "isTablet", "()Z"));
    bridge().call(host::kOpenURL, {"https://a.example/"});
    EXPECT_EQ(opened, (std::vector<HostArgs>{{"https://a.example/"}}));

    // The key is the whole triple: the same method with another signature is another call.
    EXPECT_EQ(bridge().callInt(host::kPlatformUtilsClass, "getAppVersionCode", "()J"), 0);
    EXPECT_FALSE(bridge().hasHandler(host::kPlatformUtilsClass, "getAppVersionCode", "(I)I"));

    EXPECT_TRUE(bridge().unregister(host::kGetAppVersionCode.className, host::kGetAppVersionCode.method,
                                    host::kGetAppVersionCode.signature));
    // The result tells whether something was removed, so the second attempt gives false.
    EXPECT_FALSE(bridge().unregister(host::kGetAppVersionCode.className, host::kGetAppVersionCode.method,
                                     host::kGetAppVersionCode.signature));
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), -1);
    bridge().clear();
    EXPECT_EQ(bridge().call(host::kGetAppVersion), "");
}

TEST_F(HostBridgeTest, MalformedCallsAndAnswersFallBackWithoutCrashing) {
    int calls = 0;
    // Builds a handler that gives a fixed answer and counts its runs. The count separates a call
    // refused beforehand from one whose handler ran but whose answer was dropped.
    auto counting = [&](HostResult answer) {
        return [&calls, answer](const HostArgs&) {
            ++calls;
            return answer;
        };
    };
    bridge().registerHandler(host::kGetNetworkState, counting(std::string("wifi")));  // wrong kind
    bridge().registerHandler(host::kGetDeviceInfo, [](const HostArgs&) -> HostResult {
        throw std::runtime_error("host went away");
    });
    bridge().registerHandler(host::kOpenURL, counting({}));
    // This signature breaks off before the semicolon and the closing parenthesis, so the call
    // cannot be matched against it.
    bridge().registerHandler("C", "broken", "(Ljava/lang/String", counting(1));

    EXPECT_EQ(bridge().call(host::kGetNetworkState), 0);
    EXPECT_EQ(bridge().call(host::kGetDeviceInfo), "");
    // The network handler ran and its string was dropped in favour of the int default. The device
    // handler threw before giving an answer and is not a counting one, so the total is 1.
    EXPECT_EQ(calls, 1);
    // The arguments must match the signature, and the call kind its return type; the handler is not run.
    bridge().call(host::kOpenURL);
    bridge().call(host::kOpenURL, {"a", "b"});
    EXPECT_EQ(bridge().callString(host::kOpenURL.className, host::kOpenURL.method, host::kOpenURL.signature,
                                  {"x"}, "fallback"),
              "fallback");
    // The result is the caller's fallback 5, not the handler's 1.
    EXPECT_EQ(bridge().callInt("C", "broken", "(Ljava/lang/String", {"x"}, 5), 5);
    EXPECT_EQ(calls, 1);
    // The four are the network state, the device information, openURL and "broken". openURL failed
    // three times in different ways but takes one line.
    EXPECT_EQ(mLog.size(), 4u);  // one line per distinct call
}

TEST_F(HostBridgeTest, HandlersMayCallTheBridge) {
    bridge().registerHandler(host::kGetAppVersionCode, [](const HostArgs&) -> HostResult { return 7; });
    // The inner call starts while the outer one is still running. A bridge that held a
    // non-recursive lock during the handler would hang here.
    bridge().registerHandler(host::kGetAppVersion, [](const HostArgs&) -> HostResult {
        return "build " + std::to_string(HostBridge::getInstance().call(host::kGetAppVersionCode));
    });
    EXPECT_EQ(bridge().call(host::kGetAppVersion), "build 7");
}

}  // namespace
