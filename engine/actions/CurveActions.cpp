/*
 * Interval actions that turn progress into a position or a sprite frame. The jump rereads the
 * node's position on every update and absorbs outside movement, while the Bezier move writes
 * absolute positions from the start it captured. JumpTo shares the jump's update and differs in
 * its delta, which it works out on starting.
 */
#include "engine/actions/CurveActions.h"

#include <cmath>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = mPrevious = target->getPosition();
}

void JumpBy::update(float t) {
    if (!mTarget) return;
    const Vec2 current = mTarget->getPosition();
    // Movement by others since the last update shifts the start: if x was left at 10 and is now
    // 13, the whole path moves by 3.
    mStart += current - mPrevious;
    // Progress within the current hop: 2 jumps at t 0.75 give p 0.5, where 4 * p * (1 - p) is 1
    // and the lift is the full height.
    const float p = std::fmod(t * static_cast<float>(mJumps), 1.0f);
    const float lift = t >= 1.0f ? 0.0f : mHeight * 4 * p * (1 - p);
    const Vec2 next =
        t >= 1.0f ? mStart + mDelta : Vec2(mStart.x + mDelta.x * t, mStart.y + mDelta.y * t + lift);
    mTarget->setPosition(next);
    mPrevious = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    mDelta = mEnd - target->getPosition();
}

BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    return autoreleased(new BezierTo(duration, control1, control2, end));
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
}

Vec2 BezierTo::pointAt(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float t) {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

void BezierTo::update(float t) {
    if (!mTarget) return;
    mTarget->setPosition(t >= 1.0f ? mEnd : pointAt(mStart, mC1, mC2, mEnd, t));
}

Animate* Animate::create(const std::vector<SpriteFrame*>& frames, float delay) {
    std::vector<RefPtr<SpriteFrame>> kept;
    for (SpriteFrame* f : frames) {
        // Null frames are dropped before the duration is worked out, so they take up no time.
        if (f) kept.emplace_back(f);
    }
    const double duration = static_cast<double>(delay) * static_cast<double>(kept.size());
    return autoreleased(new Animate(std::move(kept), duration));
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    if (!sprite || mFrames.empty()) return;
    const auto n = mFrames.size();
    auto index = static_cast<std::size_t>(t * static_cast<float>(n));
    // Progress 1 gives an index of n, one past the last frame.
    if (index >= n) index = n - 1;
    if (index == mShown) return;
    mShown = index;
    sprite->setSpriteFrame(mFrames[index].get());
}

}  // namespace engine
