#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace fwtest {

// Collects log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel level, std::string_view m) {
            lines.emplace_back(m);
            levels.push_back(level);
        });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Lines that hold `text`.
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }
    // True when no line holds `secret` (session ids, keys, codes).
    bool never(std::string_view secret) const { return !contains(secret); }

    std::vector<std::string> lines;
    std::vector<engine::LogLevel> levels;
};

}  // namespace fwtest
