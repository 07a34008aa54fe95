/*
 * Ties a knob and a scroll view together in both directions. Setup sizes the knob from the ratio
 * of view height to content height and registers the touch handlers; when the content is shorter
 * than the view, or a height is zero, the bar is hidden before either happens. From then on
 * reflectPosition turns the view's offset into a knob position, and a drag turns finger movement
 * into a new view offset. The drag does not place the knob itself: that follows when
 * reflectPosition is called for the scroll.
 */
#include "keltra/ui/ScrollBar.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/SettingsStore.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"

namespace Keltra {

namespace {
// Two separate tags let scaleTo stop a running press animation without also stopping the pending
// sound reset, which runs on the same node.
constexpr int kPressActionTag = 0x5052;
constexpr int kScrollSEActionTag = 0x5345;
}  // namespace

ScrollBar* ScrollBar::createWithScale9Sprite(engine::Scale9Sprite* track, const engine::Size& size,
                                             engine::Scale9Sprite* knob, engine::ScrollView* view) {
    return engine::createWithInit<ScrollBar>(
        [&](ScrollBar& bar) { return bar.initWithScale9Sprite(track, size, knob, view); });
}

bool ScrollBar::initWithScale9Sprite(engine::Scale9Sprite* track, const engine::Size& size,
                                     engine::Scale9Sprite* knob, engine::ScrollView* view) {
    // Tested before anything is changed, so a refused call leaves the sprites and the view as they
    // were.
    if (!track || !knob || !view) {
        engine::log(engine::LogLevel::Warning, "ScrollBar: a track, a knob and a scroll view are needed");
        return false;
    }
    if (!engine::Layer::init()) return false;
    setContentSize(size);
    setIgnoreAnchorPointForPosition(false);

    track->setPosition(size.width / 2, size.height / 2);
    track->setPreferredSize(size);
    track->setTag(kTrackTag);

    const float viewHeight = view->getViewSize().height;
    const float contentHeight = view->getContainerSize().height;
    // No content or no track to show it in: nothing to indicate, and nothing to divide by.
    if (!(contentHeight > 0) || !(size.height > 0)) {
        setVisible(false);
        return true;
    }
    // A view of 400 over content of 1000 with a track of 200 gives a knob of 0.4 * 200 = 80.
    // Content exactly as tall as the view gives a knob that fills the track, and the bar still
    // shows.
    const float knobHeight = viewHeight / contentHeight * size.height;
    if (knobHeight > size.height) {
        setVisible(false);
        return true;
    }

    addChild(track);
    knob->setPreferredSize({size.width, knobHeight});
    knob->setPositionX(size.width / 2);
    knob->setTag(kKnobTag);
    track->addChild(knob);
    // Plain pointers: the node tree owns both sprites. They are set together, which is why
    // reflectPosition tests the knob alone before it uses the track.
    mTrack = track;
    mKnob = knob;
    mScrollView = view;
    reflectPosition();

    // Overwrites the flag shared by the bars, so a value from setTappableSetting that was not
    // saved lasts only until the next visible bar is made.
    mIsTappable = engine::SettingsStore::getInstance().getBool(kTappableKey, true);

    mListener = engine::EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    mListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    mListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    mListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mListener.get(), this);
    return true;
}

void ScrollBar::reflectPosition() {
    if (!mScrollView || !mKnob) return;
    const float trackHeight = mTrack->getContentSize().height;
    const float contentHeight = mScrollView->getContainerSize().height;
    if (!(contentHeight > 0)) return;
    const float offsetY = mScrollView->getContentOffset().y;
    // The offset is 0 at the bottom of the content and negative further up, hence the minus. With
    // a track of 200, content of 1000 and a knob of 80, offset 0 gives 40 (knob at the bottom) and
    // offset -600 gives 120 + 40 = 160, so the knob's top edge is at 200.
    mKnob->setPositionY(-(trackHeight / contentHeight * offsetY) + mKnob->getContentSize().height / 2);
}

void ScrollBar::saveConfig() {
    auto& store = engine::SettingsStore::getInstance();
    store.setBool(kTappableKey, mIsTappable);
    if (!store.flush())
        engine::log(engine::LogLevel::Warning, "ScrollBar: the settings store could not be written");
}

void ScrollBar::cleanup() {
    engine::Layer::cleanup();
    // The view may hold this bar somewhere below it; let both go.
    mScrollView.reset();
}

bool ScrollBar::viewOnScreen() const {
    return mScrollView && mScrollView->isRunning();
}

void ScrollBar::scaleTo(float scaleX) {
    // A quick release would otherwise leave the press animation running against the one that
    // restores the width.
    stopActionByTag(kPressActionTag);
    engine::Action* scale = engine::ScaleTo::create(mPressScaleDuration, scaleX, 1.0f);
    scale->setTag(kPressActionTag);
    runAction(scale);
}

bool ScrollBar::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!mIsTappable || !mScrollView) return false;
    // The visible flag belongs to a single node, so the parents are walked too: a bar under a
    // hidden parent must not take touches.
    for (const engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    engine::Rect area = getRectInWorldSpace(this, getParent());
    // The origin moves out by the left and bottom margins, so the size has to grow by both margins
    // of each axis. A bar 30 wide with margins 10 and 20 is grabbed over a width of 60.
    area.origin.x -= mTouchMarginLeft;
    area.origin.y -= mTouchMarginBottom;
    area.size.width += mTouchMarginLeft + mTouchMarginRight;
    area.size.height += mTouchMarginBottom + mTouchMarginTop;
    if (!area.containsPoint(touch->getLocation())) return false;
    scaleTo(mPressScaleX);
    return true;
}

void ScrollBar::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!viewOnScreen() || !mTrack) return;
    const float trackHeight = mTrack->getContentSize().height;
    const float contentHeight = mScrollView->getContainerSize().height;
    if (!(trackHeight > 0) || !(contentHeight > 0)) return;
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    const float ratio = contentHeight / trackHeight;
    const engine::Vec2 offset = mScrollView->getContentOffset();
    // Moving the knob up shows higher content, which means a lower offset. With content of 1000 on
    // a track of 200 the ratio is 5, so a drag of 10 upwards lowers the offset by 50.
    const float wanted = offset.y - dy * ratio;
    const float lowest = mScrollView->minContainerOffset().y;
    const float highest = mScrollView->maxContainerOffset().y;
    // Written so that an empty range (content shorter than the view) gives the lowest, not undefined.
    const float clamped = std::max(std::min(wanted, highest), lowest);
    mScrollView->setContentOffset({offset.x, clamped}, false);

    // Judged on the unclamped value, so pulling on past either end stays silent.
    const bool withinLimits = wanted >= lowest && wanted <= highest;
    if (!withinLimits || mIsPlayingScrollSE || mScrollSE.empty()) return;
    SoundManager::getInstance()->playSE(mScrollSE, false, 1.0f, 0.0f, 1.0f);
    mIsPlayingScrollSE = true;
    // On the bar itself, so the reset goes with the bar.
    engine::Action* reset =
        engine::Sequence::create({engine::DelayTime::create(kScrollSEInterval),
                                  engine::CallFunc::create([this] { mIsPlayingScrollSE = false; })});
    reset->setTag(kScrollSEActionTag);
    runAction(reset);
}

void ScrollBar::onTouchEnded(engine::Touch*, engine::Event*) {
    // Does not ask whether the view is still there, so the width is restored even when the view
    // left the screen during the drag.
    scaleTo(1.0f);
}

void ScrollBar::onTouchCancelled(engine::Touch*, engine::Event*) {
    scaleTo(1.0f);
}

}  // namespace Keltra
