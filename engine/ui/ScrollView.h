#pragma once

#include "engine/core/Events.h"
#include "engine/scene/DrawClip.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

// Told about every change of a scroll view's offset: drags, deceleration, bounce, animations and
// offsets set by code.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView*) {}
};

// A window of `viewSize` onto a larger container node that the player drags. The offset is the
// container's position inside the view: (0, 0) puts the container's bottom-left at the view's
// bottom-left; a container taller than the view scrolls with y from 0 (bottom shown) down to the
// minimum offset (top shown). A container smaller than the view sits at the view's top-left. After a
// drag the content glides to a stop; past an edge it follows the finger by half the move when bounceable
// (else it stops at the edge) and springs back when released. The content is drawn only inside the view,
// and controls inside it take no touch outside the view. The view's own content size is the view size;
// the container has its own. Touches that begin inside the view are claimed and swallowed.
class ScrollView : public Layer, public TouchClipArea {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    static ScrollView* create();
    // A container is made (the view's size) when none is given.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return mViewSize; }
    Node* getContainer() const { return mContainer.get(); }
    // Replaces the container, keeping the offset at (0, 0).
    void setContainer(Node* container);
    void setContainerSize(const Size& size);
    Size getContainerSize() const;

    Vec2 getContentOffset() const;
    // Animated: eases there over kAnimationDuration. Not bounceable: kept within the limits.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    // view - container (scaled) on each axis; the maximum is (0, 0).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    // The offset moved inside the limits (top-left for a small container).
    Vec2 clampOffset(const Vec2& offset) const;

    void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }
    void setBounceable(bool bounceable) { mBounceable = bounceable; }
    bool isBounceable() const { return mBounceable; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    void setClippingToBounds(bool clipping) { mClipping = clipping; }
    bool isClippingToBounds() const { return mClipping; }
    // Not owned; must outlive the view or be cleared.
    void setDelegate(ScrollViewDelegate* delegate) { mDelegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return mDelegate; }

    bool isDragging() const { return mDragging; }
    // The current touch has moved far enough to count as a drag rather than a tap.
    bool isTouchMoved() const { return mTouchMoved; }
    // Forgets the touch in progress (no drag, no move) without moving anything.
    void resetTouchState();
    // Stops gliding, springing back and animations where they are.
    void stopScrolling();
    bool isScrolling() const { return mMode != Mode::Idle; }

    // Subclasses may replace the touch handling.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    bool acceptsTouchAt(const Vec2& worldPoint) const override;
    void onEnter() override;
    void visit(DrawContext& context, const AffineTransform& parentTransform) override;

    static constexpr float kAnimationDuration = 0.15f;
    // Finger travel before a touch counts as a drag.
    static constexpr float kMoveThreshold = 7.0f;

    ScrollView() = default;

protected:
    // Moves the container and tells the delegate.
    void applyOffset(const Vec2& offset);
    // Runs after every offset change, before the delegate hears of it.
    virtual void onContentOffsetChanged() {}
    // Springs back inside the limits when outside them.
    void relocateContainer(bool animated);

private:
    enum class Mode { Idle, Gliding, Animating };
    void step(float dt);
    void startStepping();
    Vec2 constrain(const Vec2& delta) const;
    bool insideView(const Vec2& worldPoint) const;
    bool visibleWithAncestors() const;

    RefPtr<Node> mContainer;
    RefPtr<EventListenerTouchOneByOne> mListener;
    ScrollViewDelegate* mDelegate = nullptr;
    Size mViewSize;
    Direction mDirection = Direction::Both;
    bool mBounceable = true;
    bool mTouchEnabled = true;
    bool mClipping = true;

    int mTouchId = -1;
    bool mDragging = false;
    bool mTouchMoved = false;
    Vec2 mVelocity;  // points per second
    double mLastMoveTime = 0;

    Mode mMode = Mode::Idle;
    Vec2 mAnimFrom, mAnimTo;
    float mAnimDuration = 0;
    float mAnimElapsed = 0;
};

}  // namespace engine
