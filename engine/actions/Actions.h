/*
 * Declares the actions that are put together to animate a node. Each is made by a static create
 * that returns an autoreleased object; whoever keeps one must hold a RefPtr, as the groups do.
 * Groups are actions too, so they can be nested. Playback state such as indices, counts and start
 * values lies in the object itself, so one object must not run in two places at the same time.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// Runs its actions one after another. The time left over when one ends goes to the next in the same
// step, so instant actions after a finished interval run in the frame it ends.
class Sequence final : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return mDone; }
    double advance(double dt) override;
    double getDuration() const override;

private:
    std::vector<RefPtr<Action>> mActions;
    // Index of the child under way; equal to the size of mActions once all have ended.
    std::size_t mIndex = 0;
    bool mCurrentStarted = false;
    bool mDone = false;
};

// Runs its actions side by side; ends when the longest ends.
class Spawn final : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return mDone; }
    double advance(double dt) override;
    double getDuration() const override;

private:
    std::vector<RefPtr<Action>> mActions;
    // One flag per child, sized in startWithTarget. Both advance and stop index it, so a spawn
    // must be started before either is called.
    std::vector<bool> mFinished;
    bool mDone = false;
};

// Plays one action a given number of times, at least once, by starting the same object afresh for
// each pass. Time left over from one pass goes into the next.
class Repeat final : public Action {
public:
    static Repeat* create(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return mDone; }
    double advance(double dt) override;
    // Three passes of 0.5 s make 1.5; an endless inner action keeps the result negative.
    double getDuration() const override { return mInner->getDuration() * mTimes; }

private:
    RefPtr<Action> mInner;
    unsigned mTimes = 1;
    unsigned mCount = 0;
    bool mDone = false;
};

// Plays one action over and over until it is removed. As it never finishes, a child placed after
// it in a Sequence is never reached.
class RepeatForever final : public Action {
public:
    static RepeatForever* create(Action* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    double advance(double dt) override;
    double getDuration() const override { return -1; }

private:
    RefPtr<Action> mInner;
};

// Fills time in a Sequence: the clock of ActionInterval runs while update changes nothing.
class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    using ActionInterval::ActionInterval;
};

// Calls a function once per start; an empty function is skipped.
class CallFunc final : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void execute() override;

private:
    std::function<void()> mFunction;
};

class Show final : public ActionInstant {
public:
    static Show* create();
    void execute() override;
};

class Hide final : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
};

class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void execute() override;

private:
    bool mCleanup = true;
};

class Place final : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void execute() override;

private:
    Vec2 mPosition;
};

// Relative move applied as deltas, so moves running together add up and the node ends at start + offset.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(double duration, const Vec2& delta) : ActionInterval(duration), mDelta(delta) {}
    Vec2 mDelta;
    Vec2 mStart;
    // Position set by the last update; a difference from it shows how far something else moved the
    // node.
    Vec2 mPrevious;
};

class MoveTo final : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    // The offset starts out empty since it depends on where the node is when the move starts.
    MoveTo(double duration, const Vec2& position) : MoveBy(duration, {}), mEnd(position) {}
    Vec2 mEnd;
};

// Blends to an absolute scale. Two of these on one node at once overwrite each other, as each
// writes the full value.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), mEndX(sx), mEndY(sy) {}
    float mStartX = 1, mStartY = 1, mEndX, mEndY;
};

class ScaleBy final : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(double duration, float sx, float sy) : ScaleTo(duration, sx, sy), mByX(sx), mByY(sy) {}
    // Factors as given, kept apart from mEndX and mEndY, which each start overwrites.
    float mByX, mByY;
};

class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(double duration, float degrees) : ActionInterval(duration), mEnd(degrees) {}
    float mEnd, mStart = 0, mDiff = 0;
};

// Turns by the full amount without looking for a shorter way, so 720 makes two turns.
class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(double duration, float degrees) : ActionInterval(duration), mDelta(degrees) {}
    float mDelta, mStart = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(double duration, std::uint8_t opacity) : ActionInterval(duration), mTo(opacity) {}
    std::uint8_t mFrom = 255, mTo;
};

// Fades to 255 from the current opacity, not from 0, so a node that is to appear from nothing
// needs opacity 0 beforehand.
class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    using FadeTo::FadeTo;
};

// Fades to 0 from the current opacity. It does not call setVisible; that takes a Hide afterwards.
class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    using FadeTo::FadeTo;
};

class TintTo final : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(double duration, Color3B to) : ActionInterval(duration), mTo(to) {}
    Color3B mFrom, mTo;
};

class TintBy final : public ActionInterval {
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintBy(double duration, int dr, int dg, int db) : ActionInterval(duration), mDR(dr), mDG(dg), mDB(db) {}
    // Signed, so a channel can go down as well as up.
    int mDR, mDG, mDB;
    Color3B mFrom;
};

// Runs any function of progress: custom moves (curves, counters) without a class of their own.
class ActionTween final : public ActionInterval {
public:
    // The function gets the node and the progress. The last call of a finished tween has exactly
    // 1, so the end state can be set there.
    static ActionTween* create(float duration, std::function<void(Node*, float)> update);
    void update(float t) override;

private:
    ActionTween(double duration, std::function<void(Node*, float)> f)
        : ActionInterval(duration), mFunc(std::move(f)) {}
    std::function<void(Node*, float)> mFunc;
};

}  // namespace engine
