/*
 * Puts arrows and page dots around a page scroll view and keeps them in step with its offset.
 * Arrow taps ask the view to slide; the view reports back through the listener interface, and each
 * report redraws the navigation before it goes on to the outer listener. No page index is stored
 * here: it is read from the view each time. Child nodes are looked up by tag, so the other methods
 * need a completed init.
 */
#include "game/scenes/menu/widgets/PageControlView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/menu/widgets/PageScrollView.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr const char* kArrowFrame = "btn_010_normal.png";
constexpr const char* kDotFrame = "navi_002.png";
constexpr const char* kMarkerFrame = "navi_003.png";
constexpr float kArrowY = 560;
constexpr float kLeftArrowX = 22;
constexpr float kRightArrowX = 698;
constexpr float kFirstDotX = 304;
constexpr float kDotSpacing = 28;
constexpr float kDotY = 780;

// The three moves add up to zero (15 - 30 + 15), so the arrow is back where it began after each 2
// s round and does not creep sideways.
engine::Action* arrowBob() {
    return engine::RepeatForever::create(engine::Sequence::create({engine::MoveBy::create(0.5f, {15, 0}),
                                                                   engine::MoveBy::create(1.0f, {-30, 0}),
                                                                   engine::MoveBy::create(0.5f, {15, 0})}));
}
}  // namespace

PageControlView* PageControlView::create(const std::vector<engine::Layer*>& pages) {
    return engine::createWithInit<PageControlView>(
        [&](PageControlView& view) { return view.initWithPages(pages); });
}

bool PageControlView::initWithPages(const std::vector<engine::Layer*>& pages) {
    if (!Layer::init()) return false;
    auto* view = PageScrollView::create(pages, this);
    if (!view) return false;
    addChild(view, 0, kScrollViewTag);

    auto* indicatorLayer = engine::Layer::create();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto* dot = engine::Sprite::createWithSpriteFrameName(kDotFrame);
        // The row starts at a fixed x and grows to the right. Five dots run from 304 to 416, which
        // centres them on 360, the middle of a 720-wide page; another count sits off centre.
        dot->setPosition(kFirstDotX + kDotSpacing * static_cast<float>(i), kDotY);
        indicatorLayer->addChild(dot, 0, kFirstDotTag + static_cast<int>(i));
    }
    auto* marker = engine::Sprite::createWithSpriteFrameName(kMarkerFrame);
    // A provisional place: the reloadNavigation call at the end of init moves the marker onto the
    // current page's dot. With no pages there is no dot and it stays here.
    marker->setPosition(kFirstDotX, kArrowY);
    indicatorLayer->addChild(marker, 1, kMarkerTag);
    addChild(indicatorLayer, 0, kIndicatorTag);

    // Counts from the page nearest at the moment of the tap, not from the target of a running
    // slide. A second right tap at offset -200 still aims at page 1, while at -400 it aims at page
    // 2. The view clamps the result at both ends.
    auto turn = [view](int by) { view->runActionChangeIndex(view->getCurrentPageIndex() + by); };
    auto* left = engine::MenuItemImage::createWithSpriteFrameNames(kArrowFrame, "", "",
                                                                   [turn](engine::Ref*) { turn(-1); });
    // Both arrows use the same frame; the negative scale mirrors it for the left side.
    left->setScaleX(-1);
    left->setPosition(kLeftArrowX, kArrowY);
    left->setTag(kLeftArrowTag);
    auto* right = engine::MenuItemImage::createWithSpriteFrameNames(kArrowFrame, "", "",
                                                                    [turn](engine::Ref*) { turn(+1); });
    right->setPosition(kRightArrowX, kArrowY);
    right->setTag(kRightArrowTag);
    auto* menu = engine::Menu::createWithItems({left, right});
    menu->setPosition(0, 0);
    addChild(menu, 1, kArrowMenuTag);
    left->runAction(arrowBob());
    right->runAction(arrowBob());

    // Must come last, since it looks up the dots, the marker and both arrows by tag.
    reloadNavigation();
    return true;
}

PageScrollView* PageControlView::getPageScrollView() const {
    return static_cast<PageScrollView*>(getChildByTag(kScrollViewTag));
}
engine::Node* PageControlView::indicator() const {
    return getChildByTag(kIndicatorTag);
}
engine::Menu* PageControlView::arrowMenu() const {
    return static_cast<engine::Menu*>(getChildByTag(kArrowMenuTag));
}
engine::MenuItem* PageControlView::arrow(int tag) const {
    return static_cast<engine::MenuItem*>(arrowMenu()->getChildByTag(tag));
}

void PageControlView::setButtonHeight(float y) {
    arrow(kLeftArrowTag)->setPositionY(y);
    arrow(kRightArrowTag)->setPositionY(y);
}

void PageControlView::setIndicatorHeight(float y) {
    for (int i = 0; i < getPageScrollView()->getPageCount(); ++i)
        indicator()->getChildByTag(kFirstDotTag + i)->setPositionY(y);
    // The marker is not moved by the loop; this brings it to its dot's new height.
    reloadNavigation();
}

void PageControlView::setButtonMenuEnable(bool enable) {
    arrowMenu()->setVisible(enable);
    arrowMenu()->setEnabled(enable);
}

void PageControlView::reloadNavigation() {
    PageScrollView* view = getPageScrollView();
    const int index = view->getCurrentPageIndex();
    // Runs on every drag step too, so the marker jumps to the next dot once the strip is more than
    // 360 points past a page. The check covers a view without pages, where index is 0 but no dot
    // exists.
    if (engine::Node* dot = indicator()->getChildByTag(kFirstDotTag + index))
        indicator()->getChildByTag(kMarkerTag)->setPosition(dot->getPosition());
    arrow(kLeftArrowTag)->setVisible(index > 0);
    // With one page or none, both tests fail and neither arrow shows.
    arrow(kRightArrowTag)->setVisible(index < view->getPageCount() - 1);
}

void PageControlView::onPageScrollViewDidChangePage() {
    reloadNavigation();
    if (mListener) mListener->onPageScrollViewDidChangePage();
}

}  // namespace Fenwaro::Scenes::Menu
