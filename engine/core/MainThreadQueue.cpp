/*
 * Carries work from any thread to the caller of runPending(). post() adds to mPending under
 * mMutex, and runPending() takes the whole list at once and runs it in the order it was posted.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/base/Guarded.h"
#include "engine/base/ProcessState.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mMutex);
    mPending.clear();
}

namespace {
// Work posted for a finished test (a late HTTP completion) must not run in the next one.
void resetQueue() {
    MainThreadQueue::getInstance().clear();
}
ResetOnTestStart gReset{"MainThreadQueue", &resetQueue};
}  // namespace

void MainThreadQueue::post(std::function<void()> work, std::string origin) {
    std::lock_guard lock(mMutex);
    mPending.push_back({std::move(work), std::move(origin)});
}

std::size_t MainThreadQueue::runPending() {
    std::vector<Work> batch;
    {
        std::lock_guard lock(mMutex);
        // Taken under the lock but run without it, so work may itself call post() without a
        // deadlock.
        batch.swap(mPending);
    }
    for (auto& work : batch)
        runGuarded(work.run, [&] { return work.origin; });
    return batch.size();
}

std::size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(mMutex);
    return mPending.size();
}

}  // namespace engine
