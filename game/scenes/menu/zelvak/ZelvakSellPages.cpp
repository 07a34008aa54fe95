// The sell page and its confirmation.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/api/CreatureEndpoints.h"
#include "game/data/resources/FontNames.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/zelvak/ZelvakSellContents.h"
#include "game/scenes/menu/zelvak/ZelvakSellDialogLayer.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Menu {

namespace {

// Dereferenced without a check, so the manager has to exist before the page asks about a creature.
const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

void playSelect() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
}

engine::ControlButton* button(engine::Node* parent, const char* text, int tag, engine::Vec2 at,
                              std::function<void()> action) {
    engine::ControlButton* b = Widgets::createButton("btn_008_normal.png", text, 28, {154, 56});
    b->setTag(tag);
    b->setPosition(at);
    b->addHandler(engine::ControlEvent::TouchUpInside,
                  [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
    parent->addChild(b);
    return b;
}

// A negative tag leaves the label untagged, for texts that are not looked up later.
engine::Label* text(engine::Node* parent, const char* s, float size, engine::Vec2 at, int tag = -1) {
    engine::Label* label = Widgets::createLabel(s, size);
    label->setPosition(at);
    if (tag >= 0) label->setTag(tag);
    parent->addChild(label);
    return label;
}

}  // namespace

// --- the dialog's content ---

engine::Node* ZelvakSellDialogLayerUI::createLayoutNode() {
    using D = ZelvakSellDialogLayer;
    // The panel hangs below a plain root, so the layer's getters go through PanelTag first and
    // then through the child's own tag. Moving a tagged child out of the panel breaks those
    // lookups.
    engine::Node* root = engine::Node::create();
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({680, 500});
    panel->setTag(D::PanelTag);
    root->addChild(panel);
    for (const auto& [s, y] :
         {std::pair{"選択したゼルバクを売却します。", 470.0f}, std::pair{"本当によろしいですか？", 130.0f}})
        text(panel, s, 26, {340, y})->setColor({0, 0, 0});
    text(panel, "価格は", 26, {170, 190})->setColor({0, 0, 0});
    // The zero is a placeholder that changeIcon overwrites before the dialog is shown.
    engine::LabelBMFont* price = engine::LabelBMFont::create("0", ResourcesPath::Font::Bitmap);
    price->setTag(D::PriceTag);
    price->setColor({255, 235, 0});
    price->setPosition(320, 190);
    panel->addChild(price);
    text(panel, "円になります。", 26, {490, 190})->setColor({0, 0, 0});
    button(panel, "はい", D::YesTag, {199, 57}, nullptr);
    button(panel, "いいえ", D::NoTag, {479, 57}, nullptr);
    // The icons get a holder of their own so that changeIcon can drop them all without touching
    // the texts and buttons beside them.
    engine::Layer* holder = engine::Layer::create();
    holder->setTag(D::HolderTag);
    panel->addChild(holder);
    return root;
}

ZelvakSellDialogLayer* ZelvakSellDialogLayer::create() {
    return engine::createWithInit<ZelvakSellDialogLayer>();
}

// The getters and changeIcon use mLayout without a null check, so they may be called only after
// this has succeeded.
bool ZelvakSellDialogLayer::init() {
    if (!Layer::init()) return false;
    mLayout = ZelvakSellDialogLayerUI::createLayoutNode();
    addChild(mLayout);
    return true;
}

engine::ControlButton* ZelvakSellDialogLayer::getYesButton() const {
    // The panel lookup is not checked, while a child of another type comes back as null from the
    // cast.
    return dynamic_cast<engine::ControlButton*>(mLayout->getChildByTag(PanelTag)->getChildByTag(YesTag));
}

engine::ControlButton* ZelvakSellDialogLayer::getNoButton() const {
    return dynamic_cast<engine::ControlButton*>(mLayout->getChildByTag(PanelTag)->getChildByTag(NoTag));
}

engine::Node* ZelvakSellDialogLayer::getIconHolder() const {
    return mLayout->getChildByTag(PanelTag)->getChildByTag(HolderTag);
}

void ZelvakSellDialogLayer::changeIcon(const std::vector<int>& userZelvakIds, int price) {
    engine::Node* holder = getIconHolder();
    // The layer is reused for each opening, so the icons of the previous choice go first.
    holder->removeAllChildren();
    // One row sits near the middle of the space between the texts; with six or more icons the
    // first row moves up from 355 to 415 to make room for the second.
    const float top = userZelvakIds.size() > 5 ? 415 : 355;
    for (std::size_t i = 0; i < userZelvakIds.size(); ++i) {
        UserZelvakIcon* icon = UserZelvakIcon::createWithUserZelvakID(userZelvakIds[i]);
        // A creature without an icon is skipped but keeps its cell, because positions follow the
        // index and not the number of icons added.
        if (!icon) continue;
        // The row comes from an integer division before the cast. With eight creatures, index 7 is
        // column 2 of row 1: x is 95 + 250 = 345 and y is 415 - 125 = 290.
        icon->setPosition(95 + 125 * static_cast<float>(i % 5), top - 125 * static_cast<float>(i / 5));
        holder->addChild(icon);
    }
    if (auto* label =
            dynamic_cast<engine::LabelBMFont*>(mLayout->getChildByTag(PanelTag)->getChildByTag(PriceTag)))
        label->setString(std::to_string(price));
}

// --- the page ---

int ZelvakSellContents::priceOf(const std::vector<int>& userZelvakIds) {
    // An id without user data adds nothing. A creature with base value 100 at level 12 and one
    // with 50 at level 3 give 1200 + 150 = 1350.
    int total = 0;
    for (int id : userZelvakIds)
        if (const auto* z = user().getUserZelvakInfo(id)) total += z->getInitialSellValue() * z->getLevel();
    return total;
}

void ZelvakSellContents::initContents() {
    mLayout = engine::Layer::create();
    mLayout->setContentSize({720, 1280});
    auto* bottom = engine::Sprite::createWithSpriteFrameName("pane_zelvik_006.png");
    bottom->setTag(BottomTag);
    bottom->setPosition(360, 220);
    mLayout->addChild(bottom);
    // The bar's children are placed as fractions of its width, so they follow the sprite if its
    // size changes.
    const float w = bottom->getContentSize().width;
    for (const auto& [s, tag, x] : {std::tuple{"売り値合計", 2, w * 0.15f},
                                    std::tuple{"選択枚数", 3, w * 0.6f}, std::tuple{"円", 4, w * 0.45f}})
        text(bottom, s, 24, {x, 60}, tag)->enableShadow({0, 0, 0, 255}, {1, -2});
    for (const auto& [tag, x] : {std::pair{static_cast<int>(TotalTag), w * 0.32f},
                                 std::pair{static_cast<int>(CountTag), w * 0.75f}}) {
        // Created empty; the refresh at the end of this method fills in both values.
        engine::LabelBMFont* value = engine::LabelBMFont::create("", ResourcesPath::Font::Bitmap);
        value->setTag(tag);
        value->setPosition(x, 60);
        bottom->addChild(value);
    }
    // The handlers hold a raw pointer to this page, so the buttons must not fire after it is gone.
    button(bottom, "クリア", 7, {w * 0.25f, 15}, [this] { onTapClear(); });
    button(bottom, "売却", 8, {w * 0.75f, 15}, [this] { onTapSell(); });
    addChild(mLayout.get(), kLayoutZ);
    setPanel(nullptr, 0);
    // Comes last because showTotalMoney looks up the bar and its two value labels by tag without
    // checking that they exist.
    refreshZelvakIconListView();
}

void ZelvakSellContents::refreshZelvakIconListView() {
    // Without a grid only the icon setup is skipped; the total and count are still brought up to
    // date.
    if (ZelvakIconListView* grid = setGrid(ZelvakIconListView::UserAll, 130)) {
        grid->showLevel();
        grid->changeUseLabelInAllParty();
    }
    // Has to follow setGrid, since the badges are put on the icons of the current grid.
    showBadges();
    showTotalMoney();
}

void ZelvakSellContents::onFinishEnterAnimation() {
    // Built once per entry and kept hidden; onTapSell fills and shows it. Until this has run, the
    // sell button plays its sound and does nothing more.
    auto* layer = ZelvakSellDialogLayer::create();
    mDialogLayer = layer;
    layer->getYesButton()->addHandler(engine::ControlEvent::TouchUpInside,
                                      [this](engine::Ref*, engine::ControlEvent) { onTapYes(); });
    layer->getNoButton()->addHandler(engine::ControlEvent::TouchUpInside,
                                     [this](engine::Ref*, engine::ControlEvent) { onTapNo(); });
    mDialog = Keltra::NodeDialog::createWithNode(layer);
    if (!mDialog) return;
    // The dialog is attached to the menu frame and not to this page, which is why destructContents
    // has to remove it itself.
    if (MenuFrameInterface* frame = getMenuFrame()) frame->addChildToFront(mDialog.get());
    mDialog->setPosition(360, 640);
    mDialog->setVisible(false);
}

void ZelvakSellContents::destructContents() {
    // Detached before the reference is dropped, as the frame would otherwise keep the dialog and
    // its handlers, which point at this page.
    if (mDialog) mDialog->removeFromParent();
    mDialog = nullptr;
    mDialogLayer = nullptr;
}

void ZelvakSellContents::removeAllBadges() {
    if (!getIconListView()) return;
    for (const auto& icon : getIconListView()->getAllIcons())
        if (auto* owned = dynamic_cast<UserZelvakIcon*>(icon.get())) owned->removeBadge();
}

void ZelvakSellContents::showBadges() {
    if (!getIconListView()) return;
    // Badges count from 1 in the order of choosing. A chosen id whose icon is not in the grid is
    // passed over, but the later numbers do not close up.
    for (std::size_t i = 0; i < mChoice.size(); ++i)
        if (auto* owned = dynamic_cast<UserZelvakIcon*>(getIconListView()->getIcon(mChoice[i])))
            owned->addBadge(static_cast<int>(i) + 1);
}

void ZelvakSellContents::showTotalMoney() {
    // Both buffers hold the widest int values. A total of 1350 becomes " 1350" and three chosen
    // creatures become " 3/10", padded so that short numbers keep their width.
    char total[32], count[32];
    std::snprintf(total, sizeof total, "%5d", priceOf(mChoice));
    std::snprintf(count, sizeof count, "%2d/%2d", static_cast<int>(mChoice.size()), kMaxChoice);
    engine::Node* bottom = mLayout->getChildByTag(BottomTag);
    // The casts are unchecked, so TotalTag and CountTag must stay on bitmap font labels.
    static_cast<engine::LabelBMFont*>(bottom->getChildByTag(TotalTag))->setString(total);
    static_cast<engine::LabelBMFont*>(bottom->getChildByTag(CountTag))->setString(count);
}

void ZelvakSellContents::onZelvakIconTapped(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    // Icons that are not of an owned creature, or that carry a negative id, are ignored without a
    // sound.
    if (!owned || owned->getUserZelvakId() < 0) return;
    const int id = owned->getUserZelvakId();
    // Party members are not for sale.
    if (user().isInEachParty(id)) return;
    playSelect();
    // All badges go before the list changes, because removing an entry renumbers those after it.
    // With 7, 9 and 12 chosen, tapping 9 leaves 7 and 12, and the badge on 12 turns from 3 into 2.
    removeAllBadges();
    // A second tap takes the creature out again, even when the list is full. With ten chosen, a
    // tap on an eleventh matches neither branch and the list stays as it is.
    if (const auto it = std::find(mChoice.begin(), mChoice.end(), id); it != mChoice.end())
        mChoice.erase(it);
    else if (static_cast<int>(mChoice.size()) < kMaxChoice)
        mChoice.push_back(id);
    showBadges();
    showTotalMoney();
}

void ZelvakSellContents::onZelvakIconLongTapped(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    // Party members are not filtered out here, so their status can be opened although they cannot
    // be chosen.
    if (!owned || owned->getUserZelvakId() < 0) return;
    pushStatusScene(owned->getUserZelvakId(), Status::UserZelvak, 1);
}

void ZelvakSellContents::onTapSell() {
    playSelect();
    if (mChoice.empty() || !mDialog || !mDialogLayer) return;
    mDialog->setVisible(true);
    // Filled from the current list at each opening, so the icons and the price match what onTapYes
    // will send.
    mDialogLayer->changeIcon(mChoice, priceOf(mChoice));
    mDialog->show(kDialogSeconds);
}

void ZelvakSellContents::onTapClear() {
    playSelect();
    // No call to showBadges is needed afterwards, since an empty list has no badges to draw.
    removeAllBadges();
    mChoice.clear();
    showTotalMoney();
}

void ZelvakSellContents::onTapNo() {
    // The dialog acts only while it is up: a second press while it hides does nothing.
    if (!mDialog || !mDialog->isShown()) return;
    playSelect();
    mDialog->hide(kDialogSeconds);
}

void ZelvakSellContents::onTapYes() {
    if (!mDialog || !mDialog->isShown()) return;
    playSelect();
    // Hidden before the request starts, and the list is kept because startAPI still reads it.
    mDialog->hide(kDialogSeconds);
    startAPI();
}

void ZelvakSellContents::startAPI() {
    // Without a network nothing is sent, and the choice stays so that the player can try again.
    if (!requireNetwork()) return;
    requestStarted(API::ZelvakSell::getInstance()->request(this, 0, mChoice));
}

void ZelvakSellContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    // The user data is reloaded before the grid is rebuilt below. Without a frame both calls are
    // skipped, but the page is still refreshed.
    if (MenuFrameInterface* frame = getMenuFrame()) {
        frame->tapBlockOff();
        frame->reloadUserData();
    }
    // Cleared before the refresh, which draws the badges and the total from this list and would
    // otherwise count the sold creatures.
    mChoice.clear();
    refreshZelvakIconListView();
}

void ZelvakSellContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    // The list is not touched here, so the same creatures are still chosen afterwards.
    failRequest(response);
}

}  // namespace Fenwaro::Scenes::Menu
