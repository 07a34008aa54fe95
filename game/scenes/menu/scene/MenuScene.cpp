/*
 * Runs the menu screen: a lasting frame of status, title bar, ticker and tabs around one page at a
 * time. Initialisation builds the frame and the first page, and a Home entrance then plays an
 * opening followed by a chain of start-up dialogs. Tab and back presses end in
 * requestChangeContents, which slides the page in mNextContents over the one in mCurrentContents
 * until finishChangeContents swaps them. Taps are blocked during the opening and during a change,
 * and the handlers test the same flag, so the back key is held off too.
 */
#include "game/scenes/menu/scene/MenuScene.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/WebView.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/server/NotificationDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Gauge.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/menu/PartyDefineContents.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/scene/CellFallContents.h"
#include "game/scenes/menu/scene/MenuFriendPointDialogLayer.h"
#include "game/scenes/menu/scene/MenuNotificationDialogLayer.h"
#include "game/scenes/menu/scene/MenuPages.h"
#include "game/scenes/menu/scene/MenuSceneStandIns.h"
#include "game/scenes/menu/scene/MenuSceneUI.h"
#include "game/scenes/menu/scene/StaminaClock.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "game/scenes/menu/zelvak/ZelvakStandIns.h"
#include "game/scenes/opening/HandOver.h"
#include "keltra/services/SoundManager.h"
#include "keltra/services/ValueHelper.h"
#include "keltra/ui/ExitApp.h"
#include "keltra/ui/NodeDialog.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Menu {

namespace UI = MenuSceneUI;
namespace SE = ResourcesPath::SE;

namespace {

constexpr float kNavigationLift = 200;
constexpr float kNavigationBounce = 0.2f;
constexpr float kTickerFontSize = 22;
constexpr float kTickerFadeSeconds = 1;
constexpr float kTickerWaitSeconds = 1;
constexpr float kMusicFloor = 0.3f;
constexpr float kMusicStep = 0.01f;
constexpr float kDialogShowSeconds = 0.2f;
constexpr float kDialogShowDelay = 0.05f;
constexpr int kMailViewFriendApproval = 1;
// These tags let a running action be found and stopped: the first marks the delayed end of a page
// change on the scene, the second the bounce of the title bar and its shadow.
constexpr int kChangeActionTag = 0x4d43;
constexpr int kNavigationActionTag = 0x4d4e;

// Offsets the frame starts from on a cold entry.
constexpr float kIntroStatusLift = 284;
// prepareIntro adds these offsets and runActionInit moves by the same amounts the other way, so
// the frame ends exactly where the layout put it.
constexpr float kIntroNavigationLift = 434;
constexpr float kIntroTabDrop = 238;
constexpr float kIntroCurtainShift = 1000;
// The opening's beats.
constexpr float kIntroStep = 0.166f;
constexpr float kIntroTabSeconds = 0.33f;
constexpr float kIntroTabEase = 0.2f;
constexpr float kIntroCurtainDelay = 0.33f;
constexpr float kIntroCurtainSeconds = 0.33f;
constexpr float kIntroInfoDelay = 0.66f;
constexpr float kIntroInfoSeconds = 0.33f;
// Used twice in a row: the page appears at 0.199 s and taps return at 0.398 s, while the ticker's
// background is still to fade in from 0.66 to 0.99 s.
constexpr float kIntroPageBeat = 0.199f;

// volumeDown is scheduled and unscheduled under this key, so both calls must use the same one.
constexpr const char* kVolumeDownKey = "volumeDown";

engine::Vec2 windowCentre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2};
}

// The home top is left out on purpose of the back rule: onTapBack sends the pages listed here to
// home, while home itself falls through to its own back page or the exit question.
bool isTabTop(int contentsId) {
    for (int id : {ContentsInfoOf<QuestTopContents>::value.id, ContentsInfoOf<ZelvakTopContents>::value.id,
                   ContentsInfoOf<ShopTopContents>::value.id, ContentsInfoOf<GachaTopContents>::value.id,
                   ContentsInfoOf<FriendTopContents>::value.id})
        if (contentsId == id) return true;
    return false;
}

// The format must take exactly two ints. Output beyond 31 characters is cut off, as the buffer
// also holds the end mark.
std::string twoNumbers(const char* format, int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

MenuScene::~MenuScene() {
    // Pages kept alive elsewhere (a dialog's callback) must not reach a gone scene.
    if (mCurrentContents) mCurrentContents->setManager(nullptr);
    // This one is set only while a change runs, so a scene torn down in mid-slide has two pages to
    // detach.
    if (mNextContents) mNextContents->setManager(nullptr);
}

// The factory receives the entrance as a plain int, and it reads the values from HandOver when a
// scene is made, not when this registration runs.
void MenuScene::registerHandOver() {
    Opening::HandOver::setMenuFactory([](int entrance) {
        return MenuScene::createScene(static_cast<EntranceType>(entrance),
                                      Opening::HandOver::lastMenuValues());
    });
}

bool MenuScene::initSceneWithArgs(EntranceType entrance, const engine::ValueMap& value) {
    // The frames must be in the cache before buildFrame, which creates its sprites by frame name.
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("texture/common.plist");
    frames.addSpriteFramesWithFile("texture/menu_scene.plist");
    registerMenuSceneStandIns();
    registerMenuWidgetStandIns();
    registerZelvakPageStandIns();
    (void)loadAllZelvakIconAtlas();
    auto* sound = Keltra::SoundManager::getInstance();
    sound->preloadSE(SE::getEvolutionSE());
    std::vector<std::string> quest = SE::getQuestAllSE();
    // Keeps the first third of the list for preloading. The division rounds down, so 10 names
    // leave 3 and 2 leave none.
    quest.resize(quest.size() / 3);
    sound->preloadSE(quest);
    // Has to come before addFirstContents, which creates its page through the registered makers.
    registerMenuPages();

    setKeyboardEnabled(true);
    buildFrame();
    // Wraps the tab bar of the frame just built. It must exist before setTabItemSelected, which
    // uses it without a check.
    mMenuTab = std::make_unique<MenuTab>(UI::getTabBg(mRootNode.get()));
    tapBlockOff();
    reloadUserData();

    // addFirstContents picks the page from this member, so it is set first.
    mEntranceType = entrance;
    addFirstContents(value);
    // For Home the ticker waits for the opening, which starts it once its background has faded in;
    // other entrances start it at once.
    if (entrance == Home) {
        setTabItemSelected(MenuTabItem::Home, true);
        prepareIntro();
    } else if (mCurrentContents) {
        startContentsInfo(mCurrentContents.get());
    }
    scheduleUpdate();
    return true;
}

void MenuScene::buildFrame() {
    engine::Node* root = UI::createLayoutNode();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // The root sits at the middle of the visible area, so the origin is added for screens whose
    // visible part does not begin at zero.
    root->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(root);
    mRootNode = root;

    constexpr engine::Color4B kOutline{0, 0, 0, 255};
    for (engine::Label* label :
         {UI::getLevelTitle(root), UI::getExperienceTitle(root), UI::getStaminaTitle(root),
          UI::getStaminaValue(root), UI::getRemainLabel(root), UI::getRemainTime(root)})
        label->enableOutline(kOutline, 2);
    if (engine::Label* back = UI::getBackButton(root)->getTitleLabel()) back->enableOutline(kOutline, 1);
    UI::getHelpButton(root)->setVisible(false);

    UI::getBackButton(root)->addHandler(engine::ControlEvent::TouchUpInside,
                                        [this](engine::Ref*, engine::ControlEvent) { onTapBack(); });
    using Handler = void (MenuScene::*)(engine::Ref*, engine::ControlEvent);
    // Entry i is bound to tab button i, so this list must hold kItemCount handlers in the order of
    // MenuTabItem's items.
    const Handler tabs[] = {&MenuScene::onTapHome, &MenuScene::onTapQuest, &MenuScene::onTapZelvak,
                            &MenuScene::onTapShop, &MenuScene::onTapGacha, &MenuScene::onTapFriend};
    for (int i = 0; i < MenuTabItem::kItemCount; ++i) {
        // Copied so that the lambda owns its pointer; the array itself is gone when this function
        // returns.
        const Handler handler = tabs[i];
        UI::getTabButton(root, i)->addHandler(
            engine::ControlEvent::TouchUpInside,
            [this, handler](engine::Ref* sender, engine::ControlEvent event) {
                (this->*handler)(sender, event);
            });
    }

    auto* icon = engine::Sprite::createWithSpriteFrameName(
        UI::getElementIconFrameName(Data::Server::UserDataManager::getInstance()->getAttributeId()));
    engine::Node* iconBase = UI::getElementIconBase(root);
    icon->setPosition(iconBase->getContentSize().width / 2, iconBase->getContentSize().height / 2);
    iconBase->addChild(icon);
    engine::Node* expBase = UI::getExperienceGaugeBase(root);
    // A gauge that could not be created leaves its member null, and the code that updates it
    // checks for that.
    if (engine::ControlSlider* gauge = createGauge("gauge_001", expBase->getContentSize().width, 100)) {
        expBase->addChild(gauge);
        mExperienceGauge = gauge;
    }
    engine::Node* staminaBase = UI::getStaminaGaugeBase(root);
    if (engine::ControlSlider* gauge = createGauge("gauge_002", staminaBase->getContentSize().width, 100)) {
        staminaBase->addChild(gauge);
        mStaminaGauge = gauge;
    }

    // Starts the title area in the look that setContentsTitle gives a main page, with home's
    // title. addFirstContents therefore need not set a title for Home.
    UI::getTitleSprite(root)->setVisible(false);
    UI::getBackButton(root)->setVisible(false);
    UI::getLongTitleSprite(root)->setVisible(true);
    UI::getLongTitleLabel(root)->setVisible(true);
    UI::getLongTitleLabel(root)->setString(ContentsInfoOf<HomeTopContents>::value.title);
}

void MenuScene::addFirstContents(const engine::ValueMap& value) {
    ContentsArea* page = nullptr;
    bool inner = true;
    bool setTitle = true;
    MenuTabItem::ItemType tab = MenuTabItem::Home;
    switch (mEntranceType) {
        case Home:
            page = createContents<HomeTopContents>();
            setTitle = false;
            break;
        // The result page goes into the outer base, where addChildToFront also puts dialogs, and
        // it leaves the title bar as it is.
        case QuestResult:
            page = createContents<QuestResultContents>();
            inner = false;
            setTitle = false;
            tab = MenuTabItem::Quest;
            break;
        case ZelvakStoneGacha:
            page = createContents<GachaZelvakStoneContents>();
            tab = MenuTabItem::Gacha;
            break;
        case FriendGacha:
            page = createContents<GachaFriendContents>();
            tab = MenuTabItem::Gacha;
            break;
        case EvolutionBaseSelect:
            page = createContents<ZelvakEvolutionSelectContents>();
            tab = MenuTabItem::Zelvak;
            break;
        case Reinforce:
            // When the hand-over values hold no base creature, the page is opened with -1.
            page = createContents<ZelvakReinforceContents, int>(
                Keltra::ValueHelper::getInt(value, kReinforceBaseKey, -1));
            tab = MenuTabItem::Zelvak;
            break;
        default:  // the tutorial adds its own first page
            return;
    }
    // Without a page the scene keeps a null mCurrentContents, which the code that uses it later
    // has to check for.
    if (!page) return;
    addChildToContentsBase(page, inner);
    mCurrentContents = page;
    // Home's tab is selected by initSceneWithArgs, just before the opening is prepared.
    if (mEntranceType != Home) setTabItemSelected(tab, true);
    if (setTitle) setContentsTitle(page);
}

void MenuScene::prepareIntro() {
    engine::Node* root = mRootNode.get();
    // Stays on until the end of the sequence in runActionInit, so nothing can be tapped while the
    // frame is out of place.
    tapBlockOn();
    if (mCurrentContents) mCurrentContents->setVisible(false);
    // Moves relative to the laid-out position: a status bar at y 1000 starts at 1284 and later
    // comes down by 284.
    auto shift = [](engine::Node* node, float dx, float dy) {
        node->setPosition(node->getPositionX() + dx, node->getPositionY() + dy);
    };
    shift(UI::getStatusBg(root), 0, kIntroStatusLift);
    shift(UI::getNavigationBg(root), 0, kIntroNavigationLift);
    shift(UI::getNavigationShadow(root), 0, kIntroNavigationLift);
    shift(UI::getTabBg(root), 0, -kIntroTabDrop);
    shift(UI::getRightCurtainLayer(root), -kIntroCurtainShift, 0);
    shift(UI::getRightCurtain(root), -kIntroCurtainShift, 0);
    shift(UI::getLeftCurtainLayer(root), kIntroCurtainShift, 0);
    shift(UI::getLeftCurtain(root), kIntroCurtainShift, 0);
    UI::getContentsInfoBg(root)->setOpacity(0);
}

// Undoes prepareIntro piece by piece. The status bar comes down from 0 to 0.166 s and the title
// bar from 0.166 to 0.332 s, the tabs rise from 0 to 0.33 s, and the curtains travel from 0.33 to
// 0.66 s. It must run once per prepareIntro, since the moves are relative and a second run would
// push the frame past its place.
void MenuScene::runActionInit() {
    using namespace engine;
    Node* root = mRootNode.get();
    UI::getStatusBg(root)->runAction(
        Sequence::create({DelayTime::create(0), MoveBy::create(kIntroStep, {0, -kIntroStatusLift})}));
    for (Node* node : {UI::getNavigationBg(root), UI::getNavigationShadow(root)})
        node->runAction(Sequence::create(
            {DelayTime::create(kIntroStep), MoveBy::create(kIntroStep, {0, -kIntroNavigationLift})}));
    UI::getTabBg(root)->runAction(
        EaseOut(MoveBy::create(kIntroTabSeconds, {0, kIntroTabDrop}), kIntroTabEase));
    for (Node* node : {UI::getRightCurtainLayer(root), UI::getRightCurtain(root)})
        node->runAction(Sequence::create({DelayTime::create(kIntroCurtainDelay),
                                          MoveBy::create(kIntroCurtainSeconds, {kIntroCurtainShift, 0})}));
    for (Node* node : {UI::getLeftCurtainLayer(root), UI::getLeftCurtain(root)})
        node->runAction(Sequence::create({DelayTime::create(kIntroCurtainDelay),
                                          MoveBy::create(kIntroCurtainSeconds, {-kIntroCurtainShift, 0})}));
    // The opacity was set to 0 beforehand, so the background fades in from nothing. The ticker
    // starts at 0.66 + 0.33 = 0.99 s, when the fade is done.
    UI::getContentsInfoBg(root)->runAction(Sequence::create(
        {DelayTime::create(kIntroInfoDelay), FadeIn::create(kIntroInfoSeconds), CallFunc::create([this] {
             if (mCurrentContents) startContentsInfo(mCurrentContents.get());
         })}));
    runAction(Sequence::create({DelayTime::create(kIntroPageBeat), CallFunc::create([this] {
                                    if (!mCurrentContents) return;
                                    mCurrentContents->setVisible(true);
                                    // A page that does not take part in the opening fails this
                                    // cast and simply appears.
                                    if (auto* falling =
                                            dynamic_cast<CellFallContents*>(mCurrentContents.get()))
                                        falling->runCellFallAnimation(kIntroPageBeat);
                                }),
                                DelayTime::create(kIntroPageBeat), CallFunc::create([this] {
                                    // The start-up dialogs begin only after taps are back, and
                                    // from here alone, so entrances other than Home do not show
                                    // them.
                                    tapBlockOff();
                                    showMaintenanceNotice();
                                })}));
}

void MenuScene::onEnter() {
    Keltra::BaseScene::onEnter();
    Platform::hideIndicator();
}

void MenuScene::onEnterTransitionDidFinish() {
    Keltra::BaseScene::onEnterTransitionDidFinish();
    if (mEntranceType == Home) {
        runActionInit();
        // Marks the opening as played; without this, a later call would move the frame by the
        // offsets again.
        mEntranceType = Entered;
    } else if (mEntranceType == QuestResult) {
        mEntranceType = Entered;
    }
    Keltra::SoundManager::getInstance()->playBGMIfDiff(ResourcesPath::BGM::Menu, true);
    // An interval of 0 runs volumeDown on each frame until it unschedules itself.
    schedule([this](float dt) { volumeDown(dt); }, 0, kVolumeDownKey);
}

void MenuScene::volumeDown(float) {
    auto* sound = Keltra::SoundManager::getInstance();
    // Lowers the music by 0.01 a frame: from 1.0 it takes about 70 frames to reach 0.3. The last
    // step may end slightly below the floor. Music already at or under the floor is left alone.
    if (sound->getBGMVolume() > kMusicFloor) {
        sound->setBGMVolume(sound->getBGMVolume() - kMusicStep);
        sound->applyBGMVolume();
        return;
    }
    unschedule(kVolumeDownKey);
}

void MenuScene::update(float) {
    updateStaminaClock();
}

void MenuScene::updateStaminaClock() {
    const auto* user = Data::Server::UserDataManager::getInstance();
    const int maximum = user->getMaxStamina();
    // The third argument is the number of seconds left until the recovery time, taken afresh on
    // each update. The clock turns it into the stamina to show and the minutes and seconds beside
    // it; stamina 7 of 20 is written as "07/20".
    const StaminaClock clock = computeStaminaClock(
        user->getStamina(), maximum, user->getStaminaRecoverTime() - engine::clock().epochSeconds());
    engine::Node* root = mRootNode.get();
    UI::getStaminaValue(root)->setString(twoNumbers("%02d/%02d", clock.stamina, maximum));
    if (mStaminaGauge) {
        mStaminaGauge->setMaximumValue(static_cast<float>(maximum));
        mStaminaGauge->setValue(static_cast<float>(clock.stamina));
    }
    UI::getRemainTime(root)->setString(twoNumbers("%02d:%02d", clock.minutes, clock.seconds));
}

// The page change.

bool MenuScene::requestChangeContents(ContentsArea* next, ContentsChangeDirection direction, bool playSE) {
    // Callers may pass on the result of a page creation unchecked: with null, the current page,
    // the title and the tap block stay as they are.
    if (!next) return true;
    // Holds the new page while finishing the earlier change may run other page code. The title
    // callback below takes a copy, so its page is still alive when the bar reaches the top.
    engine::RefPtr<ContentsArea> incoming(next);
    // A change asked for while one runs (by page code; taps are blocked) completes the first at once.
    if (mNextContents) finishChangeContents();
    if (playSE) Fenwaro::playSE(direction == ContentsChangeDirection::Back ? SE::Back : SE::Select);
    tapBlockOn();

    engine::Node* root = mRootNode.get();
    engine::Node* shadow = UI::getNavigationShadow(root);
    engine::Node* bar = UI::getNavigationBg(root);
    // A bounce cut short leaves the bar off its place, and the moves below are relative. Stopped
    // 0.1 s into its rise, the bar is 100 too high and a fresh up-and-down would end there, so
    // both nodes return to their resting heights first.
    for (engine::Node* node : {shadow, bar}) {
        node->stopActionByTag(kNavigationActionTag);
        node->setPositionY(node == bar ? UI::kNavigationTop : UI::kShadowTop);
    }
    auto* shadowBounce =
        engine::Sequence::create({engine::MoveBy::create(kNavigationBounce, {0, kNavigationLift}),
                                  engine::MoveBy::create(kNavigationBounce, {0, -kNavigationLift})});
    shadowBounce->setTag(kNavigationActionTag);
    shadow->runAction(shadowBounce);
    // The title is swapped at the highest point of the bounce, 0.2 s in, and not at the start of
    // the change.
    auto* barBounce = engine::Sequence::create(
        {engine::MoveBy::create(kNavigationBounce, {0, kNavigationLift}),
         engine::CallFunc::create([this, incoming] { setContentsTitle(incoming.get()); }),
         engine::MoveBy::create(kNavigationBounce, {0, -kNavigationLift})});
    barBounce->setTag(kNavigationActionTag);
    bar->runAction(barBounce);

    startContentsInfo(next);

    // From here until the finish both pages are in the tree. A page that comes in through a change
    // goes into the inner base.
    addChildToContentsBase(next, true);
    mNextContents = next;
    next->runEnterAnimation(direction, kSlideSeconds);
    if (mCurrentContents) mCurrentContents->runExitAnimation(direction, kSlideSeconds);

    // Runs on the scene under its own tag, so that finishChangeContents can cancel it when the
    // change is completed early.
    auto* finish = engine::Sequence::create({engine::DelayTime::create(kChangeSeconds),
                                             engine::CallFunc::create([this] { finishChangeContents(); })});
    finish->setTag(kChangeActionTag);
    runAction(finish);
    return true;
}

void MenuScene::finishChangeContents() {
    // When the change is completed early, the delayed call is still waiting; left running, it
    // would end the following change too soon.
    stopActionByTag(kChangeActionTag);
    if (!mNextContents) return;
    if (mCurrentContents) {
        engine::RefPtr<ContentsArea> old = mCurrentContents;
        // The old page cleans up while it still has its parent and its manager; both are taken
        // away afterwards.
        old->destructContents();
        old->removeFromParent();
        old->setManager(nullptr);
    }
    mCurrentContents = mNextContents;
    // Cleared before the page is told, so a change started from onFinishEnterAnimation begins anew
    // and does not try to finish this one again.
    mNextContents = nullptr;
    // Taps come back before the page hears it is in, so a page that blocks them there for a call it
    // sends (or starts another change) keeps them blocked.
    tapBlockOff();
    mCurrentContents->onFinishEnterAnimation();
}

void MenuScene::startContentsInfo(ContentsArea* page) {
    engine::Node* bg = UI::getContentsInfoBg(mRootNode.get());
    // Removes the previous page's ticker, whose endless action goes with it.
    bg->removeChildByTag(UI::ContentsInfo);
    engine::Node* ticker = page->getContentsInfoNode();
    // A page may bring its own node; otherwise its info text becomes a label.
    if (!ticker) ticker = engine::Label::createWithTTF(page->getInfoText(), UI::kFont, kTickerFontSize);
    ticker->setAnchorPoint({0, 0});
    // With the anchor at the lower left, this centres the ticker vertically: a 40 high background
    // and a 26 high ticker give y 7.
    const float y = (bg->getContentSize().height - ticker->getContentSize().height) / 2;
    ticker->setPosition(UI::kTickerX, y);
    bg->addChild(ticker, 0, UI::ContentsInfo);
    const float width = ticker->getContentSize().width;
    // A plain pointer is enough, since the action runs on this very node. A counted one would let
    // the ticker hold itself alive through its own action.
    engine::Node* node = ticker;
    // Each round returns to the start, fades in during the one second wait and then scrolls left
    // by the ticker's full width, until its right edge is at kTickerX. Dividing the width by the
    // speed keeps the pace equal for all texts: twice the width takes twice the time.
    ticker->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::Place::create({UI::kTickerX, y}),
        engine::CallFunc::create([node] {
            node->setOpacity(0);
            Keltra::runFadeInWithChildren(node, kTickerFadeSeconds);
        }),
        engine::DelayTime::create(kTickerWaitSeconds),
        engine::MoveBy::create(width / kTickerSpeed, {-width, 0}),
    })));
}

void MenuScene::addChildToContentsBase(ContentsArea* page, bool inner) {
    page->setPosition(engine::Director::getInstance()->getWinSize().width / 2, 0);
    // Set before the page joins the tree, so that code it runs on entering can already reach the
    // scene.
    page->setManager(this);
    engine::Node* root = mRootNode.get();
    (inner ? UI::getInnerContentsBase(root) : UI::getOuterContentsBase(root))->addChild(page);
}

// For a caller that supplies the first page itself. Title, tab and ticker are not touched, so the
// caller sets those it needs.
void MenuScene::setFirstContents(ContentsArea* page, bool inner) {
    addChildToContentsBase(page, inner);
    mCurrentContents = page;
}

void MenuScene::setContentsTitle(ContentsArea* page) {
    engine::Node* root = mRootNode.get();
    // A sub page shows the short title with the back button; a main page shows the long title
    // without one.
    const bool sub = page->isSubContents();
    UI::getTitleSprite(root)->setVisible(sub);
    UI::getTitleLabel(root)->setVisible(sub);
    UI::getBackButton(root)->setVisible(sub);
    UI::getLongTitleSprite(root)->setVisible(!sub);
    UI::getLongTitleLabel(root)->setVisible(!sub);
    (sub ? UI::getTitleLabel(root) : UI::getLongTitleLabel(root))->setString(page->getTitle());
}

// The frame's operations for pages.

void MenuScene::tapBlockOn() {
    // A flag and not a count: a single tapBlockOff ends the block however often it was switched
    // on. The visible node stops touches, and the flag stops the back key and the tab handlers.
    mIsTapBlocked = true;
    UI::getAllTapBlock(mRootNode.get())->setVisible(true);
}

void MenuScene::tapBlockOff() {
    mIsTapBlocked = false;
    UI::getAllTapBlock(mRootNode.get())->setVisible(false);
}

void MenuScene::addChildToFront(engine::Node* node) {
    UI::getOuterContentsBase(mRootNode.get())->addChild(node);
}

// Only marks the tab; changing the page is a separate request. The second argument has no effect
// here.
void MenuScene::setTabItemSelected(MenuTabItem::ItemType item, bool) {
    mMenuTab->itemCallback(item);
}

void MenuScene::reloadUserData() {
    const auto* user = Data::Server::UserDataManager::getInstance();
    reloadUserDataForQuestResult();
    reloadUserLevel(user->getLevel());
    reloadUserEXPGauge(
        Data::Local::LevelDataManager::getInstance()->getCurrentEXPRatio(user->getLevel(), user->getExp()));
    reloadUserZelvakStone(user->getZelvakStones());
    reloadUserStamina(user->getStamina());
}

// Refreshes name and money alone, so that a caller can set level, experience, stones and stamina
// through their own methods.
void MenuScene::reloadUserDataForQuestResult() {
    const auto* user = Data::Server::UserDataManager::getInstance();
    UI::getNameLabel(mRootNode.get())->setString(user->getName());
    UI::getMoneyValue(mRootNode.get())->setString(std::to_string(user->getMoney()));
}

void MenuScene::reloadUserLevel(int level) {
    UI::getLevelValue(mRootNode.get())->setString(std::to_string(level));
}

void MenuScene::reloadUserEXPGauge(float ratio) {
    // Scales the ratio to the gauge's range of 100: 0.25 becomes 25.
    if (mExperienceGauge) mExperienceGauge->setValue(ratio * 100);
}

void MenuScene::reloadUserZelvakStone(int stones) {
    UI::getStoneValue(mRootNode.get())->setString(std::to_string(stones));
}

// Shows the value passed in, not the stored one. The next update writes the stamina clock's value
// over it.
void MenuScene::reloadUserStamina(int stamina) {
    const int maximum = Data::Server::UserDataManager::getInstance()->getMaxStamina();
    if (mStaminaGauge) {
        mStaminaGauge->setMaximumValue(static_cast<float>(maximum));
        mStaminaGauge->setValue(static_cast<float>(stamina));
    }
    UI::getStaminaValue(mRootNode.get())->setString(twoNumbers("%02d/%02d", stamina, maximum));
}

// Tabs and back.

ContentsArea* MenuScene::createTopContents(MenuTabItem::ItemType item) {
    switch (item) {
        case MenuTabItem::Home:
            return createContents<HomeTopContents>();
        case MenuTabItem::Quest:
            return createContents<QuestTopContents>();
        case MenuTabItem::Zelvak:
            return createContents<ZelvakTopContents>();
        case MenuTabItem::Shop:
            return createContents<ShopTopContents>();
        case MenuTabItem::Gacha:
            return createContents<GachaTopContents>();
        case MenuTabItem::Friend:
            return createContents<FriendTopContents>();
    }
    // Reached for a value outside the six tabs; onTapTabItem ignores a null page.
    return nullptr;
}

// The block is tested before the page is created, so a blocked tap builds nothing. The other tab
// handlers do the same.
void MenuScene::onTapHome(engine::Ref*, engine::ControlEvent) {
    if (!mIsTapBlocked) onTapTabItem(MenuTabItem::Home, createTopContents(MenuTabItem::Home));
}
void MenuScene::onTapQuest(engine::Ref*, engine::ControlEvent) {
    if (!mIsTapBlocked) onTapTabItem(MenuTabItem::Quest, createTopContents(MenuTabItem::Quest));
}
void MenuScene::onTapZelvak(engine::Ref*, engine::ControlEvent) {
    if (!mIsTapBlocked) onTapTabItem(MenuTabItem::Zelvak, createTopContents(MenuTabItem::Zelvak));
}
void MenuScene::onTapShop(engine::Ref*, engine::ControlEvent) {
    if (!mIsTapBlocked) onTapTabItem(MenuTabItem::Shop, createTopContents(MenuTabItem::Shop));
}
void MenuScene::onTapGacha(engine::Ref*, engine::ControlEvent) {
    if (!mIsTapBlocked) onTapTabItem(MenuTabItem::Gacha, createTopContents(MenuTabItem::Gacha));
}
void MenuScene::onTapFriend(engine::Ref*, engine::ControlEvent) {
    if (!mIsTapBlocked) onTapTabItem(MenuTabItem::Friend, createTopContents(MenuTabItem::Friend));
}

void MenuScene::onTapTabItem(MenuTabItem::ItemType item, ContentsArea* page) {
    if (mIsTapBlocked || !page) return;
    // When the party page takes over, the page made for this tap is dropped and the callback
    // creates a new one later.
    if (startPartyDefineAPI(item, false)) return;
    setTabItemSelected(item, true);
    // Only a tab's own top page matches here, so a tap on its tab just makes a sound. From a
    // deeper page of the same tab, the tap leads back to the top.
    if (mCurrentContents && mCurrentContents->getContentsId() == page->getContentsId()) {
        playSE(SE::Select);
        return;
    }
    requestChangeContents(page, ContentsChangeDirection::Forward, true);
}

bool MenuScene::startPartyDefineAPI(MenuTabItem::ItemType item, bool fromBack) {
    // False tells the caller to go on with its own page change; true means that the party page has
    // taken over and the change follows in the callback.
    if (!mCurrentContents || mCurrentContents->getContentsId() != kPartyEditContentsId) return false;
    auto* party = dynamic_cast<PartyDefineContents*>(mCurrentContents.get());
    if (!party) return false;
    // The target page is created inside the callback, just before it is shown, so nothing has to
    // keep it alive in the meantime. With fromBack set, the target is the Zelvak top, whatever
    // item says.
    party->startPartyDefineAPI([this, item, fromBack] {
        if (fromBack) {
            setTabItemSelected(MenuTabItem::Zelvak, true);
            requestChangeContents(createContents<ZelvakTopContents>(), ContentsChangeDirection::Back, true);
            return;
        }
        setTabItemSelected(item, true);
        requestChangeContents(createTopContents(item), ContentsChangeDirection::Forward, true);
    });
    return true;
}

void MenuScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) onTapBack();
}

void MenuScene::onTapBack() {
    if (mIsTapBlocked) return;
    // An open start-up panel gets the press first, as if its button had been tapped, and the page
    // behind it stays.
    if (mIsNotificationDialogOpen) {
        closeNotificationDialog();
        return;
    }
    if (mIsMailDialogOpen) {
        closeMailDialog();
        return;
    }
    if (!mCurrentContents) return;
    const int id = mCurrentContents->getContentsId();
    ContentsArea* target = nullptr;
    if (id == kPartyEditContentsId) {
        auto* party = dynamic_cast<PartyDefineContents*>(mCurrentContents.get());
        if (party && party->canPartyDefineAPI()) {
            startPartyDefineAPI(MenuTabItem::Zelvak, true);
            return;
        }
        target = mCurrentContents->getBackContents();
        // A party page with nowhere to go back to stays open, and unlike other pages it does not
        // lead to the exit question.
        if (!target) return;
    } else if (isTabTop(id)) {
        target = createContents<HomeTopContents>();
        // The bar shows where the player lands.
        setTabItemSelected(MenuTabItem::Home, true);
    } else {
        // Having no page to go back to means this is the root, and there the press asks whether to
        // quit.
        target = mCurrentContents->getBackContents();
        if (!target) {
            askExit();
            return;
        }
    }
    requestChangeContents(target, ContentsChangeDirection::Back, true);
}

void MenuScene::askExit() {
    if (mIsExitAsked) {
        Keltra::exitApp();
        return;
    }
    // Cancelling clears the flag again, so the next back press asks anew.
    mIsExitAsked = true;
    // The question takes no keys itself, so a second back press arrives here and ends the app.
    showYesNoDialog(
        windowCentre(), "", "アプリを終了しますか？\n\n", "終了する", "キャンセル", [] { Keltra::exitApp(); },
        [this] { mIsExitAsked = false; }, true, true);
}

// The start-up chain: maintenance notice, notices, login bonus, mail and help.

void MenuScene::showMaintenanceNotice() {
    const auto* notices = Data::Server::NotificationDataManager::getInstance();
    if (const auto* notice = notices->getValidMaintenanceNotificationInfo()) {
        // The chain goes on from the dialog's callback; with no valid notice it goes on directly.
        showMessageDialog(notice->getName(), notice->getMessage(), [this] { showNotificationDialog(); });
        return;
    }
    showNotificationDialog();
}

void MenuScene::showNotificationDialog() {
    auto* layer = MenuNotificationDialogLayer::create();
    Keltra::NodeDialog* dialog = layer ? Keltra::NodeDialog::createWithNode(layer) : nullptr;
    if (!dialog) {
        // A panel that cannot be built is skipped, so the later dialogs still get their turn.
        showLoginBonus();
        return;
    }
    dialog->setPosition(360, 640);
    dialog->setVisible(false);
    addChildToFront(dialog);
    mStartupDialog = dialog;
    // Set while the panel is still hidden, so a back press in the first 0.05 s goes to
    // closeNotificationDialog, which waits for the panel, and not to the page.
    mIsNotificationDialogOpen = true;
    layer->setOkCallback([this] { closeNotificationDialog(); });
    // Keeps the layer alive until show's callback has used it. The dialog needs no such hold in
    // the action, because it runs the action itself.
    engine::RefPtr<MenuNotificationDialogLayer> held(layer);
    dialog->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kDialogShowDelay), engine::CallFunc::create([this, dialog, held] {
             dialog->setVisible(true);
             dialog->show(kDialogShowSeconds, [this, held] { attachNotificationWebView(held.get()); });
         })}));
}

void MenuScene::attachNotificationWebView(MenuNotificationDialogLayer* layer) {
    engine::Node* area = layer->getWebArea();
    // The view is created once and kept; a later call only refreshes its size, position and
    // notices.
    if (!mWebView) {
        mWebView = engine::WebView::create();
        mWebView->loadURL("");
    }
    mWebView->setContentSize(area->getContentSize());
    // The area's position can be copied as it is, because the web view is added to the same inner
    // layer.
    mWebView->setPosition(area->getPosition());
    if (!mWebView->getParent())
        layer->getChildByTag(MenuNotificationDialogLayer::kInnerTag)
            ->addChild(mWebView.get(), 1, MenuNotificationDialogLayer::kWebViewTag);
    mWebView->loadHTMLString(Data::Server::NotificationDataManager::getInstance()->getValidNotification(),
                             "");
}

void MenuScene::closeNotificationDialog() {
    // Ignores a press when no panel is open and a second press while the panel is already hiding,
    // which would otherwise continue the chain twice.
    if (!mIsNotificationDialogOpen || mIsStartupDialogClosing || !mStartupDialog) return;
    // A press before the panel has begun to show would hide nothing and leave the chain waiting.
    if (!mStartupDialog->isShown()) return;
    mIsStartupDialogClosing = true;
    playSE(SE::Select);
    mStartupDialog->hide(kDialogShowSeconds, [this] {
        // The old panel must be gone before the chain goes on: showLoginBonus can reach
        // showMailDialog at once, which stores its own panel in mStartupDialog.
        removeStartupDialog();
        mIsNotificationDialogOpen = false;
        showLoginBonus();
    });
}

void MenuScene::showLoginBonus() {
    const std::string& bonus = Data::Server::NotificationDataManager::getInstance()->getLoginBonusMessage();
    // An empty message means that there is no bonus to announce, and the chain moves straight on
    // to the mail panel.
    if (!bonus.empty()) {
        showMessageDialog("", bonus, [this] { showMailDialog(); });
        return;
    }
    showMailDialog();
}

void MenuScene::showMailDialog() {
    const auto* user = Data::Server::UserDataManager::getInstance();
    // Counts the mails with status 0 in both lists: 2 from users and 1 from operators give 3.
    int unread = 0;
    for (const auto& mail : user->getUserMailInfoList())
        unread += mail->getStatus() == 0;
    for (const auto& mail : user->getOperatorMailInfoList())
        unread += mail->getStatus() == 0;
    const std::string& help = Data::Server::NotificationDataManager::getInstance()->getHelpMessage();
    // With neither unread mail nor help text, the chain ends here without a panel.
    if (unread == 0 && help.empty()) return;

    auto* layer = MenuFriendPointDialogLayer::create(unread, help);
    Keltra::NodeDialog* dialog = layer ? Keltra::NodeDialog::createWithNode(layer) : nullptr;
    if (!dialog) return;
    dialog->setPosition(360, 640);
    addChildToFront(dialog);
    mStartupDialog = dialog;
    mIsMailDialogOpen = true;
    // Decided on opening and read on closing: a panel shown only for its help text does not lead
    // to the mail page.
    mOpenMailOnClose = unread > 0;
    layer->setOkCallback([this] { closeMailDialog(); });
    dialog->show(kDialogShowSeconds);
}

void MenuScene::closeMailDialog() {
    if (!mIsMailDialogOpen || mIsStartupDialogClosing || !mStartupDialog || !mStartupDialog->isShown())
        return;
    mIsStartupDialogClosing = true;
    playSE(SE::Select);
    mStartupDialog->hide(kDialogShowSeconds, [this] {
        removeStartupDialog();
        mIsMailDialogOpen = false;
        // By now the panel is removed and its flag cleared, so the page change below starts with
        // no start-up dialog open.
        if (!mOpenMailOnClose) return;
        setTabItemSelected(MenuTabItem::Friend, true);
        requestChangeContents(createContents<FriendMailContents, int>(kMailViewFriendApproval),
                              ContentsChangeDirection::Forward, true);
    });
}

void MenuScene::removeStartupDialog() {
    mIsStartupDialogClosing = false;
    if (!mStartupDialog) return;
    // This local reference keeps the dialog alive through its own teardown after the member has
    // let go of it.
    engine::RefPtr<Keltra::NodeDialog> dialog = mStartupDialog;
    mStartupDialog = nullptr;
    dialog->destruct();
    dialog->removeFromParent();
}

}  // namespace Fenwaro::Scenes::Menu
