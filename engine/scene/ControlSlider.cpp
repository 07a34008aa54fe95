/*
 * Turns touches and setter calls into one value held between two limits, and draws a gauge from
 * it. Every change goes through setValue, which clamps and then calls layout to move the thumb;
 * the touch path alone also reports the change through the callback. The progress sprite is never
 * resized: visit asks getProgress for the fraction and cuts the sprite while drawing. The listener
 * is made in init and registered in onEnter, so init has to succeed before the node enters a
 * scene.
 */
#include "engine/scene/ControlSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/DrawClip.h"

namespace engine {

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    return createWithInit<ControlSlider>(
        [&](ControlSlider& s) { return s.initWithSprites(background, progress, thumb); });
}

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(backgroundFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

bool ControlSlider::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    mListener = EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!mEnabled || !visibleWithAncestors()) return false;
        const Vec2 p = convertToNodeSpace(touch->getLocation());
        const Size s = getContentSize();
        // All four edges count as inside, so a touch at exactly x = width is still claimed.
        if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        if (!TouchClipArea::reachable(this, touch->getLocation())) return false;
        // The value jumps to the finger at once, so a tap without any movement is enough to set
        // it.
        valueFromTouch(touch);
        return true;
    };
    mListener->onTouchMoved = [this](Touch* touch, Event*) {
        // Checked again because the slider may be disabled in mid-drag; the touch stays claimed
        // but no longer moves the value.
        if (mEnabled) valueFromTouch(touch);
    };
    return true;
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!background || !progress || !thumb || !init()) return false;
    mBackground = background;
    mProgress = progress;
    mThumb = thumb;
    addChild(background, 0);
    addChild(progress, 1);
    addChild(thumb, 2);
    // The size must be set before layout, which places all three sprites from it.
    setContentSize(background->getContentSize());
    layout();
    return true;
}

void ControlSlider::onEnter() {
    Node::onEnter();
    // A node can enter a scene more than once; the check keeps the same listener from being added
    // twice.
    if (!mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(),
                                                                                              this);
}

float ControlSlider::getProgress() const {
    // Equal limits would divide by zero below, so they count as empty.
    if (!(mMaximum > mMinimum)) return 0;
    return std::clamp((mValue - mMinimum) / (mMaximum - mMinimum), 0.0f, 1.0f);
}

void ControlSlider::setValue(float value) {
    if (std::isnan(value)) value = mMinimum;
    // std::clamp requires its low bound not to exceed the high one, which the inner max
    // guarantees. NaN has to be replaced first, since it compares false with both bounds and would
    // pass through.
    mValue = std::clamp(value, mMinimum, std::max(mMinimum, mMaximum));
    layout();
}

void ControlSlider::setMinimumValue(float value) {
    if (std::isnan(value)) return;
    mMinimum = value;
    // With limits 0 and 1, a new minimum of 5 lifts the maximum to 5 too; the value then becomes 5
    // and the progress 0.
    mMaximum = std::max(mMaximum, mMinimum);
    // Needed even when the value still fits, because the thumb's place depends on the limits as
    // well.
    setValue(mValue);
}

void ControlSlider::setMaximumValue(float value) {
    if (std::isnan(value)) return;
    mMaximum = value;
    mMinimum = std::min(mMinimum, mMaximum);
    setValue(mValue);
}

void ControlSlider::layout() {
    // A slider made by init alone has no sprites, yet its setters still call this. The three are
    // assigned together, so testing one is enough.
    if (!mProgress) return;
    const Size s = getContentSize();
    mBackground->setAnchorPoint({0.5f, 0.5f});
    mBackground->setPosition(s.width / 2, s.height / 2);
    mProgress->setAnchorPoint({0, 0.5f});
    mProgress->setPosition(0, s.height / 2);
    mThumb->setPosition(s.width * getProgress(), s.height / 2);
}

void ControlSlider::valueFromTouch(const Touch* touch) {
    const float width = getContentSize().width;
    if (width <= 0) return;
    const float x = convertToNodeSpace(touch->getLocation()).x;
    const float before = mValue;
    // With limits 0 to 10 and a width of 200, a touch at x = 50 gives 2.5. A finger dragged past
    // either end stays at that limit.
    setValue(mMinimum + std::clamp(x / width, 0.0f, 1.0f) * (mMaximum - mMinimum));
    // Compared after clamping, so dragging on beyond an end does not call back again.
    if (mValue != before && mOnChange) mOnChange(this);
}

bool ControlSlider::visibleWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void ControlSlider::visit(DrawContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    for (Node* child : getChildren()) {
        if (child != mProgress.get()) {
            child->visit(context, world);
            continue;
        }
        const float fraction = getProgress();
        if (fraction <= 0 || !child->isVisible()) continue;
        const Size ps = child->getContentSize();
        // The clip rectangle must be in world space, so the child's own transform is included
        // here; the child's visit below gets only `world`, as for its siblings.
        const AffineTransform toWorld = world * child->getNodeToParentTransform();
        // The kept part is measured in the sprite's own space: 100 wide at a fraction of 0.3 keeps
        // x from 0 to 30.
        const Rect shown(0, 0, ps.width * fraction, ps.height);
        drawclip::visitClipped(context, toWorld.applyToRect(shown), child->getGlobalZOrder(),
                               [&](DrawContext& inner) { child->visit(inner, world); });
    }
}

}  // namespace engine
