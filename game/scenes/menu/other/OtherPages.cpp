// The other top, the options and the user info.
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Transition.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/other/HomeOtherChangeIntroduceContents.h"
#include "game/scenes/menu/other/HomeOtherChangeNameContents.h"
#include "game/scenes/menu/other/HomeOtherCouponContents.h"
#include "game/scenes/menu/other/HomeOtherDataMigrateTopContents.h"
#include "game/scenes/menu/other/HomeOtherOptionContents.h"
#include "game/scenes/menu/other/HomeOtherTopContents.h"
#include "game/scenes/menu/other/HomeOtherUserInfoContents.h"
#include "game/scenes/menu/other/OtherPanel.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/ScrollBar.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Menu {

namespace SE = ResourcesPath::SE;

// --- the shared panel page ---

ContentsArea* OtherLayoutContents::getBackContents() {
    // Each call builds a new top page instead of returning to the one that was left. Pages that
    // need another way back override this, as the top page itself does.
    return HomeOtherTopContents::create();
}

// The page keeps a reference to the layout as well as adding it as a child, so getLayoutNode stays
// usable for later lookups. Call it once per page, because a layout set earlier is not removed
// from the children. A null layout only clears the reference.
void OtherLayoutContents::setLayoutNode(engine::Node* layout) {
    mLayout = layout;
    if (layout) addChild(layout);
}

// Slides the layer inside the layout, not the layout itself, so the root keeps its place. A page
// that has not set a layout yet skips the animation. The last argument is what tells entering
// (true) from leaving (false).
void OtherLayoutContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    if (mLayout)
        runStairsAnimation({mLayout->getChildByTag(OtherPanel::kLayerTag)}, direction, duration, kStairsStep,
                           true);
}

void OtherLayoutContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    if (mLayout)
        runStairsAnimation({mLayout->getChildByTag(OtherPanel::kLayerTag)}, direction, duration, kStairsStep,
                           false);
}

// Does nothing when the page has no manager or `next` is null, so callers can pass the result of a
// create call directly.
void OtherLayoutContents::changeForward(ContentsArea* next) {
    if (ContentsAreaManagerInterface* manager = getManager(); manager && next)
        manager->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

// --- other top ---

const char* HomeOtherTopContents::webPageTitle(int type) {
    // The position in this table is the page type that is also handed to HomeOtherWebContents, so
    // the order must not change on its own. Types 0 to 4 are listed on the top page; 5 and 6 have
    // titles here but no row there.
    static constexpr const char* kTitles[] = {"利用規約",
                                              "プライバシーポリシー",
                                              "資金決済法に基づく表示",
                                              "特定商取引に基づく表示",
                                              "コピーライト",
                                              "お知らせ",
                                              "機種変更ガイド"};
    // The bound 7 must follow the length of the table. A negative type or one past the end gives
    // an empty title.
    return type >= 0 && type < 7 ? kTitles[type] : "";
}

// The order of the titles is a contract with tableCellTouched, which knows a row only by its
// number: 0 to 5 are the six pages named first, 6 to 10 the web pages, and 11 the return to the
// title. Inserting a title means renumbering the cases there.
void HomeOtherTopContents::initContents() {
    std::vector<std::string> titles{"ゲームオプション", "ユーザー情報",   "機種変更",
                                    "名前変更",         "自己紹介文編集", "シリアルコード入力"};
    for (int type = 0; type <= 4; ++type)
        titles.emplace_back(webPageTitle(type));
    titles.emplace_back("タイトルへ戻る");
    TouchClearTableView* table = createTableView(titles, CellColor::Color1);
    addChild(table);
    addChild(createScrollBar(table));
}

// The inherited version would lead back to this same page, so the top page steps out to the home
// top instead.
ContentsArea* HomeOtherTopContents::getBackContents() {
    return createContents<HomeTopContents>();
}

// The manager is taken from `from`, so the change is requested on behalf of the page that is
// passed in. `from` must not be null. When requireNetwork refuses, it returns before a web page is
// created.
void HomeOtherTopContents::requestChangeWebContents(ContentsArea* from, int type) {
    if (!requireNetwork()) return;
    if (ContentsAreaManagerInterface* manager = from->getManager())
        manager->requestChangeContents(createContents<HomeOtherWebContents>(type),
                                       ContentsChangeDirection::Forward, true);
}

void HomeOtherTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    ContentsAreaManagerInterface* manager = getManager();
    // Checked before the switch, so that no page is created that could not be handed to a manager.
    if (!cell || !manager) return;
    const long row = cell->getIdx();
    ContentsArea* next = nullptr;
    switch (row) {
        case 0:
            next = HomeOtherOptionContents::create();
            break;
        case 1:
            next = HomeOtherUserInfoContents::create();
            break;
        case 2:
            next = HomeOtherDataMigrateTopContents::create();
            break;
        case 3:
            next = HomeOtherChangeNameContents::create();
            break;
        case 4:
            next = HomeOtherChangeIntroduceContents::create();
            break;
        case 5:
            next = HomeOtherCouponContents::create();
            break;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            // Web rows start at 6, so the row minus 6 is the page type: row 8 gives type 2, the
            // third title in webPageTitle. The helper makes its own request, hence the return
            // instead of falling through to the shared one at the end.
            requestChangeWebContents(this, static_cast<int>(row - 6));
            return;
        case 11:
            // Going to the title replaces the whole scene and bypasses the contents manager, so
            // the sound is played here by hand.
            Keltra::SoundManager::getInstance()->playSE(SE::Select);
            (void)Keltra::TransitionSupport::replaceScene<Opening::TitleScene, engine::TransitionFade>(
                kTitleFadeSeconds);
            return;
        default:
            return;
    }
    if (next) manager->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

// --- options ---

engine::Node* HomeOtherOptionContentsUI::createLayoutNode(HomeOtherOptionContents* page) {
    // Positions are local to the panel, with each pair of buttons 85 below its header. The
    // handlers capture `page` as a raw pointer, so the page has to outlive the buttons; it holds
    // the layout they belong to.
    engine::Scale9Sprite* panel = nullptr;
    engine::Node* root = OtherPanel::createRoot(450, 640, &panel);
    OtherPanel::addHeader(panel, "サウンド", 390);
    OtherPanel::addButton(panel, "ON", HomeOtherOptionContents::kBGMOnTag, 215, 305,
                          [page] { page->onTapBGMOn(); });
    OtherPanel::addButton(panel, "OFF", HomeOtherOptionContents::kBGMOffTag, 415, 305,
                          [page] { page->onTapBGMOff(); });
    OtherPanel::addHeader(panel, "効果音", 190);
    OtherPanel::addButton(panel, "ON", HomeOtherOptionContents::kSEOnTag, 215, 105,
                          [page] { page->onTapSEOn(); });
    OtherPanel::addButton(panel, "OFF", HomeOtherOptionContents::kSEOffTag, 415, 105,
                          [page] { page->onTapSEOff(); });
    return root;
}

void HomeOtherOptionContents::initContents() {
    setLayoutNode(HomeOtherOptionContentsUI::createLayoutNode(this));
    // Has to come after setLayoutNode, since the buttons are found through the layout.
    changeButtonStatus();
}

// Walks down the tags from layout to layer to panel to button, and gives null as soon as one level
// is absent.
engine::Node* HomeOtherOptionContents::button(int tag) const {
    engine::Node* layout = getLayoutNode();
    engine::Node* layer = layout ? layout->getChildByTag(OtherPanel::kLayerTag) : nullptr;
    engine::Node* panel = layer ? layer->getChildByTag(OtherPanel::kPanelTag) : nullptr;
    return panel ? panel->getChildByTag(tag) : nullptr;
}

void HomeOtherOptionContents::changeButtonStatus() {
    auto* sound = Keltra::SoundManager::getInstance();
    // The button of the current setting is disabled and drawn white, while the other stays
    // tappable and is greyed. With music on, ON is white and cannot be tapped, and OFF is grey and
    // can. A tag that leads to no control button is skipped.
    const auto set = [this](int tag, bool current) {
        auto* b = dynamic_cast<engine::ControlButton*>(button(tag));
        if (!b) return;
        b->setEnabled(!current);
        b->setColor(current ? engine::Color3B{255, 255, 255} : engine::Color3B{128, 128, 128});
    };
    set(kBGMOnTag, sound->isBGMEnabled());
    set(kBGMOffTag, !sound->isBGMEnabled());
    set(kSEOnTag, sound->isSEEnabled());
    set(kSEOffTag, !sound->isSEEnabled());
}

// Turns music on in two stages: the flag is switched and earlier music is picked up again if there
// is any, then the menu track is requested whatever was playing.
void HomeOtherOptionContents::onTapBGMOn() {
    auto* sound = Keltra::SoundManager::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    if (!sound->isBGMEnabled()) {
        sound->setBGMEnabled(true);
        // Started music is resumed, and a track that is only remembered is played from its name.
        // After onTapBGMOff neither applies, because it clears both the name and the started flag,
        // so the playBGM call below is what brings the music back.
        if (sound->isBGMStarted())
            audio->resumeBackgroundMusic();
        else if (!sound->getCurrentBGM().empty())
            sound->playBGM(sound->getCurrentBGM(), sound->isBGMLoop());
        sound->saveConfig();
    }
    sound->playBGM(ResourcesPath::BGM::Menu, true);
    // Quieter under the menu; the saved volume stays as it was.
    sound->setBGMVolume(kMenuMusicVolume);
    sound->applyBGMVolume();
    changeButtonStatus();
}

void HomeOtherOptionContents::onTapBGMOff() {
    auto* sound = Keltra::SoundManager::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    // Forgetting the track and the started flag makes a later ON begin the menu track afresh
    // instead of resuming the music stopped here.
    sound->setCurrentBGM("", true);
    sound->setBGMStarted(false);
    if (sound->isBGMEnabled()) {
        sound->setBGMEnabled(false);
        audio->pauseBackgroundMusic();
    }
    // Saved even when music was already off; only the switch and the pause depend on the old
    // state.
    sound->saveConfig();
    changeButtonStatus();
}

void HomeOtherOptionContents::onTapSEOn() {
    auto* sound = Keltra::SoundManager::getInstance();
    if (!sound->isSEEnabled()) {
        sound->setSEEnabled(true);
        engine::AudioEngine::getInstance()->resumeAllEffects();
    }
    sound->saveConfig();
    changeButtonStatus();
    // Played last, once effects are enabled, so the tap that turns them on is also the first to be
    // heard.
    sound->playSE(SE::Select);
}

// Unlike turning effects on, this plays no select sound. Effects already running are stopped along
// with the switch, so they do not ring on after it.
void HomeOtherOptionContents::onTapSEOff() {
    auto* sound = Keltra::SoundManager::getInstance();
    if (sound->isSEEnabled()) {
        sound->setSEEnabled(false);
        engine::AudioEngine::getInstance()->stopAllEffects();
    }
    sound->saveConfig();
    changeButtonStatus();
}

// --- user info ---

engine::Node* HomeOtherUserInfoContentsUI::createLayoutNode() {
    engine::Scale9Sprite* panel = nullptr;
    engine::Node* root = OtherPanel::createRoot(450, 640, &panel);
    engine::Node* layer = root->getChildByTag(OtherPanel::kLayerTag);
    OtherPanel::addHeader(panel, "あなたのID", 390);
    OtherPanel::addText(panel, "お問い合わせに必要になるIDです。", 24, 315, 300);
    // The plate goes on the layer, not on the panel, so its position is in layer coordinates. The
    // panel is 450 high around y 640 and so begins at 415, which puts the plate at 560 about 145
    // above the panel's lower edge.
    auto* plate = engine::Sprite::createWithSpriteFrameName("pane_id_001.png");
    plate->setTag(HomeOtherUserInfoContents::kPlateTag);
    plate->setPosition(360, 560);
    layer->addChild(plate);
    // Left empty here because the id is filled in by initContents, which finds the label again
    // through the plate's tag and its own.
    engine::Label* id = OtherPanel::addText(plate, "", 36, plate->getContentSize().width / 2,
                                            plate->getContentSize().height / 2);
    id->setTag(HomeOtherUserInfoContents::kIdLabelTag);
    return root;
}

// The layer and the plate are used without null checks, so the tags set in createLayoutNode and
// the parents used there must stay in step with this lookup.
void HomeOtherUserInfoContents::initContents() {
    setLayoutNode(HomeOtherUserInfoContentsUI::createLayoutNode());
    engine::Node* layer = getLayoutNode()->getChildByTag(OtherPanel::kLayerTag);
    if (auto* label =
            dynamic_cast<engine::Label*>(layer->getChildByTag(kPlateTag)->getChildByTag(kIdLabelTag)))
        label->setString(std::to_string(Data::Server::UserDataManager::getInstance()->getUserId()));
}

// Reads the text back from the label rather than asking the user data again, so it returns what is
// on screen. Call it only after initContents has built the layout. If the tagged node is not a
// label, the result is empty.
std::string HomeOtherUserInfoContents::getShownId() const {
    engine::Node* layer = getLayoutNode()->getChildByTag(OtherPanel::kLayerTag);
    auto* label = dynamic_cast<engine::Label*>(layer->getChildByTag(kPlateTag)->getChildByTag(kIdLabelTag));
    return label ? label->getString() : std::string();
}

}  // namespace Fenwaro::Scenes::Menu
