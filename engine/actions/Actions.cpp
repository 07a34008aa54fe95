/*
 * Implements the ready-made actions: groups that run other actions, instants that do one thing,
 * and intervals that mostly blend a node's property towards an end value. Intervals get their
 * progress from ActionInterval::advance and apply it in update; start values are read in
 * startWithTarget, not at creation, so they reflect the node when its turn comes. Groups drive
 * their children with startWithTarget, advance and stop, in that order, and pass on the time a
 * finished child leaves. After each child step they check mStopped, because the child may have had
 * the group removed.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Null entries are dropped, so a caller can leave out an optional step by passing null.
std::vector<RefPtr<Action>> collect(const std::vector<Action*>& actions) {
    std::vector<RefPtr<Action>> out;
    for (Action* a : actions)
        if (a) out.emplace_back(a);
    return out;
}

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    // Rising and falling values work alike: 200 to 100 at 0.25 gives 175. Halves round away from
    // zero, so 0 to 255 at 0.5 gives 127.5 and then 128.
    const float v = float(from) + (float(to) - float(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* s = new Sequence();
    s->mActions = collect(actions);
    return autoreleased(s);
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mIndex = 0;
    mCurrentStarted = false;
    mDone = false;
}

void Sequence::stop() {
    // Only the child under way needs stopping: earlier ones were stopped when they ended and later
    // ones have not started. At the normal end mIndex is past the last child, so none is stopped
    // twice.
    if (mIndex < mActions.size() && mCurrentStarted && !mDone) mActions[mIndex]->stop();
    Action::stop();
}

double Sequence::advance(double dt) {
    double remaining = dt;
    while (mIndex < mActions.size()) {
        RefPtr<Action> current = mActions[mIndex];
        if (!mCurrentStarted) {
            current->startWithTarget(mTarget);
            mCurrentStarted = true;
        }
        // With a 0.25 s delay before a CallFunc and dt 0.3, the delay leaves 0.05 and the call is
        // made in the same step.
        const double left = current->advance(remaining);
        if (mStopped) return -1;  // removed from inside its own step
        if (left < 0) return -1;
        current->stop();
        ++mIndex;
        mCurrentStarted = false;
        remaining = left;
    }
    // An empty sequence comes straight here and gives back all of dt.
    mDone = true;
    return remaining;
}

// An endless child reports a negative length and counts as 0 here, so a 2 s delay followed by a
// RepeatForever reports 2.
double Sequence::getDuration() const {
    double total = 0;
    for (const auto& a : mActions)
        total += std::max(0.0, a->getDuration());
    return total;
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    auto* s = new Spawn();
    s->mActions = collect(actions);
    return autoreleased(s);
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mFinished.assign(mActions.size(), false);
    mDone = false;
    for (auto& a : mActions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < mActions.size(); ++i)
        if (!mFinished[i]) mActions[i]->stop();
    Action::stop();
}

double Spawn::advance(double dt) {
    bool all = true;
    double leftover = dt;
    for (std::size_t i = 0; i < mActions.size(); ++i) {
        if (mFinished[i]) continue;
        RefPtr<Action> a = mActions[i];
        const double left = a->advance(dt);
        if (mStopped) return -1;
        if (left < 0) {
            all = false;
        } else {
            mFinished[i] = true;
            a->stop();
            // The smallest remainder belongs to the child that ran longest: remainders of 0.3 and
            // 0.1 in one step give 0.1. Children that ended in earlier steps do not count.
            leftover = std::min(leftover, left);
        }
    }
    if (!all) return -1;
    mDone = true;
    return leftover;
}

double Spawn::getDuration() const {
    double longest = 0;
    for (const auto& a : mActions)
        longest = std::max(longest, a->getDuration());
    return longest;
}

// --- Repeat ---

Repeat* Repeat::create(Action* action, unsigned times) {
    auto* r = new Repeat();
    r->mInner = action;
    // A count of 0 becomes 1, since advance tests the count only after a pass.
    r->mTimes = std::max(1u, times);
    return autoreleased(r);
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mCount = 0;
    mDone = false;
    mInner->startWithTarget(target);
}

void Repeat::stop() {
    if (!mDone) mInner->stop();
    Action::stop();
}

double Repeat::advance(double dt) {
    double remaining = dt;
    for (;;) {
        // Several passes can fit in one step: an inner length of 0.5 and dt 1.2 give two full
        // passes and 0.2 of a third, if mTimes allows it.
        const double left = mInner->advance(remaining);
        if (mStopped) return -1;
        if (left < 0) return -1;
        mInner->stop();
        if (++mCount >= mTimes) {
            mDone = true;
            return left;
        }
        // A fresh start clears the inner action's stopped and done state and takes new start
        // values, so a repeated MoveBy goes on from where it ended.
        mInner->startWithTarget(mTarget);
        remaining = left;
    }
}

RepeatForever* RepeatForever::create(Action* action) {
    auto* r = new RepeatForever();
    r->mInner = action;
    return autoreleased(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::stop() {
    mInner->stop();
    Action::stop();
}

double RepeatForever::advance(double dt) {
    double remaining = dt;
    // A zero-length inner action restarts at most once a step, so it cannot spin.
    for (int restarts = 0; restarts < 1000; ++restarts) {
        const double left = mInner->advance(remaining);
        if (mStopped || left < 0) return -1;
        mInner->stop();
        mInner->startWithTarget(mTarget);
        // The inner action is already restarted at this point, so the next step can simply advance
        // it.
        if (mInner->getDuration() <= 0 || left <= 0) return -1;
        remaining = left;
    }
    return -1;
}

// --- instants ---

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* c = new CallFunc();
    c->mFunction = std::move(function);
    return autoreleased(c);
}

void CallFunc::execute() {
    if (mFunction) {
        auto f = mFunction;  // the call may destroy this action's owner
        f();
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::execute() {
    if (mTarget) mTarget->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::execute() {
    if (mTarget) mTarget->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* r = new RemoveSelf();
    r->mCleanup = cleanup;
    return autoreleased(r);
}
// The removal can stop the node's actions, the group around this one included, while that group is
// still in its step. This is a case the mStopped checks in the groups are there for.
void RemoveSelf::execute() {
    if (mTarget) mTarget->removeFromParentAndCleanup(mCleanup);
}

Place* Place::create(const Vec2& position) {
    auto* p = new Place();
    p->mPosition = position;
    return autoreleased(p);
}
void Place::execute() {
    if (mTarget) mTarget->setPosition(mPosition);
}

// --- moves ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = mPrevious = target->getPosition();
}

void MoveBy::update(float t) {
    if (!mTarget) return;
    const Vec2 current = mTarget->getPosition();
    // Whatever moved the node since the last update is added to the start. With a delta of 10,
    // update sets 5 at half way; if another action then adds 3, the start becomes 3 and the end
    // 13.
    mStart += current - mPrevious;
    const Vec2 next = t >= 1.0f ? mStart + mDelta : mStart + mDelta * t;
    mTarget->setPosition(next);
    mPrevious = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The offset is known only now: from x 10 to 30 it is 20. MoveBy does the rest, so other moves
    // during the action still shift the end point.
    mDelta = mEnd - target->getPosition();
}

// --- scale, rotate ---

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (mTarget) mTarget->setScale(mStartX + (mEndX - mStartX) * t, mStartY + (mEndY - mStartY) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleBy(duration, sx, sy));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Computed from the kept factors at each start, so repeating a factor of 2 takes the scale
    // from 1 to 2 and then to 4.
    mEndX = mStartX * mByX;
    mEndY = mStartY * mByY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped first, so 710 counts as 350. Towards 10 the difference is then -340,
    // which becomes 20, and the node ends at 370, the same direction as 10.
    mStart = std::fmod(target->getRotation(), 360.0f);
    mDiff = mEnd - mStart;
    // The short way round.
    if (mDiff > 180) mDiff -= 360;
    if (mDiff < -180) mDiff += 360;
}

void RotateTo::update(float t) {
    if (mTarget) mTarget->setRotation(mStart + mDiff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
}

void RotateBy::update(float t) {
    if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

// --- opacity, colour ---

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getOpacity();
}

void FadeTo::update(float t) {
    if (mTarget) mTarget->setOpacity(lerpByte(mFrom, mTo, t));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration, 255));
}
FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration, 0));
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return autoreleased(new TintTo(duration, Color3B{r, g, b}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getColor();
}

void TintTo::update(float t) {
    if (mTarget)
        mTarget->setColor(
            {lerpByte(mFrom.r, mTo.r, t), lerpByte(mFrom.g, mTo.g, t), lerpByte(mFrom.b, mTo.b, t)});
}

TintBy* TintBy::create(float duration, int dr, int dg, int db) {
    return autoreleased(new TintBy(duration, dr, dg, db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getColor();
}

void TintBy::update(float t) {
    if (!mTarget) return;
    auto channel = [t](std::uint8_t from, int delta) {
        // The sum is clamped, not wrapped: 200 plus 100 gives 255. A later change of -100 then
        // ends at 155, not at 200.
        return static_cast<std::uint8_t>(std::clamp<long>(std::lround(from + delta * t), 0, 255));
    };
    mTarget->setColor({channel(mFrom.r, mDR), channel(mFrom.g, mDG), channel(mFrom.b, mDB)});
}

ActionTween* ActionTween::create(float duration, std::function<void(Node*, float)> update) {
    return autoreleased(new ActionTween(duration, std::move(update)));
}

void ActionTween::update(float t) {
    if (mTarget && mFunc) mFunc(mTarget, t);
}

}  // namespace engine
