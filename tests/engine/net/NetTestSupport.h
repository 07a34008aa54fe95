#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace nettest {

// Stands in for the director's frame loop: runs what the HTTP worker posted until `done` holds or the
// deadline passes. Returns whether `done` held.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        engine::MainThreadQueue::getInstance().runPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs posted work for a while without a condition, for "nothing more arrives" checks.
inline void pumpFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}

// A fresh directory under the test's writable folder (FENWARO_WRITABLE_DIR, else the system's temp
// folder), removed with the object.
class TempDir {
public:
    TempDir() {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (const char* dir = std::getenv("FENWARO_WRITABLE_DIR"); dir && *dir) {
            base = dir;
            std::error_code ec;
            std::filesystem::create_directories(base, ec);
        }
        std::string pattern = (base / "fwnet-XXXXXX").string();
        if (::mkdtemp(pattern.data())) mPath = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

}  // namespace nettest
