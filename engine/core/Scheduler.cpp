/*
 * Calls registered functions once per frame or by timer. update() stores the frame number, walks
 * mUpdates and then mTimers by index, and asks runnable() before each entry. Callbacks may change
 * either list, so removal marks an entry dead, additions during the loops go at the end, and
 * compact() drops the dead ones afterwards. Targets serve only as keys and nodes are held only
 * while their callback runs, so a node must be unscheduled before it is freed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <string>

#include "engine/base/Guarded.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Added-up dt values can fall just short of a due time; within this margin the timer still fires
// in that frame.
constexpr double kTimeEpsilon = 1e-6;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, Node* node) {
    for (auto& e : mUpdates) {
        if (!e.dead && e.target == target) {
            e.dead = true;  // re-registering replaces the old one
        }
    }
    Entry entry;
    entry.target = target;
    entry.node = node;
    entry.callback = std::move(callback);
    entry.priority = priority;
    entry.addedFrame = mFrame;
    // Keep the list ordered by priority, stable for equal priorities.
    auto it = std::upper_bound(mUpdates.begin(), mUpdates.end(), priority,
                               [](int p, const Entry& e) { return p < e.priority; });
    if (mIterating > 0) {
        // Appending keeps indices of the running loop valid; order is fixed at the next compaction.
        mUpdates.push_back(std::move(entry));
    } else {
        mUpdates.insert(it, std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& e : mUpdates)
        if (e.target == target) e.dead = true;
}

bool Scheduler::hasUpdate(const void* target) const {
    return std::any_of(mUpdates.begin(), mUpdates.end(),
                       [&](const Entry& e) { return !e.dead && e.target == target; });
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback, float interval,
                         int repeat, float delay, Node* node) {
    for (auto& e : mTimers) {
        if (!e.dead && e.target == target && e.key == key) {
            // Same key: only the interval changes, as the timer keeps running.
            e.interval = std::max(0.0f, interval);
            // The callback is replaced as well. The elapsed time, repeats left, delay and node
            // stay, so those arguments have no effect here.
            e.callback = std::move(callback);
            return;
        }
    }
    Entry entry;
    entry.target = target;
    entry.node = node;
    entry.callback = std::move(callback);
    entry.key = key;
    entry.interval = std::max(0.0f, interval);
    entry.delay = std::max(0.0f, delay);
    entry.repeatsLeft = repeat;
    // With a delay, the first run comes when the delay ends, not one interval later: delay 2 and
    // interval 1 run at 2 and 3 seconds. Without one, the first run waits a full interval.
    entry.started = delay <= 0;
    entry.addedFrame = mFrame;
    mTimers.push_back(std::move(entry));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& e : mTimers)
        if (e.target == target && e.key == key) e.dead = true;
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(mTimers.begin(), mTimers.end(),
                       [&](const Entry& e) { return !e.dead && e.target == target && e.key == key; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    for (auto& e : mTimers)
        if (e.target == target) e.dead = true;
    // A later object at the same address must not start out paused.
    mPaused.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& e : mUpdates)
        e.dead = true;
    for (auto& e : mTimers)
        e.dead = true;
    mPaused.clear();
    // During update() the loops still index these vectors, so the entries stay until compact()
    // drops them.
    if (mIterating == 0) {
        mUpdates.clear();
        mTimers.clear();
    }
}

void Scheduler::pauseTarget(const void* target) {
    mPaused.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    mPaused.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return mPaused.count(target) != 0;
}

bool Scheduler::runnable(const Entry& e) const {
    // An entry added in frame 7 carries stamp 7, so it is skipped in frame 7 and can first run in
    // frame 8.
    if (e.dead || e.addedFrame >= mFrame) return false;
    if (mPaused.count(e.target)) return false;
    if (e.node && !e.node->isActive()) return false;
    return true;
}

namespace {
// Which callback threw: its kind and the node it belongs to, by name and tag.
std::string describe(const std::string& what, const Node* node) {
    if (!node) return what;
    return what + " of node \"" + node->getName() + "\" (tag " + std::to_string(node->getTag()) + ")";
}
}  // namespace

void Scheduler::compact(std::vector<Entry>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.dead; }), list.end());
}

void Scheduler::update(double dt, std::uint64_t frame) {
    mFrame = frame;
    ++mIterating;
    // Updates: entries appended during the loop have this frame's stamp and are skipped.
    for (std::size_t i = 0; i < mUpdates.size(); ++i) {
        if (!runnable(mUpdates[i])) continue;
        RefPtr<Node> keep(mUpdates[i].node);
        Callback cb = mUpdates[i].callback;  // the entry may move if the list grows
        runGuarded([&] { cb(static_cast<float>(dt)); },
                   [&] { return describe("scheduled update", keep.get()); });
    }
    for (std::size_t i = 0; i < mTimers.size(); ++i) {
        // Tested before elapsed grows, so a paused timer stands still and has nothing to catch up
        // on when resumed.
        if (!runnable(mTimers[i])) continue;
        RefPtr<Node> keep(mTimers[i].node);
        Entry& e = mTimers[i];
        e.elapsed += dt;
        if (!e.started) {
            if (e.elapsed + kTimeEpsilon < e.delay) continue;
            e.started = true;
            e.elapsed -= e.delay;
            if (e.elapsed < 0) e.elapsed = 0;
        } else if (e.elapsed + kTimeEpsilon < e.interval) {
            continue;
        }
        // Interval 0.5 at dt 0.2 fires on the third frame with about 0.6 and keeps about 0.1
        // towards the next run. Interval 0 passes dt and keeps nothing.
        const double fired = e.interval > 0 ? e.elapsed : dt;
        e.elapsed = e.interval > 0 ? std::max(0.0, e.elapsed - e.interval) : 0;
        // Read before the decrement: repeat 2 runs at 2, 1 and 0, three times in all, while -1
        // never reaches 0. Marking the entry dead before the call lets the last run schedule the
        // same key anew.
        const bool last = e.repeatsLeft == 0;
        if (e.repeatsLeft > 0) --e.repeatsLeft;
        if (last) e.dead = true;
        Callback cb = e.callback;
        // Entries are only appended while the loop runs, so index i still names this one afterwards.
        runGuarded([&] { cb(static_cast<float>(fired)); },
                   [&] { return describe("timer \"" + mTimers[i].key + "\"", keep.get()); });
    }
    --mIterating;
    compact(mTimers);
    compact(mUpdates);
    // Moves entries appended during the loops to their priority, behind earlier ones of equal
    // priority.
    std::stable_sort(mUpdates.begin(), mUpdates.end(),
                     [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
}

}  // namespace engine
