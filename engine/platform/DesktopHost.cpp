/*
 * Answers the game's HostBridge calls on a desktop system. installDesktopHost() registers handlers
 * that report version, system and network values, make UUIDs, open web addresses in an external
 * program and note indicator and review requests. Version and network values come from an
 * environment variable if usable, else from the settings store with a built-in default. What the
 * game asked for is kept in one mutex-guarded record, which the handlers change through record()
 * and other code reads through the functions at the end.
 */
#include "engine/platform/DesktopHost.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Random.h"
#include "engine/platform/HostBridge.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

namespace {

// Guards gRecord, so handlers and readers may be on different threads.
std::mutex gRecordMutex;
DesktopHostRecord gRecord;

// Gives no value for a variable that is unset, empty, out of int range or not wholly a number, so
// callers fall back to their settings. "12" gives 12; "12a" parses as 12 but stops before the end
// and is ignored, with one warning per variable.
std::optional<int> envInt(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return std::nullopt;
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end) {
        logOnce(LogLevel::Warning, std::string("desktop-env:") + name,
                std::string("DesktopHost: ignoring ") + name + ", which is not an integer");
        return std::nullopt;
    }
    return value;
}

// Looked up at each call, so a changed variable or setting shows in the next answer.
std::string appVersionName() {
    if (const char* v = std::getenv("FENWARO_APP_VERSION"); v != nullptr && *v != '\0') return v;
    return SettingsStore::getInstance().getString(kDesktopAppVersionNameKey, kDesktopAppVersionName);
}

int appVersionCode() {
    if (auto v = envInt("FENWARO_APP_VERSION_CODE")) return *v;
    return SettingsStore::getInstance().getInt(kDesktopAppVersionCodeKey, kDesktopAppVersionCode);
}

int networkState() {
    if (auto v = envInt("FENWARO_NETWORK_STATE")) return *v;
    return SettingsStore::getInstance().getInt(kDesktopNetworkStateKey, kDesktopNetworkState);
}

// Never fails: without uname() the name is "Unknown" and the other two fields are empty, which the
// callers below test for.
utsname systemName() {
    utsname u{};
    if (::uname(&u) != 0) {
        std::strcpy(u.sysname, "Unknown");
        u.release[0] = u.machine[0] = '\0';
    }
    return u;
}

std::string osVersion() {
    const utsname u = systemName();
    std::string text = u.sysname;
    if (u.release[0] != '\0') text += std::string(" ") + u.release;
    return text;
}

std::string deviceInfo() {
    const utsname u = systemName();
    return std::string("Desktop ") + (u.machine[0] != '\0' ? u.machine : "unknown") + " (" + u.sysname + ")";
}

// Runs `change` with the lock held. The mutex is not recursive, so `change` must not call record()
// or one of the reading functions.
void record(const std::function<void(DesktopHostRecord&)>& change) {
    std::lock_guard lock(gRecordMutex);
    change(gRecord);
}

}  // namespace

// Fills 16 random bytes, then overwrites six bits with fixed marks, leaving 122 random ones.
std::string generateUuidV4() {
    std::uint8_t b[16];
    secureRandomBytes(b, sizeof b);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits: 32 digits and 4
        // hyphens, the 36 reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0x0F];
    }
    return out;
}

bool isOpenableUrl(std::string_view url) {
    // Only the address is folded to lower case, so `prefix` must be given in lower case.
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    std::size_t hostStart = 0;
    if (startsWithNoCase("https://")) {
        hostStart = 8;
    } else if (startsWithNoCase("http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() > 8192 || hostStart >= url.size() || url[hostStart] == '/') return false;
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; the
        // cast lets UTF-8 text through while spaces and control characters are refused.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

// Returns true once the program has been started, without waiting for it to end. The double fork
// detaches the program, and a pipe carries back the errno if exec fails.
bool openUrlWithProgram(const std::string& url, const std::string& opener) {
    if (!isOpenableUrl(url) || opener.empty()) return false;
    // Everything the children need is prepared before fork: after it only async-signal-safe calls.
    const char* argv[] = {opener.c_str(), url.c_str(), nullptr};
    // Close-on-exec is what signals success: a working exec closes the last write end and the
    // parent reads end of file.
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) return false;

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child exits at once, so the browser is adopted by init and never a zombie.
        ::close(status[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execvp(argv[0], const_cast<char* const*>(argv));
            // Saved at once, before another call can change errno.
            const int error = errno;
            [[maybe_unused]] const ssize_t n = ::write(status[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(status[1]);
    // Waits for the intermediate child alone, which exits right after its fork. The loop retries
    // when a signal interrupts the wait.
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; an errno arrives when it failed.
    int execError = 0;
    ssize_t n;
    // Blocks until the exec succeeds or fails. The parent has closed its own write end by now;
    // otherwise end of file would never come.
    do {
        n = ::read(status[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    ::close(status[0]);
    // Exit code 1 means the second fork failed. Nothing was written then, so the empty pipe alone
    // would look like success.
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0) return false;
    if (n == static_cast<ssize_t>(sizeof execError)) {
        log(LogLevel::Warning, "DesktopHost: cannot start " + opener + ": " + std::strerror(execError));
        return false;
    }
    return true;
}

// The opener is chosen once, here: the option, then the environment variable, then xdg-open. Its
// handler keeps a copy because it outlives this call.
void installDesktopHost(const DesktopHostOptions& options) {
    std::string opener = options.urlOpener;
    if (opener.empty()) {
        const char* env = std::getenv("FENWARO_URL_OPENER");
        opener = env != nullptr && *env != '\0' ? env : "xdg-open";
    }

    HostBridge& bridge = HostBridge::getInstance();
    bridge.registerHandler(host::kGetAppVersion,
                           [](const HostArgs&) -> HostResult { return appVersionName(); });
    bridge.registerHandler(host::kGetAppVersionCode,
                           [](const HostArgs&) -> HostResult { return appVersionCode(); });
    bridge.registerHandler(host::kGetOSVersion, [](const HostArgs&) -> HostResult { return osVersion(); });
    bridge.registerHandler(host::kGetDeviceInfo, [](const HostArgs&) -> HostResult { return deviceInfo(); });
    bridge.registerHandler(host::kGetNetworkState,
                           [](const HostArgs&) -> HostResult { return networkState(); });
    bridge.registerHandler(host::kGenerateUUID,
                           [](const HostArgs&) -> HostResult { return generateUuidV4(); });
    bridge.registerHandler(host::kOpenURL, [opener](const HostArgs& args) -> HostResult {
        const std::string& url = args.at(0);
        // The address is not logged: store and contact pages may carry the player's identifiers.
        if (!isOpenableUrl(url)) {
            log(LogLevel::Warning, "DesktopHost: refused to open an address that is not http or https");
            record([](DesktopHostRecord& r) { ++r.refusedUrls; });
            return {};
        }
        // Recorded before the attempt and whatever its outcome, so openedUrls lists accepted
        // addresses, not programs that started.
        record([&](DesktopHostRecord& r) { r.openedUrls.push_back(url); });
        openUrlWithProgram(url, opener);
        return {};
    });
    bridge.registerHandler(host::kShowIndicator, [](const HostArgs&) -> HostResult {
        record([](DesktopHostRecord& r) {
            // A flag, not a nesting count: after two shows, one hide turns the indicator off.
            r.indicatorVisible = true;
            ++r.indicatorShows;
        });
        return {};
    });
    bridge.registerHandler(host::kHideIndicator, [](const HostArgs&) -> HostResult {
        record([](DesktopHostRecord& r) {
            r.indicatorVisible = false;
            ++r.indicatorHides;
        });
        return {};
    });
    bridge.registerHandler(host::kShowReview, [](const HostArgs&) -> HostResult {
        // No prompt appears on the desktop; the request is just counted.
        record([](DesktopHostRecord& r) { ++r.reviewPrompts; });
        return {};
    });
}

// Returns a copy, so the caller can examine it without holding the lock.
DesktopHostRecord desktopHostRecord() {
    std::lock_guard lock(gRecordMutex);
    return gRecord;
}

// Reads the one flag under the lock and spares a caller that asks every frame from copying the
// list of addresses.
bool desktopIndicatorVisible() {
    std::lock_guard lock(gRecordMutex);
    return gRecord.indicatorVisible;
}

// Also turns the indicator off. Installed handlers stay in place and go on writing to the emptied
// record.
void resetDesktopHostRecord() {
    std::lock_guard lock(gRecordMutex);
    gRecord = {};
}

namespace {
ResetOnTestStart gReset{"DesktopHostRecord", &resetDesktopHostRecord};
}  // namespace

}  // namespace engine
