/*
 * Drives one named sequence at a time by sampling its tracks from an elapsed clock. Starting a
 * sequence applies the values at time 0 and schedules a timer on the root, which feeds frame times
 * to step(); that sets the track values, fires the callback keys reached and, at the end, stops
 * and tells the delegate. The run id ties these together: it changes on each start and on each
 * stop of a running sequence, so a step or an old timer can tell that its run has been superseded.
 * Keyframes and callbacks must be sorted by time.
 */
#include "engine/layout/AnimationManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine::layout {

namespace {

constexpr double kTimeEpsilon = 1e-6;
const char* const kTimerKey = "engine.layout.animation";

float lerp(float a, float b, float p) {
    return a + (b - a) * p;
}

// Clamping comes before the cast, so a value outside 0-255 cannot wrap around; halves round up, so
// 127.5 becomes 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

float KeyEase::apply(float t) const {
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Instant:
            // Progress 0 holds the earlier key's value until the next key is reached, which makes
            // a step instead of a blend.
            return 0;
        case Type::Curve:
            return easeProgress(kind, t, parameter);
    }
    return t;
}

AnimationManager* AnimationManager::create() {
    return autoreleased(new AnimationManager());
}

int AnimationManager::find(const std::string& name) const {
    for (std::size_t i = 0; i < mSequences.size(); ++i)
        if (mSequences[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the sequence vector, so adding another sequence may invalidate it.
AnimationSequence* AnimationManager::findSequence(const std::string& name) {
    const int i = find(name);
    return i < 0 ? nullptr : &mSequences[static_cast<std::size_t>(i)];
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const auto& s : mSequences)
        names.push_back(s.name);
    return names;
}

double AnimationManager::getSequenceDuration(const std::string& name) const {
    const int i = find(name);
    // Zero is a legal duration, so an unknown name needs a negative answer.
    return i < 0 ? -1 : mSequences[static_cast<std::size_t>(i)].duration;
}

const std::string& AnimationManager::getRunningSequenceName() const {
    static const std::string kNone;
    return mRunning < 0 ? kNone : mSequences[static_cast<std::size_t>(mRunning)].name;
}

bool AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    const int index = find(name);
    if (index < 0) {
        log(LogLevel::Error, "layout animation: no sequence named '" + name + "'");
        return false;
    }
    if (!mRoot) {
        log(LogLevel::Error, "layout animation: sequence '" + name + "' has no root node to run on");
        return false;
    }
    // A new id must be in place before the previous timer is released: that timer's destructor
    // then sees a foreign id and leaves the new mRunning alone.
    ++mRunId;
    mRunning = index;
    mElapsed = 0;
    mNextCallback = 0;
    // Only the values are applied here; callback keys at time 0 wait for the first step.
    for (const Track& track : mSequences[static_cast<std::size_t>(index)].tracks)
        apply(track, 0);
    // The timer belongs to the root: it pauses with it and is dropped when the root is cleaned up or
    // destroyed. It holds this manager; when the scheduler lets go of it, the run it was made for ends,
    // so the manager never needs to ask a root that may be gone.
    struct Timer {
        Timer(AnimationManager* m, unsigned id) : manager(m), runId(id) {}
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;
        RefPtr<AnimationManager> manager;
        unsigned runId;
        ~Timer() {
            if (manager->mRunId == runId) manager->mRunning = -1;
        }
    };
    auto timer = std::make_shared<Timer>(this, mRunId);
    mRoot->schedule([timer](float dt) { timer->manager->step(dt); }, 0, kTimerKey);
    return true;
}

void AnimationManager::stopAnimations() {
    if (mRunning < 0) return;
    // The changed id also tells a step() that is in the middle of its callbacks to give up.
    ++mRunId;
    mRunning = -1;
    if (mRoot) mRoot->unschedule(kTimerKey);
}

void AnimationManager::step(float dt) {
    if (mRunning < 0) return;
    const unsigned runId = mRunId;
    const AnimationSequence& sequence = mSequences[static_cast<std::size_t>(mRunning)];
    mElapsed += dt;
    // The last frame is pinned to the exact end: with a duration of 0.5 and frames of 0.2, the
    // third reaches 0.6 but samples at 0.5. The epsilon keeps accumulated rounding from costing an
    // extra frame.
    const bool done = mElapsed + kTimeEpsilon >= sequence.duration;
    const double time = done ? sequence.duration : mElapsed;
    for (const Track& track : sequence.tracks)
        apply(track, time);
    while (mNextCallback < sequence.callbacks.size() &&
           sequence.callbacks[mNextCallback].time <= time + kTimeEpsilon) {
        // The index moves on before the handler runs, because a handler that starts a sequence
        // resets it to 0 and a later increment would skip that sequence's first callback.
        const CallbackKey& key = sequence.callbacks[mNextCallback++];
        key.handler(mRoot);
        if (runId != mRunId) return;  // the callback started or stopped a sequence
    }
    if (!done) return;
    // Stopping comes before the notice, so the delegate finds nothing running and can start the
    // next sequence without having it stopped here. The name is copied so that it does not depend
    // on the stored sequence.
    const std::string name = sequence.name;
    stopAnimations();
    if (mDelegate) mDelegate->completedAnimationSequenceNamed(name);
}

void AnimationManager::apply(const Track& track, double time) {
    const auto& keys = track.keys;
    if (keys.empty() || !track.node) return;
    // The last key at or before `time`; before the first key its value holds.
    auto next = std::upper_bound(keys.begin(), keys.end(), time + kTimeEpsilon,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = next == keys.begin() ? keys.front() : *(next - 1);
    // Before the first key and after the last one both ends are the same key, so p stays 0 and the
    // value holds.
    const Keyframe& b = next == keys.begin() || next == keys.end() ? a : *next;
    float p = 0;
    // The earlier key's ease shapes the whole span up to the next. Keys at 0 and 2 with x 10 and
    // 30, sampled at 0.5 with a linear ease, give p 0.25 and x 15. The clamp covers a key reached
    // through the epsilon, where time is still slightly below a.time.
    if (&a != &b && b.time > a.time)
        p = a.ease.apply(static_cast<float>(std::clamp((time - a.time) / (b.time - a.time), 0.0, 1.0)));

    Node* node = track.node;
    switch (track.property) {
        case TrackProperty::Position:
            node->setPosition(lerp(a.x, b.x, p), lerp(a.y, b.y, p));
            break;
        case TrackProperty::Scale:
            node->setScale(lerp(a.x, b.x, p), lerp(a.y, b.y, p));
            break;
        case TrackProperty::Rotation:
            node->setRotation(lerp(a.x, b.x, p));
            break;
        case TrackProperty::Opacity:
            node->setOpacity(toByte(lerp(a.x, b.x, p)));
            break;
        case TrackProperty::Color:
            node->setColor({toByte(lerp(a.x, b.x, p)), toByte(lerp(a.y, b.y, p)), toByte(lerp(a.z, b.z, p))});
            break;
        case TrackProperty::Visible:
            // Flags and frame names cannot be blended, so the earlier key's value is used, and the
            // setter is called only on a change.
            if (node->isVisible() != a.flag) node->setVisible(a.flag);
            break;
        case TrackProperty::SpriteFrame:
            // The reader only puts frame tracks on sprites.
            if (auto* sprite = static_cast<Sprite*>(node); sprite->getDisplayName() != a.frame)
                sprite->setSpriteFrame(a.frame);
            break;
    }
}

}  // namespace engine::layout
