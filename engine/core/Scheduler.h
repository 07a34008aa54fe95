#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Per-frame updates (by priority, lower first, then registration order) and keyed timers, for any
// target object. A callback registered during frame N first runs in frame N+1. Registering and
// unregistering from inside a callback is safe. Callbacks of a node target run only while the node is
// running and not paused, and the node is kept alive while its callback runs.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    void scheduleUpdate(const void* target, int priority, Callback callback, Node* node = nullptr);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    // `repeat` extra runs after the first (-1: forever); `interval` 0 runs every frame.
    void schedule(const void* target, const std::string& key, Callback callback, float interval, int repeat,
                  float delay, Node* node = nullptr);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // One frame: updates, then timers.
    void update(double dt, std::uint64_t frame);
    std::uint64_t currentFrame() const { return mFrame; }
    void setCurrentFrame(std::uint64_t frame) { mFrame = frame; }

private:
    struct Entry {
        const void* target = nullptr;
        Node* node = nullptr;
        Callback callback;
        int priority = 0;
        std::string key;  // empty for updates
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        int repeatsLeft = -1;
        bool started = false;  // delay consumed
        std::uint64_t addedFrame = 0;
        bool dead = false;
    };
    bool runnable(const Entry& e) const;
    void compact(std::vector<Entry>& list);

    std::vector<Entry> mUpdates;
    std::vector<Entry> mTimers;
    std::unordered_set<const void*> mPaused;
    std::uint64_t mFrame = 0;
    int mIterating = 0;
};

}  // namespace engine
