/*
 * Sets up the menu used between the tutorial battles and drives its guide overlay. Start-up turns
 * the stored progress into a first page, and that page is told of its entry once the scene
 * transition has ended. Pages then call back into the scene to lock or unlock tabs and to place
 * the light and the arrow. A tab tap passes one check on the unlocked flags and the tap block,
 * then either swaps in a tutorial page or goes on to the normal menu's handler. The tabs start
 * locked, so a page must enable one before it responds.
 */
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"

#include "game/scenes/tutorial/menu/TutorialQuestResultContents.h"

#include "engine/core/Director.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/PartyDefineContents.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/menu/TutorialGachaTopContents.h"
#include "game/scenes/tutorial/menu/TutorialGachaZelvakStoneContents.h"
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceContents.h"
#include "game/scenes/tutorial/menu/TutorialZelvakTopContents.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

using Menu::MenuTabItem;

// Fixed height of the arrow over a tab; its x comes from the tab item.
constexpr float kArrowY = 250;
// The row figures describe row 0 of a list. A pitch of 116 less a height of 94 leaves a gap of 22
// between rows, and the arrow height 835 is the row's top edge, 741 + 94. Nothing here is read
// from the table, so a change to its layout has to be repeated in these numbers.
constexpr float kRowLeftFromCentre = 314;
constexpr float kRowBottom = 741;
constexpr float kRowPitch = 116;
constexpr float kRowWidth = 620;
constexpr float kRowHeight = 94;
constexpr float kRowArrowY = 835;

engine::Size visibleSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

}  // namespace

MenuScene* MenuScene::create() {
    return engine::createWithInit<MenuScene>();
}

engine::Scene* MenuScene::createScene() {
    return Keltra::detail::wrapInScene(create());
}

// Both arguments are ignored: the base gets the Tutorial entrance and no values, and its failure
// ends the set-up before anything is added. The overlay is made before the page, so that a page
// finds it through getSupportLayer. A progress that maps to no page still returns true, with no
// first page set.
bool MenuScene::initSceneWithArgs(EntranceType, const engine::ValueMap&) {
    if (!Menu::MenuScene::initSceneWithArgs(Menu::MenuScene::Tutorial, {})) return false;
    mSupportLayer = SupportLayer::create();
    // A missing overlay does not stop the menu: the guide methods below test for it and return.
    if (mSupportLayer) {
        mSupportLayer->setContentSize(getContentSize());
        mSupportLayer->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(mSupportLayer.get());
    }
    switch (menuPageFor(storedProgress())) {
        case TutorialMenuPage::QuestDungeon:
            initQuestDungeonContents();
            break;
        case TutorialMenuPage::QuestResult:
            initQuestResultContents();
            break;
        case TutorialMenuPage::ZelvakTop:
            initZelvakTopContents();
            break;
        case TutorialMenuPage::ZelvakReinforce:
            initZelvakReinforceContents();
            break;
        case TutorialMenuPage::GachaTop:
            addFirstPage(GachaTopContents::create(), false, MenuTabItem::Gacha);
            break;
        case TutorialMenuPage::StoneGacha:
            addFirstPage(GachaZelvakStoneContents::create(), false, MenuTabItem::Gacha);
            break;
        case TutorialMenuPage::None:
            break;
    }
    return true;
}

// Does by hand what goes with a first page: selects its tab, sets the title and starts the page's
// info. A null page leaves the tab and title untouched, so they never name a page that was not
// set.
void MenuScene::addFirstPage(Menu::ContentsArea* page, bool inner, ItemType tab) {
    if (!page) return;
    setFirstContents(page, inner);
    setTabItemSelected(tab, true);
    setContentsTitle(page);
    startContentsInfo(page);
}

void MenuScene::initQuestDungeonContents() {
    addFirstPage(QuestDungeonContents::create(), true, MenuTabItem::Quest);
}

void MenuScene::initQuestResultContents() {
    const int dungeonId = Data::Server::QuestDataManager::getInstance()->getDungeonId();
    if (Data::Helper::getDungeonInfo(dungeonId)) {
        addFirstPage(QuestResultContents::create(), false, MenuTabItem::Quest);
        return;
    }
    // The quest is gone (the app restarted before its result was sent): the last quest is played again.
    rollBackProgress();
    // The rollback has to come first, because the dungeon page reads the stored progress when it
    // has entered and picks its guide from it.
    initQuestDungeonContents();
}

void MenuScene::initZelvakTopContents() {
    addFirstPage(ZelvakTopContents::create(), true, MenuTabItem::Zelvak);
}

void MenuScene::initZelvakReinforceContents() {
    const auto& owned = Data::Server::UserDataManager::getInstance()->getUserZelvakInfoList();
    if (owned.empty()) {
        // Nothing to reinforce: the creature top keeps the tutorial going.
        initZelvakTopContents();
        return;
    }
    int base = owned.front()->getUserZelvakId();
    // The first creature of level 2 or more replaces the front one as the base. With levels 1, 1,
    // 3, 5 the third is taken; with every level at 1 the front one stays.
    for (const auto& zelvak : owned)
        if (zelvak && zelvak->getLevel() >= 2) {
            base = zelvak->getUserZelvakId();
            break;
        }
    addFirstPage(ZelvakReinforceContents::create(base), true, MenuTabItem::Zelvak);
}

void MenuScene::onEnterTransitionDidFinish() {
    Menu::MenuScene::onEnterTransitionDidFinish();
    // The first page was added without the page change that would tell it.
    if (!mFirstPageEntered && getCurrentContents()) getCurrentContents()->onFinishEnterAnimation();
    // Set even when there was no page, so a later transition of this scene does not tell a page a
    // second time.
    mFirstPageEntered = true;
}

void MenuScene::onKeyReleased(engine::KeyCode, engine::Event*) {}

// Shared gate of the six tab handlers. An item outside the tab range counts as locked, so it never
// acts.
bool MenuScene::tabActs(ItemType item) const {
    return isMenuTabEnabled(item) && !isTapBlocked();
}

// Home, shop and friend have no tutorial page, so an unlocked tap goes to the normal menu's
// handler. Quest, zelvak and gacha leave the base handler out and open the tutorial's own pages.
void MenuScene::onTapHome(engine::Ref* sender, engine::ControlEvent event) {
    if (tabActs(MenuTabItem::Home)) Menu::MenuScene::onTapHome(sender, event);
}

void MenuScene::onTapShop(engine::Ref* sender, engine::ControlEvent event) {
    if (tabActs(MenuTabItem::Shop)) Menu::MenuScene::onTapShop(sender, event);
}

void MenuScene::onTapFriend(engine::Ref* sender, engine::ControlEvent event) {
    if (tabActs(MenuTabItem::Friend)) Menu::MenuScene::onTapFriend(sender, event);
}

void MenuScene::onTapQuest(engine::Ref*, engine::ControlEvent) {
    if (!tabActs(MenuTabItem::Quest)) return;
    Fenwaro::playSE(ResourcesPath::SE::Select);
    const int progress = storedProgress();
    // From 0 to 2 the tap goes through startPartyDefineAPI, so that an open party editor sends its
    // parties before the dungeon list replaces it. From 3 up to kProgressFinished there is nothing
    // to send and the list opens directly. Any other value leaves the page as it is, after the
    // select sound.
    if (progress >= 0 && progress <= 2) {
        startPartyDefineAPI(MenuTabItem::Quest, false);
    } else if (progress >= 3 && progress <= kProgressFinished) {
        changeToQuestDungeon();
        if (mSupportLayer) mSupportLayer->resetAll(0);
    }
}

void MenuScene::onTapZelvak(engine::Ref*, engine::ControlEvent) {
    if (!tabActs(MenuTabItem::Zelvak)) return;
    Fenwaro::playSE(ResourcesPath::SE::Select);
    changeToTop(MenuTabItem::Zelvak, ZelvakTopContents::create());
    if (mSupportLayer) mSupportLayer->resetAll(0);
}

void MenuScene::onTapGacha(engine::Ref*, engine::ControlEvent) {
    if (!tabActs(MenuTabItem::Gacha)) return;
    Fenwaro::playSE(ResourcesPath::SE::Select);
    changeToTop(MenuTabItem::Gacha, GachaTopContents::create());
    if (mSupportLayer) mSupportLayer->resetAll(0);
}

// Marks the tab first, then asks for the page change. A null page returns before either, which
// keeps the marked tab and the shown page in agreement.
void MenuScene::changeToTop(ItemType item, Menu::ContentsArea* page) {
    if (!page) return;
    getMenuTab()->itemCallback(item);
    requestChangeContents(page, Menu::ContentsChangeDirection::Forward, true);
}

void MenuScene::changeToQuestDungeon() {
    changeToTop(MenuTabItem::Quest, QuestDungeonContents::create());
}

// Neither argument is used; the current page alone decides. The contents id is compared before the
// cast, and a page that fails either test counts as no party editor.
bool MenuScene::startPartyDefineAPI(ItemType, bool) {
    Menu::ContentsArea* current = getCurrentContents();
    auto* party = current && current->getContentsId() == kPartyEditContentsId
                      ? dynamic_cast<Menu::PartyDefineContents*>(current)
                      : nullptr;
    if (!party) {
        changeToQuestDungeon();
        return true;
    }
    // The list opens from the callback, so the party page stays in place until it reports back.
    party->startPartyDefineAPI([this] { changeToQuestDungeon(); });
    return true;
}

// Pages call this on entering and then enable the tab their step needs, so a tab unlocked by an
// earlier page does not stay open.
void MenuScene::disableMenuTab() {
    mTabEnabled.fill(false);
}

// An item outside 0 to kItemCount - 1 is ignored, which keeps the array index in range.
void MenuScene::enableMenuTab(int item) {
    if (item >= 0 && item < MenuTabItem::kItemCount) mTabEnabled[static_cast<std::size_t>(item)] = true;
}

bool MenuScene::isMenuTabEnabled(int item) const {
    return item >= 0 && item < MenuTabItem::kItemCount && mTabEnabled[static_cast<std::size_t>(item)];
}

engine::Rect MenuScene::tabItemRect(ItemType item) const {
    Menu::MenuTab* tab = getMenuTab();
    engine::Node* node = tab ? tab->getItem(item) : nullptr;
    if (!node || !node->getParent()) return {};
    // The bounding box is relative to the item's parent, so the parent converts its origin to
    // world space. The size is carried over unchanged and therefore fits only while no ancestor of
    // the item is scaled.
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
    return {origin.x, origin.y, box.size.width, box.size.height};
}

void MenuScene::showShadowOnMenuTab() {
    if (!mSupportLayer) return;
    const engine::Size visible = visibleSize();
    mSupportLayer->clearSpotlight();
    // The rectangle starts at the top of the tab bar and is a full visible height tall, so it runs
    // 270 past the top edge and leaves no gap there. At a visible height of 1136 it ends at 1406.
    mSupportLayer->setSpotlight(engine::Rect{0, kTabBarHeight, visible.width, visible.height});
    mSupportLayer->enableShadow(0);
}

void MenuScene::showSpotlightToMenuTabItem(ItemType item) {
    if (!mSupportLayer) return;
    mSupportLayer->setSpotlight(tabItemRect(item));
    mSupportLayer->enableShadow(0);
}

// The arrow stands over the middle of the item: an item at x 100 and 106 wide puts it at x 153. A
// tab that is not there gives an empty rectangle, and so x 0.
void MenuScene::startArrowOnMenuTabItem(ItemType item) {
    if (!mSupportLayer) return;
    const engine::Rect rect = tabItemRect(item);
    mSupportLayer->startArrow({rect.origin.x + rect.size.width / 2, kArrowY}, 0);
}

// Rows count from 0 at the top, and each step down subtracts one pitch. With a visible width of
// 640, row 2 is lit from (6, 509) at 620 by 94, and its arrow stands at (320, 603), the row's top
// edge.
void MenuScene::showSpotlightAndArrowOnTableViewCell(int row) {
    if (!mSupportLayer) return;
    const float centre = visibleSize().width / 2;
    const float pitch = kRowPitch * static_cast<float>(row);
    mSupportLayer->setSpotlight(
        engine::Rect{centre - kRowLeftFromCentre, kRowBottom - pitch, kRowWidth, kRowHeight});
    mSupportLayer->enableShadow(0);
    // The arrow follows the lit row.
    mSupportLayer->startArrow({centre, kRowArrowY - pitch}, 0);
}

}  // namespace Fenwaro::Scenes::Tutorial
