/*
 * Lays pages side by side in one container and turns touches into its horizontal offset. A touch
 * passes through began, moved and then ended or cancelled, and mTouchId ties these steps to a
 * single finger. Release picks a page and starts a slide on the container. The current page is not
 * stored but worked out from the container's x, so it is also right in the middle of a drag or
 * slide. The listener hears of touch starts, drag steps and finished slides, but not of
 * changePage.
 */
#include "game/scenes/menu/widgets/PageScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/menu/widgets/PageScrollViewListener.h"

namespace Fenwaro::Scenes::Menu {

namespace {
// Keeps the quick-flick clearing apart from the settling slide, which runs on the container.
constexpr int kQuickFlickActionTag = 0x5f11c;
const engine::Size kDesignSize{720, 1280};
}  // namespace

PageScrollView* PageScrollView::create(const std::vector<engine::Layer*>& pages,
                                       PageScrollViewListener* listener) {
    return engine::createWithInit<PageScrollView>(
        [&](PageScrollView& view) { return view.initWithPages(pages, listener); });
}

bool PageScrollView::initWithPages(const std::vector<engine::Layer*>& pages,
                                   PageScrollViewListener* listener) {
    auto* container = engine::Layer::create();
    container->setContentSize({kPageWidth * static_cast<float>(pages.size()), 0});
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setPosition(kPageWidth * static_cast<float>(i), 0);
        container->addChild(pages[i]);
    }
    if (!initWithViewSize(kDesignSize, container)) return false;
    setDirection(Direction::Horizontal);
    // Left bounceable so offsets set here are taken as given: the strip has no height, and a clamped
    // offset would lift it to the view's top. The touch rules keep x within the pages themselves.
    mPageCount = static_cast<int>(pages.size());
    mListener = listener;
    return true;
}

int PageScrollView::clampIndex(int index) const {
    // The inner max matters for an empty view: std::clamp needs its upper limit to be no lower
    // than its lower one, and mPageCount - 1 would be -1.
    return std::clamp(index, 0, std::max(mPageCount - 1, 0));
}

void PageScrollView::changePage(int index) {
    setContentOffset({-kPageWidth * static_cast<float>(clampIndex(index)), 0}, false);
}

void PageScrollView::runActionChangeIndex(int index) {
    engine::Node* container = getContainer();
    // Stops a slide still under way so that two do not pull at the container. The stopped slide's
    // closing notification is dropped with it.
    container->stopAllActions();
    // Page 2 gives x = -1440. The slide takes 0.2 s whatever the distance.
    const engine::Vec2 target(-kPageWidth * static_cast<float>(clampIndex(index)), container->getPositionY());
    container->runAction(engine::Sequence::create({engine::MoveTo::create(kSettleDuration, target),
                                                   engine::CallFunc::create([this] { notifyListener(); })}));
}

int PageScrollView::getCurrentPageIndex() const {
    // The offset runs from 0 down to negative values, so the sign is dropped before comparing. At
    // x = -400 page 0 is 400 away and page 1 is 320 away, so the result is 1. Without pages it is
    // 0.
    const float x = std::abs(getContainer()->getPositionX());
    int best = 0;
    float bestDistance = std::abs(x);
    for (int i = 1; i < mPageCount; ++i) {
        const float d = std::abs(x - kPageWidth * static_cast<float>(i));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool PageScrollView::isJust() const {
    const float rest = -kPageWidth * static_cast<float>(getCurrentPageIndex());
    return std::abs(getContainer()->getPositionX() - rest) < kJustDistance;
}

engine::Vec2 PageScrollView::getValidContainerOffset(const engine::Vec2& offset) const {
    // Three pages allow x from -1440 to 0, so a drag cannot pull the strip past its first or last
    // page.
    const float minX = -kPageWidth * static_cast<float>(std::max(mPageCount - 1, 0));
    return {std::clamp(offset.x, minX, 0.0f), offset.y};
}

void PageScrollView::notifyListener() {
    if (mListener) mListener->onPageScrollViewDidChangePage();
}

bool PageScrollView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A second finger is refused while one is being followed.
    if (!isTouchEnabled() || mTouchId >= 0) return false;
    const engine::Vec2 p = touch->getLocation();
    // Both bounds start at 0, so until setTouchBounds is called any touch with a y other than 0 is
    // refused.
    if (p.y < mLowerTouchBound || p.y > mUpperTouchBound) return false;
    if (!engine::TouchClipArea::touchableAt(this, p)) return false;
    mTouchId = touch->getId();
    // Catches a sliding strip under the finger. Its closing notification is lost by this, so the
    // listener is told here instead.
    getContainer()->stopAllActions();
    notifyListener();
    mTouchStart = p;
    mDragged = false;
    mQuickFlick = true;
    // A timer left from the previous touch would otherwise clear the new touch's flag too early.
    stopActionByTag(kQuickFlickActionTag);
    auto* clear = engine::Sequence::create({engine::DelayTime::create(kQuickFlickTime),
                                            engine::CallFunc::create([this] { mQuickFlick = false; })});
    clear->setTag(kQuickFlickActionTag);
    runAction(clear);
    return true;
}

void PageScrollView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != mTouchId) return;
    const engine::Vec2 p = touch->getLocation();
    // Once set, mDragged stays set until the next touch begins, even if the finger returns. It
    // does not hold back the strip, which follows from the first move.
    if (std::abs(mTouchStart.x - p.x) > kDragDistance ||
        std::abs(std::abs(mTouchStart.y) - std::abs(p.y)) > kDragDistance)
        mDragged = true;
    const float dx = p.x - touch->getPreviousLocation().x;
    setContentOffset(getValidContainerOffset(getContentOffset() + engine::Vec2(dx, 0)), false);
    notifyListener();
}

void PageScrollView::settle(const engine::Vec2& location) {
    mTouchId = -1;
    int index = getCurrentPageIndex();
    // The flag is still set only if release comes within 0.2 s of the touch. From page 1 at -720,
    // a quick 50-point swipe left ends at -770; the nearest page is still 1, so the flick raises
    // the index to 2. A slower release goes to the nearest page.
    if (mQuickFlick) {
        const float dx = location.x - mTouchStart.x;
        if (dx > kFlickDistance)
            --index;
        else if (dx < -kFlickDistance)
            ++index;
    }
    runActionChangeIndex(index);
}

void PageScrollView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch->getId() == mTouchId) settle(touch->getLocation());
}

void PageScrollView::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    // Treated like a release, so a cancelled touch does not leave the strip between two pages or
    // mTouchId occupied.
    if (touch->getId() == mTouchId) settle(touch->getLocation());
}

}  // namespace Fenwaro::Scenes::Menu
