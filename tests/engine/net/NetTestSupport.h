#pragma once

#include <chrono>
#include <functional>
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

}  // namespace nettest
