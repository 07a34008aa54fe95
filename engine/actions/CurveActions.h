#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

// Moves by `delta` while hopping `jumps` times of `height` points. Applied as deltas, like MoveBy, so
// it adds up with moves running beside it; the node ends at start + delta.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(double duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), mDelta(delta), mHeight(height), mJumps(jumps < 1 ? 1 : jumps) {}
    Vec2 mDelta;
    float mHeight;
    int mJumps;
    Vec2 mStart;
    Vec2 mPrevious;
};

// JumpBy to a place: the delta is taken when it starts.
class JumpTo final : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    JumpTo(double duration, const Vec2& position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), mEnd(position) {}
    Vec2 mEnd;
};

// A cubic Bezier move from where the node stands, through two control points, to an end point, all
// in the parent's space.
class BezierTo final : public ActionInterval {
public:
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    static Vec2 pointAt(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float t);

private:
    BezierTo(double duration, const Vec2& c1, const Vec2& c2, const Vec2& end)
        : ActionInterval(duration), mC1(c1), mC2(c2), mEnd(end) {}
    Vec2 mC1, mC2, mEnd, mStart;
};

// Shows sprite frames one after another, `delay` seconds each, on a sprite; the last frame stays.
class Animate final : public ActionInterval {
public:
    static Animate* create(const std::vector<SpriteFrame*>& frames, float delay);
    void update(float t) override;
    std::size_t getFrameCount() const { return mFrames.size(); }

private:
    Animate(std::vector<RefPtr<SpriteFrame>> frames, double duration)
        : ActionInterval(duration), mFrames(std::move(frames)) {}
    std::vector<RefPtr<SpriteFrame>> mFrames;
    std::size_t mShown = static_cast<std::size_t>(-1);
};

}  // namespace engine
