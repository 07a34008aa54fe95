/*
 * Counts live engine objects and defers releases. autorelease() lists an object in pending(), and
 * drain() later drops one reference for each entry.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <vector>

#include "engine/base/ProcessState.h"

namespace engine {

namespace {
std::atomic<long> gLiveObjects{0};
std::vector<Ref*>& pending() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

Ref::Ref() {
    // Relaxed order is enough, as the counter guards no other data.
    gLiveObjects.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    gLiveObjects.fetch_sub(1, std::memory_order_relaxed);
}

Ref* Ref::autorelease() {
    // The count does not change here; the pool takes over one reference, so each call must be
    // matched by a reference the caller gives up.
    AutoreleasePool::getInstance().add(this);
    return this;
}

long Ref::liveObjectCount() {
    return gLiveObjects.load(std::memory_order_relaxed);
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

namespace {
void drainPool() {
    AutoreleasePool::getInstance().drain();
}
ResetOnTestStart gReset{"AutoreleasePool", &drainPool};
}  // namespace

void AutoreleasePool::add(Ref* object) {
    pending().push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others; keep going until empty.
    while (!pending().empty()) {
        std::vector<Ref*> batch;
        // Swapping first lets a destructor append to pending() without invalidating the loop over
        // this batch.
        batch.swap(pending());
        for (Ref* object : batch)
            object->release();
    }
}

std::size_t AutoreleasePool::size() const {
    // Counts entries, so an object autoreleased twice counts twice.
    return pending().size();
}

}  // namespace engine
