#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Process-wide log, the one way code logs: log(LogLevel::Warning, "..."), or logOnce for what may
// repeat. Never pass secrets (session ids, codes, keys) to it.
void log(LogLevel level, std::string_view message);
// Logs once per distinct key (missing files, unknown frames); the test world forgets the keys
// between tests.
void logOnce(LogLevel level, const std::string& key, std::string_view message);

// Tests capture log lines; null restores the default sink (stderr).
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);
void setMinimumLogLevel(LogLevel level);

}  // namespace engine
