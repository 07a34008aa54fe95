/*
 * Moves a container node inside a fixed-size window, by finger, by a glide after a throw or by a
 * timed animation. The offset is the container's position, and applyOffset() is where scrolling
 * changes and reports it. Touches update the offset and a smoothed velocity; on release the view
 * either glides or eases back inside its edges. mMode tells step() which motion to carry out, and
 * both motions share one schedule key, so mode and schedule have to change together. visit() clips
 * to the window and leaves out children far outside it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <vector>

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/DrawClip.h"

namespace engine {

namespace {

const char* const kStepKey = "fw_scroll_step";
// Gliding keeps this share of its speed per 1/60 s; past an edge much less.
constexpr float kFriction = 0.95f;
constexpr float kEdgeFriction = 0.5f;
constexpr float kStopSpeed = 5.0f;     // points per second
constexpr double kStillTime = 0.1;     // a finger held longer than this before lifting throws nothing
constexpr float kElasticShare = 0.5f;  // finger travel applied past an edge
// Summed frame times can fall just short of the duration; without this slack the animation would
// run one more frame.
constexpr double kTimeEpsilon = 1e-6;

struct Range {
    float lo, hi;
};

}  // namespace

ScrollView* ScrollView::create() {
    return create({200, 200});
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createWithInit<ScrollView>([&](ScrollView& v) { return v.initWithViewSize(viewSize, container); });
}

bool ScrollView::init() {
    return initWithViewSize({200, 200});
}

// Without a container an empty one of the view's size is made, so the methods that use mContainer
// unchecked have one once this succeeds.
bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    mListener = EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    mListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    mListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    mListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    return true;
}

void ScrollView::onEnter() {
    Layer::onEnter();
    // A view can enter a scene more than once; the check keeps the listener from being added
    // twice.
    if (!mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(),
                                                                                              this);
}

void ScrollView::setViewSize(const Size& size) {
    mViewSize = {std::max(0.0f, size.width), std::max(0.0f, size.height)};
    // The qualified call goes straight to Node, past any override. The container keeps its offset,
    // even if the new size puts it out of range.
    Node::setContentSize(mViewSize);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == mContainer.get()) return;
    // A running animation or glide was computed for the old container and would otherwise move the
    // new one.
    stopScrolling();
    if (mContainer) removeChild(mContainer.get());
    // Stored before it leaves its old parent, so that a reference is held while the parent lets go
    // of its own.
    mContainer = container;
    if (container->getParent()) container->removeFromParentAndCleanup(false);
    // With the anchor at the corner, the position is the container's lower-left corner in the
    // view, which the offset arithmetic relies on.
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    addChild(container);
}

void ScrollView::setContainerSize(const Size& size) {
    mContainer->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return mContainer->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
    return mContainer->getPosition();
}

// The offset at which the container's right and top edges meet the view's. A view 200 wide with a
// container 500 wide gives -300, or -50 when the container is scaled by 0.5. A positive value
// means the container is smaller than the view.
Vec2 ScrollView::minContainerOffset() const {
    const Size c = mContainer->getContentSize();
    return {mViewSize.width - c.width * mContainer->getScaleX(),
            mViewSize.height - c.height * mContainer->getScaleY()};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 min = minContainerOffset();
    // A small container rests at the left and at the top.
    const Range x = min.x > 0 ? Range{0, 0} : Range{min.x, 0};
    // With y pointing up, resting at the top means one fixed positive offset: a container 120 high
    // in a view of 200 stays at 80, since 80 + 120 = 200.
    const Range y = min.y > 0 ? Range{min.y, min.y} : Range{min.y, 0};
    return {std::clamp(offset.x, x.lo, x.hi), std::clamp(offset.y, y.lo, y.hi)};
}

void ScrollView::applyOffset(const Vec2& offset) {
    mContainer->setPosition(offset);
    onContentOffsetChanged();
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // A view that bounces takes the offset as given, even past an edge; otherwise it is clamped.
    const Vec2 target = mBounceable ? offset : clampOffset(offset);
    if (animated) {
        setContentOffsetInDuration(target, kAnimationDuration);
        return;
    }
    stopScrolling();
    applyOffset(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Written this way round so that NaN also takes the immediate path, along with zero and
    // negative durations.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    mMode = Mode::Animating;
    mAnimFrom = getContentOffset();
    mAnimTo = offset;
    mAnimDuration = seconds;
    mAnimElapsed = 0;
    startStepping();
}

// Leaves the container where it is, even past an edge; relocateContainer() brings it back.
void ScrollView::stopScrolling() {
    mMode = Mode::Idle;
    mVelocity = {};
    unschedule(kStepKey);
}

void ScrollView::startStepping() {
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, 0, kStepKey);
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 now = getContentOffset();
    const Vec2 inside = clampOffset(now);
    if (inside == now) return;
    if (animated)
        setContentOffsetInDuration(inside, kAnimationDuration);
    else
        setContentOffset(inside, false);
}

// Runs once a frame while a motion is scheduled.
void ScrollView::step(float dt) {
    if (mMode == Mode::Animating) {
        mAnimElapsed += dt;
        const bool done = mAnimElapsed + kTimeEpsilon >= mAnimDuration;
        const float t = done ? 1.0f : mAnimElapsed / mAnimDuration;
        // Fast at first and slowing to the end: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of
        // the way is done.
        const float eased = 1 - (1 - t) * (1 - t);
        // The mode and the schedule are cleared before the last offset is applied, because that
        // calls the delegate. A new animation started from there would otherwise be cancelled at
        // once.
        if (done) {
            mMode = Mode::Idle;
            unschedule(kStepKey);
        }
        applyOffset(mAnimFrom + (mAnimTo - mAnimFrom) * eased);
        return;
    }
    if (mMode != Mode::Gliding) {
        unschedule(kStepKey);
        return;
    }
    Vec2 next = getContentOffset() + mVelocity * dt;
    const Vec2 inside = clampOffset(next);
    // Friction is given per 1/60 s, so the exponent makes the slowing independent of the frame
    // rate: a frame of 1/30 s counts as 2 and keeps 0.95 * 0.95 = 0.9025 of the speed.
    const float frames = dt * 60.0f;
    float* speed[2] = {&mVelocity.x, &mVelocity.y};
    const float out[2] = {next.x - inside.x, next.y - inside.y};
    // Each axis is judged alone: inside it slows gently, past an edge it brakes hard when
    // bouncing, and otherwise it stops on the edge. One axis can thus stop while the other glides
    // on.
    for (int axis = 0; axis < 2; ++axis) {
        if (out[axis] == 0) {
            *speed[axis] *= std::pow(kFriction, frames);
        } else if (mBounceable) {
            *speed[axis] *= std::pow(kEdgeFriction, frames);
        } else {
            *speed[axis] = 0;
            (axis == 0 ? next.x : next.y) = axis == 0 ? inside.x : inside.y;
        }
    }
    applyOffset(next);
    // Both axes must be slow. The glide is ended before relocateContainer(), which may schedule an
    // animation under the same key.
    if (std::abs(mVelocity.x) < kStopSpeed && std::abs(mVelocity.y) < kStopSpeed) {
        mMode = Mode::Idle;
        mVelocity = {};
        unschedule(kStepKey);
        relocateContainer(true);
    }
}

void ScrollView::setTouchEnabled(bool enabled) {
    mTouchEnabled = enabled;
    if (!enabled) resetTouchState();
}

void ScrollView::resetTouchState() {
    mTouchId = -1;
    mDragging = false;
    mTouchMoved = false;
}

bool ScrollView::visibleWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::insideView(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    return p.x >= 0 && p.y >= 0 && p.x <= mViewSize.width && p.y <= mViewSize.height;
}

// Without clipping, content outside the window is visible, so touches there count too.
bool ScrollView::acceptsTouchAt(const Vec2& worldPoint) const {
    return !mClipping || insideView(worldPoint);
}

Vec2 ScrollView::constrain(const Vec2& delta) const {
    switch (mDirection) {
        case Direction::None:
            return {};
        case Direction::Horizontal:
            return {delta.x, 0};
        case Direction::Vertical:
            return {0, delta.y};
        case Direction::Both:
            break;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // One finger at a time: a second touch is refused while the first is held.
    if (!mTouchEnabled || mTouchId >= 0 || !visibleWithAncestors()) return false;
    const Vec2 p = touch->getLocation();
    if (!insideView(p) || !TouchClipArea::reachable(this, p)) return false;
    // Putting a finger down catches a glide or an animation where it is.
    stopScrolling();
    mTouchId = touch->getId();
    mDragging = true;
    mTouchMoved = false;
    mVelocity = {};
    mLastMoveTime = clock().monotonicSeconds();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != mTouchId || !mDragging) return;
    if (!mTouchMoved) {
        // Small jitters don't scroll. Once past the threshold, the delta below covers just the
        // latest step, so the content doesn't jump by the whole distance.
        if (touch->getLocation().distance(touch->getStartLocation()) < kMoveThreshold) return;
        mTouchMoved = true;
    }
    // Both points are converted to the view's own space, so in a view scaled by 2 a finger travel
    // of 10 moves the content by 5.
    const Vec2 delta = constrain(convertToNodeSpace(touch->getLocation()) -
                                 convertToNodeSpace(touch->getPreviousLocation()));
    const Vec2 now = getContentOffset();
    Vec2 next = now + delta;
    const Vec2 inside = clampOffset(next);
    // Past an edge the finger pulls at half strength: from offset 0, a pull of 10 gives 5. Without
    // bouncing the axis stops at the edge.
    if (next.x != inside.x) next.x = mBounceable ? now.x + delta.x * kElasticShare : inside.x;
    if (next.y != inside.y) next.y = mBounceable ? now.y + delta.y * kElasticShare : inside.y;

    const double t = clock().monotonicSeconds();
    // The lower bound avoids dividing by zero, and absurd speeds, when moves arrive together: 6
    // points in 1 ms count as 720 per second, not 6000.
    const double elapsed = std::max(t - mLastMoveTime, 1.0 / 120.0);
    mLastMoveTime = t;
    const Vec2 speed = delta / static_cast<float>(elapsed);
    // Blending evens out jerky moves while favouring the latest: from rest at a steady 400 it goes
    // 300, then 375.
    mVelocity = mVelocity * 0.25f + speed * 0.75f;
    if (next != now) applyOffset(next);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != mTouchId) return;
    // Read before resetTouchState(), which clears both flags.
    const bool moved = mTouchMoved && mDragging;
    resetTouchState();
    const bool thrown = moved && clock().monotonicSeconds() - mLastMoveTime <= kStillTime &&
                        (std::abs(mVelocity.x) >= kStopSpeed || std::abs(mVelocity.y) >= kStopSpeed);
    if (thrown) {
        mMode = Mode::Gliding;
        startStepping();
    } else {
        mVelocity = {};
        relocateContainer(true);
    }
}

// A cancelled touch doesn't throw the content, however fast it was moving; it just settles inside
// the edges.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getId() != mTouchId) return;
    resetTouchState();
    mVelocity = {};
    relocateContainer(true);
}

void ScrollView::visit(DrawContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!mClipping) {
        Layer::visit(context, parentTransform);
        return;
    }
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    const Rect window = world.applyToRect(Rect({0, 0}, mViewSize));
    // A long list costs what shows: the container's children wholly outside the window (with a margin
    // of their own size, for badges and labels reaching past their box) are not visited this frame.
    std::vector<Node*> culled;
    if (mContainer) {
        const AffineTransform inside = world * mContainer->getNodeToParentTransform();
        for (Node* child : mContainer->getChildren()) {
            if (!child->isVisible()) continue;
            const Rect box = inside.applyToRect(child->getBoundingBox());
            // A node without a size of its own (a table cell) says nothing of where its drawing goes.
            if (box.size.width <= 0 || box.size.height <= 0) continue;
            // The larger side is added all round: a 100 by 40 box reaches over 300 by 240.
            const float margin = std::max(box.size.width, box.size.height);
            const Rect reach(box.origin.x - margin, box.origin.y - margin, box.size.width + 2 * margin,
                             box.size.height + 2 * margin);
            if (reach.intersectsRect(window)) continue;
            // Hiding is what makes the visit below pass over the child. Just the children that
            // were visible are remembered, so those hidden by their owner stay hidden afterwards.
            child->setVisible(false);
            culled.push_back(child);
        }
    }
    drawclip::visitClipped(context, window, getGlobalZOrder(),
                           [&](DrawContext& inner) { Layer::visit(inner, parentTransform); });
    // Restored in the same call, so the hiding lasts no longer than this drawing pass and touch
    // handling sees the real visibility.
    for (Node* child : culled)
        child->setVisible(true);
}

}  // namespace engine
