/*
 * A push button that shows a background and a title chosen by its state and reports touches to
 * registered handlers. Setters store their value and call needsLayout, which asks getState for the
 * current state, picks the matching sprite and label, and falls back to the Normal ones where a
 * state has none. The touch callbacks follow one finger by its id, switch the highlight and pass
 * events to sendEvent. The listener is made in init and registered in onEnter, so touches arrive
 * only once the button has entered a scene.
 */
#include "engine/scene/ControlButton.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/DrawClip.h"

namespace engine {

namespace {
// Lets setHighlighted stop its own zoom while other actions on the button keep running.
constexpr int kZoomActionTag = 0x5a4f4f4d;
constexpr float kZoomFactor = 1.1f;
constexpr float kZoomDuration = 0.05f;
}  // namespace

ControlButton* ControlButton::create() {
    return createWithInit<ControlButton>();
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    ControlButton* b = create();
    if (!b) return nullptr;
    if (background) b->setBackgroundSpriteForState(background, ControlState::Normal);
    if (title) b->setTitleLabelForState(title, ControlState::Normal);
    return b;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontFile, float fontSize) {
    return create(Label::createWithTTF(title, fontFile, fontSize), nullptr);
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return create(nullptr, background);
}

bool ControlButton::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    mListener = EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    // The callbacks hold a plain pointer to the button. A retaining capture would make the button
    // and its listener keep each other alive.
    mListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    mListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    mListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    mListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void ControlButton::onEnter() {
    Node::onEnter();
    // Clean-up on removal drops the registration; a button added again listens again.
    if (!mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(),
                                                                                              this);
}

// Empty handlers are dropped here, so sendEvent can call what it finds without a check. An event
// may have several handlers, run in the order they were added.
void ControlButton::addHandler(ControlEvent event, Handler handler) {
    if (handler) mHandlers.emplace_back(event, std::move(handler));
}

void ControlButton::removeHandlers(ControlEvent event) {
    std::erase_if(mHandlers, [event](const auto& h) { return h.first == event; });
}

void ControlButton::sendEvent(ControlEvent event) {
    // A copy: a handler may add or remove handlers, or remove the button.
    const auto handlers = mHandlers;
    // Keeps the button alive until the loop ends. It may be destroyed when this function returns,
    // so the touch callbacks send their event as the last step and touch no member afterwards.
    RefPtr<ControlButton> keep(this);
    for (const auto& [kind, handler] : handlers)
        if (kind == event) handler(this, event);
}

// The order of the tests is the priority: a selected button that is pressed shows as Highlighted,
// and a disabled one shows as Disabled whatever the other flags say.
ControlState ControlButton::getState() const {
    if (!mEnabled) return ControlState::Disabled;
    if (mHighlighted) return ControlState::Highlighted;
    if (mSelected) return ControlState::Selected;
    return ControlState::Normal;
}

void ControlButton::setEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // Forgetting the finger means that its later moves and its release match no tracked id and
    // send nothing.
    if (!enabled) {
        mHighlighted = false;
        mTrackedTouch = -1;
    }
    needsLayout();
}

void ControlButton::setSelected(bool selected) {
    mSelected = selected;
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    // onTouchMoved calls this for every move. Without the early return a repeated call would
    // restart the zoom and overwrite the saved scale with an enlarged one.
    if (mHighlighted == highlighted) return;
    mHighlighted = highlighted;
    needsLayout();
    if (!mZoomOnTouchDown) return;
    stopActionByTag(kZoomActionTag);
    if (highlighted) mScaleBeforeZoom = getScale();
    // With a scale of 2 before the press, the button grows to 2.2 and goes back to 2 on release.
    Action* zoom =
        ScaleTo::create(kZoomDuration, highlighted ? mScaleBeforeZoom * kZoomFactor : mScaleBeforeZoom);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

// Does nothing for a node that is already a child, which happens when one sprite or label serves
// several states. Taking a node from its old parent may drop that parent's reference, so callers
// store it in their slot first.
void ControlButton::adopt(Node* node) {
    if (node && node->getParent() != this) {
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        addChild(node);
    }
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    RefPtr<Scale9Sprite>& slot = mBackgrounds[index(state)];
    if (slot && slot.get() != sprite) {
        // One sprite may fill several slots. If Normal and Selected share it and Selected gets
        // another, it must stay a child for Normal; it is removed only when no other slot holds
        // it.
        bool shared = false;
        for (const auto& other : mBackgrounds)
            shared = shared || (&other != &slot && other == slot);
        if (!shared) removeChild(slot.get());
    }
    // Assigned after the removal above, so the old sprite is still referenced while it leaves, and
    // before adopt, so the new one is referenced while it moves. Null empties the slot, and the
    // state falls back to Normal.
    slot = sprite;
    if (sprite) {
        // Behind the title.
        adopt(sprite);
        reorderChild(sprite, -1);
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    if (auto& s = mBackgrounds[index(state)]) return s.get();
    return mBackgrounds[index(ControlState::Normal)].get();
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    mTitles[index(state)] = title;
    // Without a Normal label there is nothing to draw text with, so one is made from this title
    // even if another state was named. Setting "On" for Selected on a bare button therefore shows
    // "On" in Normal as well. The call does the layout itself, hence the return.
    if (!mLabels[index(ControlState::Normal)]) {
        setTitleLabelForState(Label::createWithTTF(title, "", 24), ControlState::Normal);
        return;
    }
    needsLayout();
}

// A title set for the state comes first, then the Normal title, then the text of the Normal label.
std::string ControlButton::getTitleForState(ControlState state) const {
    if (const auto& t = mTitles[index(state)]) return *t;
    if (const auto& t = mTitles[index(ControlState::Normal)]) return *t;
    Label* label = getTitleLabelForState(ControlState::Normal);
    return label ? label->getString() : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    mTitleColors[index(state)] = color;
    needsLayout();
}

void ControlButton::setTitleLabelForState(Label* label, ControlState state) {
    RefPtr<Label>& slot = mLabels[index(state)];
    if (slot && slot.get() != label) {
        bool shared = false;
        for (const auto& other : mLabels)
            shared = shared || (&other != &slot && other == slot);
        if (!shared) removeChild(slot.get());
    }
    slot = label;
    if (label) {
        // needsLayout overwrites the label's string with the state's title, so the label's own
        // text is saved as that title unless one was set before.
        if (!mTitles[index(state)]) mTitles[index(state)] = label->getString();
        adopt(label);
        // In front of the backgrounds, which sit at -1.
        reorderChild(label, 1);
    }
    needsLayout();
}

Label* ControlButton::getTitleLabelForState(ControlState state) const {
    if (auto& l = mLabels[index(state)]) return l.get();
    return mLabels[index(ControlState::Normal)].get();
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    mLabelAnchor = anchor;
    needsLayout();
}

void ControlButton::setPreferredSize(const Size& size) {
    mPreferredSize = size;
    needsLayout();
}

void ControlButton::setSwallowTouches(bool swallow) {
    mListener->setSwallowTouches(swallow);
}

// Runs at once rather than on a later frame, and copes with a button that has no sprite or label
// yet. Whatever changes the state or a per-state value has to call it for the change to show.
void ControlButton::needsLayout() {
    const ControlState state = getState();
    Scale9Sprite* background = getBackgroundSprite();
    Label* label = getTitleLabel();

    if (label) {
        label->setString(getTitleForState(state));
        // With no colour for the state or for Normal, the label keeps the colour it has.
        if (const auto& c = mTitleColors[index(state)])
            label->setColor(*c);
        else if (const auto& n = mTitleColors[index(ControlState::Normal)])
            label->setColor(*n);
    }

    Size size = mPreferredSize;
    // One side that is zero or negative discards the whole preferred size, so 200 by 0 means
    // automatic. The Normal background is asked first, even when another is showing, so that the
    // button does not change size with its state.
    if (size.width <= 0 || size.height <= 0) {
        if (Scale9Sprite* normal = mBackgrounds[index(ControlState::Normal)].get())
            size = normal->getPreferredSize();
        else if (background)
            size = background->getPreferredSize();
        else if (label)
            size = label->getContentSize();
    }
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    for (auto& b : mBackgrounds) {
        if (!b) continue;
        // Compares sprites, not slots: a sprite shared by two states is visited twice, and a
        // comparison by state would let the second visit hide it.
        b->setVisible(b.get() == background);
        b->setPreferredSize(size);
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(centre);
    }
    for (auto& l : mLabels) {
        if (!l) continue;
        l->setVisible(l.get() == label);
        // The anchor is placed on the button's centre, so (0, 0.5) makes the text start at the
        // middle and run to the right.
        l->setAnchorPoint(mLabelAnchor);
        l->setPosition(centre);
    }
}

// A node's own flag stays true when a parent is hidden, so the chain is walked up to the root.
bool ControlButton::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Testing in the button's own space takes its scale and rotation into account. The edges count as
// inside.
bool ControlButton::isTouchInside(const Touch* touch) const {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    // While one finger is tracked a second one is refused, so presses never overlap.
    if (!mEnabled || mTrackedTouch >= 0 || !isVisibleWithAncestors() || !isTouchInside(touch)) return false;
    if (!TouchClipArea::reachable(this, touch->getLocation())) return false;
    // The press is recorded before the event goes out, so a handler that disables the button can
    // clear it again.
    mTrackedTouch = touch->getId();
    mTouchInside = true;
    setHighlighted(true);
    sendEvent(ControlEvent::TouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != mTrackedTouch) return;
    // A button hidden during a press loses its highlight but keeps the finger; if it is shown
    // again, the next move carries on from there.
    if (!mEnabled || !isVisibleWithAncestors()) {
        setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    const bool was = mTouchInside;
    mTouchInside = inside;
    setHighlighted(inside);
    // Compares this move with the previous one. A finger that goes inside, outside, outside,
    // inside sends TouchDragInside, TouchDragExit, TouchDragOutside and TouchDragEnter.
    if (inside && !was)
        sendEvent(ControlEvent::TouchDragEnter);
    else if (!inside && was)
        sendEvent(ControlEvent::TouchDragExit);
    else
        sendEvent(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != mTrackedTouch) return;
    // Released before any test or event, so the button can take a new touch even when nothing is
    // sent below.
    mTrackedTouch = -1;
    setHighlighted(false);
    if (!mEnabled || !isVisibleWithAncestors()) return;
    // Judged by where the finger lifts, so leaving and coming back still counts as TouchUpInside.
    sendEvent(isTouchInside(touch) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getId() != mTrackedTouch) return;
    mTrackedTouch = -1;
    setHighlighted(false);
    // Sent even if the button has been hidden, unlike the two release events.
    if (mEnabled) sendEvent(ControlEvent::TouchCancel);
}

}  // namespace engine
