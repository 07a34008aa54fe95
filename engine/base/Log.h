#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Process-wide log. Never pass secrets (session ids, codes, keys) to it.
void log(LogLevel level, std::string_view message);
// Logs once per distinct key for the life of the process (missing files, unknown frames).
void logOnce(LogLevel level, const std::string& key, std::string_view message);

// Tests capture log lines; null restores the default sink (stderr).
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);
void setMinimumLogLevel(LogLevel level);

}  // namespace engine

#define FW_LOGD(msg) ::engine::log(::engine::LogLevel::Debug, (msg))
#define FW_LOGI(msg) ::engine::log(::engine::LogLevel::Info, (msg))
#define FW_LOGW(msg) ::engine::log(::engine::LogLevel::Warning, (msg))
#define FW_LOGE(msg) ::engine::log(::engine::LogLevel::Error, (msg))
