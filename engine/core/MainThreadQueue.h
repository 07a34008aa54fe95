#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread by the director once per frame (after input,
// before the scheduled updates). Work posted while the queue runs waits for the next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    void post(std::function<void()> work);
    // Runs what was posted before this call; returns how many ran.
    std::size_t runPending();
    std::size_t pendingCount() const;
    // Drops what was posted and has not run.
    void clear();

private:
    mutable std::mutex mMutex;
    std::vector<std::function<void()>> mPending;
};

}  // namespace engine
