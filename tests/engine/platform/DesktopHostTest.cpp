/*
 * Checks the desktop answers by calling through the host bridge and looking at the returned value,
 * at the record that desktopHostRecord() gives and at what an opener script wrote to disk. The
 * fixture prepares the surroundings in a fixed order: a fresh writable directory, three override
 * variables removed from the environment, the script written and made executable, and then the
 * handlers installed with that script as opener. An opened address travels from the bridge to a
 * separate process and comes back as a file, so the test that expects one polls for it.
 */
#include "engine/platform/DesktopHost.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::HostBridge;
namespace host = engine::host;

// xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx, lower-case hexadecimal, y one of 8, 9, a, b.
bool isVersion4Uuid(const std::string& text) {
    // The length check has to come first, because positions 14 and 19 are read below without a
    // further check.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Both mistakes make the two sides differ: a dash in the wrong place, and another
        // character at 8, 13, 18 or 23.
        if (dash != (c == '-')) return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

// A file that cannot be opened gives an empty string, because the first iterator then already
// equals the end iterator.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary writable directory and settings, a fresh bridge with the desktop answers, and an opener
// script that records its arguments instead of starting a browser.
class DesktopHostTest : public testing::Test {
protected:
    DesktopHostTest() {
        engine::Files::getInstance().setWritablePath(mDir + "wd");
        for (const char* name :
             {"FENWARO_APP_VERSION", "FENWARO_APP_VERSION_CODE", "FENWARO_NETWORK_STATE"}) {
            // Variables set in the developer's shell would otherwise decide the results. Those
            // found here are put back by the destructor; one that was absent is not removed again,
            // so a test that sets it has to unset it itself.
            if (const char* v = std::getenv(name)) mSavedEnv.emplace_back(name, v);
            ::unsetenv(name);
        }
        mOpener = mDir + "opener.sh";
        // The script prints the argument count and then each argument, with a bar after each, so a
        // single argument u gives "1|u|". It writes to opened.tmp and renames it afterwards, so
        // that a test seeing "opened" finds it complete. The temporary stream is closed at the end
        // of this statement, before the script can be run.
        std::ofstream(mOpener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << mDir
                               << "opened.tmp\"\nmv \"" << mDir << "opened.tmp\" \"" << mDir << "opened\"\n";
        ::chmod(mOpener.c_str(), 0700);
        engine::installDesktopHost({mOpener});
    }
    ~DesktopHostTest() override {
        for (const auto& [name, value] : mSavedEnv)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    // What the opener script received, once it has run.
    std::optional<std::string> waitForOpened() const {
        // The script runs in its own process, so its result is awaited with a limit. A script that
        // was not started gives nullopt after ten seconds instead of a hanging test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(mDir + "opened")) return readFile(mDir + "opened");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    static HostBridge& bridge() { return HostBridge::getInstance(); }
    // mDir is initialised from mTemp, so mTemp must stay declared before it. Paths are made by
    // plain appending, which puts them inside the directory only if path() ends with a slash.
    fwtest::TempDir mTemp{"fw-desktop"};
    std::string mDir = mTemp.path();
    std::string mOpener;
    std::vector<std::pair<std::string, std::string>> mSavedEnv;
};

TEST_F(DesktopHostTest, UuidsAreRandomVersion4InLowerCase) {
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const std::string uuid = bridge().call(host::kGenerateUUID);
        ASSERT_TRUE(isVersion4Uuid(uuid)) << uuid;
        // A repeated identifier would not enlarge the set, so 500 entries at the end mean 500
        // different values.
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST_F(DesktopHostTest, VersionComesFromTheEnvironmentThenSettingsThenTheBuild) {
    // The sources are added from weakest to strongest, so each step shows the new one winning
    // while the earlier ones are still in place.
    EXPECT_EQ(bridge().call(host::kGetAppVersion), engine::kDesktopAppVersionName);
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), engine::kDesktopAppVersionCode);

    auto& settings = engine::SettingsStore::getInstance();
    settings.setString(engine::kDesktopAppVersionNameKey, "3.4.5");
    settings.setInt(engine::kDesktopAppVersionCodeKey, 345);
    EXPECT_EQ(bridge().call(host::kGetAppVersion), "3.4.5");
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), 345);

    ::setenv("FENWARO_APP_VERSION", "9.9", 1);
    ::setenv("FENWARO_APP_VERSION_CODE", "99", 1);
    EXPECT_EQ(bridge().call(host::kGetAppVersion), "9.9");
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), 99);
    ::setenv("FENWARO_APP_VERSION_CODE", "99x", 1);  // not a number: ignored
    // The bad value falls back one step, to the stored 345, and not to the number 99 at its start
    // or to the built-in code.
    EXPECT_EQ(bridge().call(host::kGetAppVersionCode), 345);
    ::unsetenv("FENWARO_APP_VERSION");
    ::unsetenv("FENWARO_APP_VERSION_CODE");
}

TEST_F(DesktopHostTest, NetworkIsConnectedUnlessSwitchedOff) {
    EXPECT_NE(bridge().call(host::kGetNetworkState), 0);
    engine::SettingsStore::getInstance().setInt(engine::kDesktopNetworkStateKey, 0);
    EXPECT_EQ(bridge().call(host::kGetNetworkState), 0);
    ::setenv("FENWARO_NETWORK_STATE", "3", 1);
    // The stored 0 is still there, so the answer 3 shows that the environment wins over the
    // settings here too.
    EXPECT_EQ(bridge().call(host::kGetNetworkState), 3);
    ::unsetenv("FENWARO_NETWORK_STATE");
}

TEST_F(DesktopHostTest, SystemAndDeviceDescriptionsComeFromUname) {
    utsname u{};
    ASSERT_EQ(::uname(&u), 0);
    EXPECT_EQ(bridge().call(host::kGetOSVersion), std::string(u.sysname) + " " + u.release);
    const std::string device = bridge().call(host::kGetDeviceInfo);
    EXPECT_NE(device.find(u.machine), std::string::npos) << device;
    // The host name would reach the game server in every request.
    if (std::string(u.nodename).size() > 3) {
        // A host name of three characters or fewer could occur in the description by chance, so it
        // is not checked.
        EXPECT_EQ(device.find(u.nodename), std::string::npos) << device;
    }
}

TEST_F(DesktopHostTest, OnlyHttpAndHttpsAddressesAreOpenable) {
    // The scheme is compared without regard to case, and something must stand between the two
    // slashes and the path. Blanks and line breaks are refused, and so is a text with a leading
    // dash, which a program could take for an option.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/page?a=1&b=2", true},
        {"HTTP://EXAMPLE.COM", true},
        {"http://127.0.0.1:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"-new-window http://x", false},
        {"http:/x", false},
        {"https://", false},
        {"http:///path", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"", false},
    };
    for (const auto& [url, openable] : cases)
        EXPECT_EQ(engine::isOpenableUrl(url), openable) << url;
}

TEST_F(DesktopHostTest, OpenUrlHandsTheAddressVerbatimToTheOpenerWithoutAShell) {
    // The address is full of characters that a shell would act on. If one parsed it, the part
    // after the semicolon would create the file "pwned" and the script would not receive the text
    // unchanged as one argument.
    const std::string url = "https://example.com/a;touch${IFS}" + mDir + "pwned?q=$(id)&r=`id`|x'\"";
    bridge().call(host::kOpenURL, {url});
    const auto opened = waitForOpened();
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(mDir + "pwned"));
    EXPECT_EQ(engine::desktopHostRecord().openedUrls, std::vector<std::string>{url});
}

TEST_F(DesktopHostTest, RefusedAddressesNeverReachTheOpener) {
    fwtest::LogCapture log;
    bridge().call(host::kOpenURL, {"file:///etc/passwd"});
    bridge().call(host::kOpenURL, {"javascript:secret-token"});
    // There is no event to wait for when nothing should happen, so the script gets a moment in
    // which it could have run. The counters below do not depend on this delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(mDir + "opened"));
    const auto record = engine::desktopHostRecord();
    EXPECT_EQ(record.refusedUrls, 2);
    EXPECT_TRUE(record.openedUrls.empty());
    // The refusal may be logged, but not with the contents of the address.
    EXPECT_TRUE(log.never("secret-token"));
    // The address is acceptable here, so the false result comes from the program that does not
    // exist.
    EXPECT_FALSE(engine::openUrlWithProgram("https://example.com/", mDir + "no-such-program"));
}

TEST_F(DesktopHostTest, IndicatorAndReviewPromptAreRecorded) {
    bridge().call(host::kShowIndicator);
    EXPECT_TRUE(engine::desktopHostRecord().indicatorVisible);
    bridge().call(host::kHideIndicator);
    bridge().call(host::kShowIndicator);
    bridge().call(host::kHideIndicator);
    bridge().call(host::kShowReview);
    const auto record = engine::desktopHostRecord();
    EXPECT_FALSE(record.indicatorVisible);
    // The counters add up over show, hide, show, hide, while indicatorVisible holds just the
    // latest state. Exact totals need a record that starts at zero for this test.
    EXPECT_EQ(record.indicatorShows, 2);
    EXPECT_EQ(record.indicatorHides, 2);
    EXPECT_EQ(record.reviewPrompts, 1);
}

}  // namespace
