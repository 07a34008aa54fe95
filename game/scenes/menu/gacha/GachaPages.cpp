// The gacha top and the two draw pages.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/WebView.h"
#include "game/api/ShopEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/server/GachaDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/common/StairsAnimation.h"
#include "game/scenes/gacha/GachaScene.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/gacha/GachaFriendContents.h"
#include "game/scenes/menu/gacha/GachaTopContents.h"
#include "game/scenes/menu/gacha/GachaZelvakStoneContents.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/SoundManager.h"
#include "keltra/services/ValueHelper.h"
#include "keltra/ui/ScrollBar.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Menu {

namespace {

// Used by the stone page, which drops these frames from the cache before it opens the draw scene.
constexpr const char* kFriendGachaAtlas = "texture/friend_gacha_scene.plist";
constexpr float kFriendSceneFadeSeconds = 0.8f;

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}
void playSelect() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
}

// The arguments go straight to snprintf, so they must be plain values that match the pattern. The
// result holds at most 127 bytes and longer text is cut; Japanese characters take three bytes each
// in UTF-8.
template <class... Args>
std::string format(const char* pattern, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                        engine::Size box = {}, int tag = -1) {
    engine::Label* label = Widgets::createLabel(text, size, box);
    label->setPosition(at);
    // Tag 0 is set like any other; only a negative one leaves the label untagged, for texts that
    // are not looked up again.
    if (tag >= 0) label->setTag(tag);
    parent->addChild(label);
    return label;
}

// The handler keeps its own copy of `action`. The pages pass lambdas that capture `this`, so a
// button must not be tapped after its page is gone.
engine::ControlButton* addDrawButton(engine::Node* parent, const char* title, int tag, engine::Vec2 at,
                                     std::function<void()> action) {
    engine::ControlButton* button = Widgets::createButton("btn_008_normal.png", title, 30, {154, 48});
    button->setZoomOnTouchDown(true);
    button->setTag(tag);
    button->setPosition(at);
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
    parent->addChild(button);
    return button;
}

// The answer's `data`/`user` map; empty when it has none.
const engine::ValueMap& answeredUser(const engine::ValueMap& body) {
    // The result is a reference that may point into `body`, so callers keep the converted answer
    // in a named local for as long as they read from it.
    return Keltra::ValueHelper::peekMap(Keltra::ValueHelper::peekMap(body, "data"), "user");
}

// The draw's new species: `zelvak_id` of every `data`/`user`/`add_zelvak_discoveries` entry of status 2.
std::vector<int> discoveriesOf(const engine::HttpResponse* response) {
    std::vector<int> ids;
    const engine::ValueMap body = API::convertResponseToValueMap(response);
    for (const engine::Value& entry :
         Keltra::ValueHelper::peekVector(answeredUser(body), "add_zelvak_discoveries")) {
        const engine::ValueMap e = Keltra::ValueHelper::toMap(entry, {});
        const int id = Keltra::ValueHelper::getInt(e, "zelvak_id", -1);
        // An entry lacking either key reads as -1 and is skipped. Entries {id 5, status 2}, {id 7,
        // status 1} and {status 2} give just 5.
        if (Keltra::ValueHelper::getInt(e, "status", -1) == 2 && id != -1) ids.push_back(id);
    }
    return ids;
}

// The owned ids of the drawn creatures: those the answer added (`data`/`user`/`add_user_zelvaks`), in its
// order and as far as the player now owns them; without that list, the `count` newest creatures, newest
// first. The tail alone would show old creatures when fewer were added than asked for.
std::vector<int> drawnCreatures(const engine::HttpResponse* response, int count) {
    std::vector<int> ids;
    const engine::ValueMap body = API::convertResponseToValueMap(response);
    const engine::ValueMap& u = answeredUser(body);
    const auto added = u.find("add_user_zelvaks");
    // Only a missing list, or a value that is not a list, leads to the fallback. A list that is
    // present but empty returns no creatures.
    if (added != u.end() && added->second.getType() == engine::Value::Type::Vector) {
        for (const engine::Value& entry : added->second.asValueVector()) {
            const int id =
                Keltra::ValueHelper::getInt(Keltra::ValueHelper::toMap(entry, {}), "user_zelvak_id", -1);
            // The id is checked against the player's stored creatures, so the answer's new
            // creatures have to be in the user data before this runs.
            if (id != -1 && user().getUserZelvakInfo(id)) ids.push_back(id);
        }
        return ids;
    }
    // Relies on the list having the newest creature last. With owned ids 4, 8, 9, 12 and a count
    // of 3 the result is 12, 9, 8; a list shorter than `count` is returned whole.
    const auto& list = user().getUserZelvakInfoList();
    for (auto it = list.rbegin(); it != list.rend() && static_cast<int>(ids.size()) < count; ++it)
        ids.push_back((*it)->getUserZelvakId());
    return ids;
}

}  // namespace

// --- top ---

engine::Node* GachaTopContentsUI::createLayoutNode() {
    // The tree is root, then the background layer, then the panel and the message frame side by
    // side. Lookups by tag go through the background, so moving a node to another level breaks
    // them.
    engine::Node* root = engine::Node::create();
    root->setContentSize({720, 1280});
    engine::Layer* background = engine::Layer::create();
    background->setTag(GachaTopContents::kBackgroundTag);
    root->addChild(background);
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({620, 310});
    panel->setAnchorPoint({0.5f, 1});
    panel->setPosition(360, 600);
    panel->setTag(GachaTopContents::kPanelTag);
    background->addChild(panel);
    engine::Layer* frame = engine::Layer::create();
    frame->setContentSize({550, 270});
    // The layer is placed by its lower left corner, so half its size is taken from the centre
    // (360, 445), giving (85, 310). The panel hangs from y 600 down to 290, which leaves 20 units
    // above and below the frame.
    frame->setPosition(360 - 275, 445 - 135);
    frame->setTag(GachaTopContents::kMessageFrameTag);
    background->addChild(frame);
    return root;
}

void GachaTopContents::initContents() {
    TouchClearTableView* table = createTableView({"友だちガチャ", "レアガチャ"}, CellColor::Color0);
    addChild(table);
    addChild(createScrollBar(table));
    mLayout = GachaTopContentsUI::createLayoutNode();
    addChild(mLayout.get());
    // The badge on the first row is the number of draws the points pay for, so 650 points give 3.
    // Unlike the count on the friend page it is not capped at ten.
    setBadgeValue(0, user().getFriendPoint() / kFriendPointsPerDraw);
}

// The web view is made only when the slide is over, so it takes no part in the enter animation. If
// none can be created, the page simply stays without a message.
void GachaTopContents::onFinishEnterAnimation() {
    engine::Node* background = mLayout->getChildByTag(kBackgroundTag);
    engine::Node* frame = background->getChildByTag(kMessageFrameTag);
    engine::WebView* web = engine::WebView::create();
    if (!web) return;
    web->loadURL("");
    web->setContentSize(frame->getContentSize());
    // The frame's position can be copied as it is because the web view becomes a child of the same
    // background layer.
    web->setPosition(frame->getPosition());
    background->addChild(web);
    web->loadHTMLString(Data::Server::GachaDataManager::getInstance()->getValidGachaMessage(), "");
}

void GachaTopContents::runStairs(ContentsChangeDirection direction, float duration, bool entering) {
    // The moving parts are listed from top to bottom: the two rows, then the background with the
    // message. A row for which the table has no cell is left out.
    std::vector<engine::Node*> nodes;
    for (long row : {0L, 1L})
        if (engine::TableViewCell* cell = getTableView()->cellAtIndex(row)) nodes.push_back(cell);
    nodes.push_back(mLayout->getChildByTag(kBackgroundTag));
    // This page slides the other way round from the table pages.
    Scenes::runStairsAnimation(nodes, direction != ContentsChangeDirection::Forward, duration,
                               TableContentsBase::kStairsStep, entering);
}

void GachaTopContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    runStairs(direction, duration, true);
}

void GachaTopContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    runStairs(direction, duration, false);
}

void GachaTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    ContentsAreaManagerInterface* manager = getManager();
    if (!manager || !cell) return;
    ContentsArea* next = nullptr;
    // The indexes follow the order of the titles given to createTableView, and the badge in
    // initContents relies on it too. Another index leaves `next` null and the page stays.
    if (cell->getIdx() == 0) next = GachaFriendContents::create();
    if (cell->getIdx() == 1) next = GachaZelvakStoneContents::create();
    if (next) manager->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

// --- draw pages: shared ---

engine::Node* GachaDrawContentsUI::createLayoutNode(const char* heading, const char* description,
                                                    float descriptionHeight, float descriptionY,
                                                    const char* price) {
    // Everything a page adds or looks up belongs in the inner layer, because that is the node that
    // slides. The texts made here carry no tag, as they do not change later.
    engine::Node* root = engine::Node::create();
    root->setContentSize({720, 1280});
    engine::Layer* inner = engine::Layer::create();
    inner->setTag(GachaDrawContents::kInnerTag);
    root->addChild(inner);
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({630, 450});
    panel->setPosition(360, 570);
    panel->setTag(GachaDrawContents::kPanelTag);
    inner->addChild(panel);
    auto* header = engine::Sprite::createWithSpriteFrameName("pane_common_010.png");
    header->setPosition(360, 710);
    inner->addChild(header);
    // The heading is a child of the header, so its position is measured within the header image
    // and not on the page.
    addLabel(header, heading, 30, {189, 18});
    addLabel(inner, description, 24, {360, descriptionY}, {440, descriptionHeight});
    addLabel(inner, price, 24, {360, 544});
    return root;
}

ContentsArea* GachaDrawContents::getBackContents() {
    return GachaTopContents::create();
}

// Must come before part, label and the two animations, which use mLayout without a test. The page
// holds its own reference besides the one from addChild.
void GachaDrawContents::setLayoutNode(engine::Node* layout) {
    mLayout = layout;
    addChild(layout);
}

engine::Node* GachaDrawContents::part(int tag) const {
    return mLayout->getChildByTag(kInnerTag)->getChildByTag(tag);
}

// Gives null for a part that is not a label, such as a button. The pages use the result directly,
// so each tag they ask for has to be added as a label in initContents first.
engine::Label* GachaDrawContents::label(int tag) const {
    return dynamic_cast<engine::Label*>(part(tag));
}

void GachaDrawContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mLayout->getChildByTag(kInnerTag)}, direction, duration, kStairsStep, true);
}

void GachaDrawContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mLayout->getChildByTag(kInnerTag)}, direction, duration, kStairsStep, false);
}

bool GachaDrawContents::boxHasRoom() {
    // Asks for one free place, whatever the number of draws: at 99 of 100 a ten-draw goes on to
    // the request, at 100 of 100 the dialog appears.
    if (static_cast<int>(user().getUserZelvakInfoList().size()) < user().getMaxZelvakBox()) return true;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    showMessageDialog({win.width / 2, win.height / 2}, "",
                      "ゼルバクボックスがいっぱいです。ボックスを拡張する等してください。", nullptr);
    return false;
}

void GachaDrawContents::startAPI(int count) {
    // The checks run from the cheapest on: the network, then a gacha on offer for the category.
    // Each failure ends here, before a request is made or the indicator shown.
    if (!requireNetwork()) return;
    const Data::GachaInfo* gacha =
        Data::Server::GachaDataManager::getInstance()->getValidGachaInfo(getCategory());
    if (!gacha) {
        showAPIFailDialog(true, nullptr, nullptr);
        return;
    }
    // Category 0, the friend page, uses the free endpoint and others the paid one. The page passes
    // itself as the receiver, so the answer arrives in its own onAPIRequest methods.
    const bool accepted = getCategory() == 0
                              ? API::GachaFree::getInstance()->request(this, 0, gacha->getId(), count)
                              : API::GachaPaid::getInstance()->request(this, 0, gacha->getId(), count);
    // The indicator appears only once the request has been taken on; a refused one must not leave
    // it on screen.
    if (requestStarted(accepted)) Platform::showIndicator();
}

// --- friend page ---

void GachaFriendContents::initContents() {
    engine::Node* layout = GachaDrawContentsUI::createLayoutNode(
        "友だちガチャ",
        "友だちポイントを消費して引ける無料のガチャです。レアなゼルバクが手に入ることがあります。", 110, 620,
        "1回：200ポイント");
    setLayoutNode(layout);
    engine::Node* inner = layout->getChildByTag(kInnerTag);
    addLabel(inner, "", 24, {360, 510}, {500, 30}, kLine3Tag)->setColor({255, 228, 0});
    addLabel(inner, "", 24, {360, 466.56f}, {500, 30}, kLine4Tag);
    // The buttons and the shortage text share one line, and refreshAllView picks what is seen. The
    // outer two sit 133 units either side of the centre for when both draws are possible; the
    // centre one stands alone.
    addDrawButton(inner, "引く", kOnceLeftTag, {227, 405}, [this] { onTapOnce(); });
    addDrawButton(inner, "引く", kOnceCentreTag, {360, 405}, [this] { onTapOnce(); });
    addDrawButton(inner, "", kManyTag, {493, 405}, [this] { onTapMany(); });
    addLabel(inner, "友だちポイントが足りません", 30, {360, 405}, {}, kShortTag)->setColor({255, 38, 0});
    // Has to be last, since it looks up by tag the parts added above.
    refreshAllView();
}

void GachaFriendContents::refreshAllView() {
    const int points = user().getFriendPoint();
    // Whole draws only, ten at most: 150 points give 0, 350 give 1, 650 give 3, and 2400 would
    // give 12 but are held to 10.
    mDrawCount = std::min(points / kPointsPerDraw, kMaxDraws);
    label(kLine4Tag)->setString(format("現在の友だちポイント：%dポイント", points));
    const bool many = mDrawCount >= 2;
    part(kOnceLeftTag)->setVisible(many);
    part(kManyTag)->setVisible(many);
    part(kOnceCentreTag)->setVisible(mDrawCount == 1);
    part(kShortTag)->setVisible(mDrawCount == 0);
    // With 650 points this reads 3連続：600ポイント, the cost of the draws and not the points owned. It
    // is blanked when there is no multiple draw.
    label(kLine3Tag)->setString(many ? format("%d連続：%dポイント", mDrawCount, mDrawCount * kPointsPerDraw)
                                     : "");
    if (many) {
        // A new label of its own, and the title it shows.
        auto* button = static_cast<engine::ControlButton*>(part(kManyTag));
        const std::string title = format("%d連続", mDrawCount);
        button->setTitleLabelForState(Widgets::createLabel(title, 30), engine::ControlState::Normal);
        button->setTitleForState(title, engine::ControlState::Normal);
    }
}

void GachaFriendContents::onTapOnce() {
    playSelect();
    // Set before the request goes out, because the success handler uses it as the number of
    // creatures to show when the answer has no list of its own.
    mDrawCount = 1;
    if (boxHasRoom()) startAPI(1);
}

void GachaFriendContents::onTapMany() {
    playSelect();
    // What the button says, even after a single draw that did not go out.
    mDrawCount = std::min(user().getFriendPoint() / kPointsPerDraw, kMaxDraws);
    if (boxHasRoom()) startAPI(mDrawCount);
}

void GachaFriendContents::onAPIRequestSucceeded(int, engine::HttpResponse* response) {
    const std::vector<int> results = drawnCreatures(response, mDrawCount);
    const std::vector<int> discoveries = discoveriesOf(response);
    // The flag is static and set before the scene is replaced, so the new scene can already read
    // it while it is being built.
    Gacha::GachaScene::setIsFriendGacha(true);
    (void)Keltra::TransitionSupport::replaceScene<Gacha::GachaScene, engine::TransitionFade>(
        kFriendSceneFadeSeconds, results, discoveries);
}

// --- stone page ---

void GachaZelvakStoneContents::initContents() {
    engine::Node* layout = GachaDrawContentsUI::createLayoutNode(
        "レアガチャ", "貴重なレアゼルバクを必ずゲットできるガチャです！", 80, 630, "1回：ゼルバク石5個");
    setLayoutNode(layout);
    // The two lines swap places compared with the friend page: kLine4Tag is the upper one here.
    // The single draw button goes under kManyTag, and the shortage text stays empty until it is
    // needed.
    engine::Node* inner = layout->getChildByTag(kInnerTag);
    addLabel(inner, "", 24, {360, 466}, {500, 30}, kLine3Tag)->setColor({255, 230, 0});
    addLabel(inner, "", 24, {360, 510}, {500, 30}, kLine4Tag);
    addDrawButton(inner, "引く", kManyTag, {360, 405.36f}, [this] { onTapOnce(); });
    addLabel(inner, "", 30, {360, 405}, {500, 30}, kShortTag)->setColor({255, 38, 0});
    refreshAllView();
}

void GachaZelvakStoneContents::refreshAllView() {
    const int stones = user().getZelvakStones();
    // With 12 stones the upper line shows the 12 and the lower one 2 draws left.
    const int draws = stones / kStonesPerDraw;
    if (draws >= 1) {
        label(kLine4Tag)->setString(format("所持ゼルバク石：%d個", stones));
        label(kLine3Tag)->setString(format("あと%d回引けます", draws));
        return;
    }
    // With fewer than five stones, say 4, the lower line carries the stone count in white in place
    // of the draws left, and the shortage text takes the button's spot.
    label(kLine3Tag)->setColor({255, 255, 255});
    label(kLine3Tag)->setString(format("所持ゼルバク石：%d個", stones));
    label(kShortTag)->setString("ゼルバク石が足りません");
    part(kManyTag)->setVisible(false);
}

void GachaZelvakStoneContents::onTapOnce() {
    playSelect();
    if (boxHasRoom()) startAPI(1);
}

void GachaZelvakStoneContents::onAPIRequestSucceeded(int, engine::HttpResponse* response) {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kFriendGachaAtlas);
    Gacha::GachaScene::setIsFriendGacha(false);
    // This page sends single draws only, hence the fallback count of 1. It hands the scene an
    // empty list of discoveries and does not read them from the answer.
    replaceScene(drawnCreatures(response, 1), {});
}

// Differs from the friend page's scene change in its fade time, which comes from the class's own
// constant.
void GachaZelvakStoneContents::replaceScene(const std::vector<int>& results,
                                            const std::vector<int>& discoveries) {
    (void)Keltra::TransitionSupport::replaceScene<Gacha::GachaScene, engine::TransitionFade>(
        kSceneFadeSeconds, results, discoveries);
}

}  // namespace Fenwaro::Scenes::Menu
