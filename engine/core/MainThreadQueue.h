#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread by the director once per frame (after input,
// before the scheduled updates). Work posted while the queue runs waits for the next frame. Work that
// throws is logged with its origin; the rest of the batch and the frame go on.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    // `origin` names the work in the log line if it throws ("HTTP completion of https://h/path").
    void post(std::function<void()> work, std::string origin = "posted work");
    // Runs what was posted before this call; returns how many ran.
    std::size_t runPending();
    std::size_t pendingCount() const;
    // Drops what was posted and has not run.
    void clear();

private:
    mutable std::mutex mMutex;
    struct Work {
        std::function<void()> run;
        std::string origin;
    };
    std::vector<Work> mPending;
};

}  // namespace engine
