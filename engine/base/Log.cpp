/*
 * Sends log lines to an installed sink, or to stderr when there is none. One mutex guards the
 * sink, the minimum level and the set of keys already logged. logOnce() filters by key and then
 * goes through log().
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "engine/base/ProcessState.h"

namespace engine {

namespace {
std::mutex gMutex;
LogSink gSink;
LogLevel gMinimum = LogLevel::Info;
std::set<std::string> gOnceKeys;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

// Lines that were logged once are logged again in the next test; the sink goes back to stderr.
void resetLog() {
    std::lock_guard lock(gMutex);
    gOnceKeys.clear();
    gSink = nullptr;
    gMinimum = LogLevel::Info;
}
ResetOnTestStart gReset{"Log", &resetLog};
}  // namespace

void log(LogLevel level, std::string_view message) {
    std::lock_guard lock(gMutex);
    if (gSink) {
        // The sink gets every level, as the minimum applies to stderr only. It runs with the mutex
        // held, so it must not log or change the log settings itself.
        gSink(level, message);
        return;
    }
    if (level < gMinimum) return;
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void logOnce(LogLevel level, const std::string& key, std::string_view message) {
    {
        std::lock_guard lock(gMutex);
        // The key is spent even if the level then drops the line. This lock must end before log()
        // takes the same non-recursive mutex.
        if (!gOnceKeys.insert(key).second) return;
    }
    log(level, message);
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(gMutex);
    gSink = std::move(sink);
}

void setMinimumLogLevel(LogLevel level) {
    std::lock_guard lock(gMutex);
    gMinimum = level;
}

}  // namespace engine
