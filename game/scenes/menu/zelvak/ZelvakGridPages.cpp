// The pages with one creature grid: the shared base, the box and the encyclopedia.
#include <cstdio>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/common/ScrollBarFactory.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakBoxContents.h"
#include "game/scenes/menu/zelvak/ZelvakLibraryContents.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

namespace {

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

template <class... Args>
std::string format(const char* pattern, Args... args) {
    // The buffer holds 63 characters and the end mark; longer text is cut. The arguments must
    // match the pattern's types, as with printf: "%3d/%3d" with 7 and 50 gives "  7/ 50".
    char text[64];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

}  // namespace

// --- shared base ---

ContentsArea* ZelvakGridContents::getBackContents() {
    return ZelvakTopContents::create();
}

// Can be called again to change the list type: the old grid and bar leave the tree first. Null
// means that no grid could be made, and callers test for it before decorating icons.
ZelvakIconListView* ZelvakGridContents::setGrid(ZelvakIconListView::ListType type, float bottomMargin) {
    if (mGrid) mGrid->removeFromParent();
    if (mScrollBar) mScrollBar->removeFromParent();
    mGrid = ZelvakIconListView::create(type, false, bottomMargin);
    // Cleared before the early return, so a failed creation leaves no bar belonging to a removed
    // grid.
    mScrollBar = nullptr;
    if (!mGrid) return nullptr;
    mGrid->setTag(kGridTag);
    addChild(mGrid.get(), 0);
    // Also makes this page the scroll delegate, which is how scrollViewDidScroll comes to move the
    // bar.
    mGrid->setListener(this);
    // The bar is made from the finished grid, whose content size is already set during its
    // creation.
    mScrollBar = Fenwaro::Scenes::createScrollBar(mGrid.get());
    if (mScrollBar) {
        mScrollBar->setTag(kScrollBarTag);
        addChild(mScrollBar.get(), 1);
    }
    return mGrid.get();
}

void ZelvakGridContents::setPanel(engine::Node* panel, int z) {
    mPanel = panel;
    if (panel) addChild(panel, z);
}

void ZelvakGridContents::clearBadges() {
    if (!mGrid) return;
    // Badges sit only on owned icons; the cast skips other kinds.
    for (const auto& icon : mGrid->getAllIcons())
        if (auto* owned = dynamic_cast<UserZelvakIcon*>(icon.get())) owned->removeBadge();
}

// Numbers follow the order of choice: for {31, 12}, creature 31 gets 1 and 12 gets 2. Old badges
// are not removed here, so a shrunken choice needs clearBadges first. An id without an icon is
// skipped but still uses up its number.
void ZelvakGridContents::badgeChoice(const std::vector<int>& chosen) {
    if (!mGrid) return;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (auto* owned = dynamic_cast<UserZelvakIcon*>(mGrid->getIcon(chosen[i])))
            owned->addBadge(static_cast<int>(i) + 1);
}

void ZelvakGridContents::pushOwnedStatus(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    // The type is tested too, because blank places and the remove icon are also UserZelvakIcon
    // objects and have no creature to show.
    if (owned && owned->getIconType() == ZelvakIcon::Type::Zelvak)
        pushStatusScene(owned->getUserZelvakId(), Status::UserZelvak, 1);
}

void ZelvakGridContents::scrollViewDidScroll(engine::ScrollView*) {
    if (mScrollBar) mScrollBar->reflectPosition();
}

void ZelvakGridContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    std::vector<engine::Node*> extras;
    if (mScrollBar) extras.push_back(mScrollBar.get());
    // The bar goes in separately, as it does not take part in the stairs. The panel can be null on
    // pages that never set one, so the list may hold a null entry.
    runStairsAnimation({mGrid.get(), mPanel.get()}, direction, duration, kStairsStep, true, extras);
}

void ZelvakGridContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    std::vector<engine::Node*> extras;
    if (mScrollBar) extras.push_back(mScrollBar.get());
    runStairsAnimation({mGrid.get(), mPanel.get()}, direction, duration, kStairsStep, false, extras);
}

// --- count panel ---

engine::Node* ZelvakCountPanelUI::createLayoutNode(const std::string& text) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName("pane_zelvik_007.png");
    sprite->setTag(kSpriteTag);
    sprite->setPosition(700, 315);
    engine::Label* label = Widgets::createLabel(text, 30);
    label->setColor({0, 0, 0});
    // getCountText finds the label by this tag among the sprite's direct children.
    label->setTag(kLabelTag);
    label->setPosition(100, 30);
    sprite->addChild(label);
    return sprite;
}

// --- box ---

void ZelvakBoxContents::initContents() {
    if (ZelvakIconListView* grid = setGrid(ZelvakIconListView::UserBox, 90)) grid->showLevel();
    // The numbers are read once, when the page is built; a later change in the box needs a new
    // panel.
    setPanel(
        ZelvakCountPanelUI::createLayoutNode(format(
            "%3d/%3d", static_cast<int>(user().getUserZelvakInfoList().size()), user().getMaxZelvakBox())),
        2);
}

std::string ZelvakBoxContents::getCountText() const {
    // Needs the panel, so initContents must have run.
    auto* label = dynamic_cast<engine::Label*>(getPanel()->getChildByTag(ZelvakCountPanelUI::kLabelTag));
    return label ? label->getString() : std::string();
}

void ZelvakBoxContents::onZelvakIconTapped(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    if (!owned || owned->getUserZelvakId() < 0) return;
    pushStatusScene(owned->getUserZelvakId(), Status::UserZelvak, 1);
}

// --- encyclopedia ---

void ZelvakLibraryContents::initContents() {
    setGrid(ZelvakIconListView::MasterAll, 90);
    unsigned owned = 0, delivered = 0;
    // Each comparison adds 0 or 1. The left number counts records with status 2, the right one the
    // species marked for delivery, which is also the condition for an icon in the grid.
    for (const auto& record : user().getZelvakDiscoverInfoList())
        owned += record->getStatus() == 2;
    for (const auto& master :
         Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfoList().records())
        delivered += master->isDelivery();
    setPanel(ZelvakCountPanelUI::createLayoutNode(format("%3u/%3u", owned, delivered)), 2);
}

std::string ZelvakLibraryContents::getCountText() const {
    auto* label = dynamic_cast<engine::Label*>(getPanel()->getChildByTag(ZelvakCountPanelUI::kLabelTag));
    return label ? label->getString() : std::string();
}

void ZelvakLibraryContents::onZelvakIconTapped(ZelvakIcon* icon) {
    // A species never met has no record and shows nothing.
    if (!icon || !user().getZelvakDiscoverInfo(icon->getZelvakId())) return;
    pushStatusScene(icon->getZelvakId(), Status::MasterMax, 1);
}

}  // namespace Fenwaro::Scenes::Menu
