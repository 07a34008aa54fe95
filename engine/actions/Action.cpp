/*
 * Gives timed and instant actions their shared stepping: a start resets the state, each advance
 * moves it on, and the result tells the caller whether time is left over.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
    mTarget = target;
    if (!mOriginalTarget) mOriginalTarget = target;
    mStarted = true;
    mStopped = false;
}

void Action::stop() {
    mStopped = true;
}

ActionInterval::ActionInterval(double duration) : mDuration(std::max(0.0, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mElapsed = 0;
    mDone = false;
}

bool ActionInterval::isDone() const {
    return mDone;
}

double ActionInterval::advance(double dt) {
    if (mDone) return dt;
    mElapsed += dt;
    // The small tolerance keeps rounding from costing an extra frame. With duration 0.5, elapsed
    // 0.4 and dt 0.2 this step finishes and hands back 0.1; a zero duration finishes here, before
    // the division below.
    if (mElapsed + kTimeEpsilon >= mDuration) {
        mDone = true;
        update(1.0f);
        return std::max(0.0, mElapsed - mDuration);
    }
    update(static_cast<float>(mElapsed / mDuration));
    return -1;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mDone = false;
}

double ActionInstant::advance(double dt) {
    if (!mDone) {
        mDone = true;
        execute();
    }
    return dt;
}

}  // namespace engine
