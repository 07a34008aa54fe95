/*
 * Brings the local game data up to date with the server, showing progress in a panel, and then
 * opens the quest or menu scene. The steps form a chain in which one step's success callback
 * starts the next: login, resource list, resource files, local master data, user status. Finished
 * steps set bits in mStepMask, and update() polls that mask to decide when to leave; the gauge is
 * display only. A step that cannot start or fails opens a dialog whose button resumes the chain at
 * a suitable step, so the chain pauses there until the player answers.
 */
#include "game/scenes/opening/DataSyncScene.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/quest/QuestResume.h"
#include "game/data/resources/ZelvakResourceManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Gauge.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/MaintenanceDialog.h"
#include "game/scenes/opening/OpeningWidgets.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Opening {

namespace {

// Gauge shares of the steps, in percent. The master share is for one load, so the four loads in
// startLoadLocalData add 4 x 1.25 = 5.
constexpr float kLoginPercent = 5.0f;
constexpr float kListPercent = 5.0f;
constexpr float kFilesPercent = 60.0f;
constexpr float kMasterPercent = 1.25f;
constexpr float kStatusPercent = 20.0f;
constexpr float kPanelScaleSeconds = 0.3f;
constexpr float kFrameSeconds = 0.15f;
constexpr float kNextSceneDelay = 0.1f;
constexpr float kMaintenanceDelay = 0.05f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kMusicFadeSeconds = 0.2f;
constexpr float kHolderWidth = 413.0f;

constexpr const char* kRetryMessage = "通信エラー。リトライしますか？";

engine::Vec2 visibleCentre() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return {visible.width / 2, visible.height / 2};
}

engine::Sprite* frameSprite(const std::string& name) {
    return engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrameCache::getInstance().getOrPlaceholder(name));
}

}  // namespace

bool DataSyncScene::initSceneWithArgs() {
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("texture/common.plist");
    frames.addSpriteFramesWithFile("texture/invalid_anti_alias.plist");
    frames.addSpriteFramesWithFile("texture/menu_scene.plist");

    // The frames have to be loaded before the screen is built, and the screen must exist before
    // resetProgress, which writes to the label and moves the sprite.
    buildScreen();
    // The panel starts invisible at scale 0 and grows once the scene transition has finished.
    mPanel->setScale(0.0f);
    auto* loop = engine::Animate::create(
        {frames.getOrPlaceholder("loading_anime_01.png"), frames.getOrPlaceholder("loading_anime_02.png")},
        kFrameSeconds);
    mProgressSprite->runAction(engine::RepeatForever::create(loop));
    scheduleUpdate();
    resetProgress();
    return true;
}

void DataSyncScene::buildScreen() {
    auto* root = engine::Layer::create();
    root->setContentSize({720, 1280});
    // With the anchor respected, a position means the layer's centre: the panel at (360, 640) sits
    // in the middle of the 720 x 1280 root.
    root->setIgnoreAnchorPointForPosition(false);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(visibleCentre());
    addChild(root);
    mRootNode = root;

    auto* panel = engine::Layer::create();
    panel->setContentSize({680, 400});
    panel->setIgnoreAnchorPointForPosition(false);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(360, 640);
    root->addChild(panel, 0, kTagPanel);
    mPanel = panel;

    auto* pane = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    pane->setContentSize({680, 400});
    pane->setPosition(340, 200);
    panel->addChild(pane, 0, 1);
    auto* header = frameSprite("pane_common_010.png");
    header->setPosition(340, 347);
    panel->addChild(header, 0, 2);
    auto* headerLabel = Widgets::createLabel("ロード中", 30);
    headerLabel->setPosition(189, 18);
    header->addChild(headerLabel);
    auto* loading = engine::Label::createWithTTF("ゲームデータをロード中", Widgets::kFont, 24, {290, 60},
                                                 engine::TextHAlign::Right, engine::TextVAlign::Center);
    // This text is right-aligned in a box 290 wide centred on 327, so it ends at 327 + 145 = 472,
    // exactly where the left-anchored dots begin.
    loading->setPosition(327, 267);
    panel->addChild(loading, 0, 3);
    auto* dots = engine::Label::createWithTTF("…", Widgets::kFont, 24, {50, 60}, engine::TextHAlign::Left,
                                              engine::TextVAlign::Center);
    dots->setAnchorPoint({0.0f, 0.5f});
    dots->setPosition(472, 267);
    panel->addChild(dots, 0, 4);

    auto* gaugeLayer = engine::Layer::create();
    gaugeLayer->setContentSize({680, 400});
    gaugeLayer->setPosition(0, 0);
    panel->addChild(gaugeLayer, 0, kTagGaugeLayer);
    auto* percent = engine::LabelBMFont::create("0.0%", "fonts/mplus-1c-heavy.fnt");
    // Anchored at its right edge, so the text grows leftwards from "0.0%" to "100.0%" without
    // shifting its end.
    percent->setAnchorPoint({1.0f, 0.5f});
    percent->setPosition(600, 60);
    gaugeLayer->addChild(percent, 0, kTagPercentLabel);
    mPercentLabel = percent;
    auto* frame = frameSprite("pane_zelvik_010.png");
    frame->setPosition(340, 90);
    gaugeLayer->addChild(frame, 0, 2);
    auto* holder = engine::Layer::create();
    holder->setContentSize({kHolderWidth, 11});
    holder->setIgnoreAnchorPointForPosition(false);
    // The left anchor makes the holder's x the start of the gauge; updateProgressView relies on
    // this when it places the running sprite.
    holder->setAnchorPoint({0.0f, 0.5f});
    holder->setPosition(132.44f, 91.7f);
    gaugeLayer->addChild(holder, 0, kTagGaugeHolder);
    mGaugeHolder = holder;
    // The gauge may be missing. The sync still works then, with the percentage and the sprite
    // showing progress.
    if (engine::ControlSlider* gauge = createGauge("gauge_003", kHolderWidth, 100.0f)) {
        holder->addChild(gauge);
        mGauge = gauge;
    }
    auto* sprite = frameSprite("loading_anime_01.png");
    sprite->setAnchorPoint({0.5f, 0.0f});
    sprite->setPosition(132.4f, 99);
    gaugeLayer->addChild(sprite, 0, kTagProgressSprite);
    mProgressSprite = sprite;

    auto* warning = engine::Label::createWithTTF(
        "通信環境が良いところでダウンロードしてください。\nデータが破損する可能性があります。",
        Widgets::kFont, 22, {600, 80}, engine::TextHAlign::Center, engine::TextVAlign::Center);
    warning->setTextColor({255, 38, 0, 255});
    warning->setPosition(340, 200);
    panel->addChild(warning, 0, 6);
}

// The work starts here and not in initSceneWithArgs, so dialogs and scene changes cannot fall into
// the incoming transition. When the network state is 0, a dialog comes first and its button starts
// the sequence without testing the network again; a login that fails is handled by its own
// dialogs.
void DataSyncScene::onEnterTransitionDidFinish() {
    Keltra::BaseScene::onEnterTransitionDidFinish();
    mPanel->runAction(engine::ScaleTo::create(kPanelScaleSeconds, 1.0f));
    if (Keltra::PlatformUtils::getNetworkState() != 0) {
        startSequence();
        return;
    }
    playSE(ResourcesPath::SE::Select);
    showMessageDialog(this, visibleCentre(), "通信エラー",
                      "通信に失敗しました。\n電波の良いところで、再度お試しください。",
                      [this] { startSequence(); });
}

void DataSyncScene::update(float) {
    // The steps may set their bits in any frame; nothing happens here until the whole set is
    // present.
    if (mStepMask != kAllSteps) return;
    // Clearing the mask keeps the next frame from scheduling the transition a second time.
    mStepMask = 0;
    Platform::showIndicator();
    scheduleOnce([this](float) { transitionNextScene(); }, kNextSceneDelay, "transitionNextScene");
}

void DataSyncScene::resetProgress() {
    mStepMask = 0;
    // -1 means that no download has been announced yet, which onAllResourceUpdated tells apart
    // from a real count.
    mAnnouncedCount = -1;
    mFinishedCount = 0;
    mProgress = 0.0f;
    updateProgressView();
}

void DataSyncScene::increaseProgress(float percent) {
    // Retried steps can add their share again, for example the master loads that succeeded before
    // a later one failed, so the sum has to be capped at 100.
    mProgress = std::clamp(mProgress + percent, 0.0f, 100.0f);
    updateProgressView();
}

// Setting a bit twice changes nothing, so a step may safely report itself again after a retry.
void DataSyncScene::updateProgressState(int bit) {
    mStepMask |= bit;
}

void DataSyncScene::updateProgressView() {
    if (mGauge) mGauge->setValue(mProgress);
    char text[16];
    // The clamp keeps the widest text at "100.0%", 7 bytes with the terminator, well within the
    // buffer.
    std::snprintf(text, sizeof text, "%4.1f%%", static_cast<double>(mProgress));
    mPercentLabel->setString(text);
    // The sprite follows the end of the filled part: at 50% it stands at 132.44 + 413 x 0.5 =
    // 338.94.
    mProgressSprite->setPositionX(mGaugeHolder->getPositionX() +
                                  mGaugeHolder->getContentSize().width * mProgress / 100.0f);
}

void DataSyncScene::startSequence() {
    // A restart from login repeats the whole chain, so the gauge and the step bits go back to zero
    // with it.
    resetProgress();
    startLogin();
}

// The step is passed as a member function pointer and run when the player presses the button.
// Progress is kept, unless the step is startSequence, which resets it.
void DataSyncScene::showRetryDialog(void (DataSyncScene::*step)()) {
    showMessageDialog("", kRetryMessage, [this, step] {
        playSE(ResourcesPath::SE::Select);
        (this->*step)();
    });
}

void DataSyncScene::showOfflineDialog(void (DataSyncScene::*step)()) {
    playSE(ResourcesPath::SE::Select);
    showNetworkDisconnectDialog([this, step] {
        playSE(ResourcesPath::SE::Select);
        (this->*step)();
    });
}

// On false the dialog is already open and will call the given step later, so the caller must
// return at once. A step passes itself, which makes it start over with a new network check.
bool DataSyncScene::checkNetwork(void (DataSyncScene::*step)()) {
    if (Keltra::PlatformUtils::getNetworkState() != 0) return true;
    showOfflineDialog(step);
    return false;
}

void DataSyncScene::startLogin() {
    // A request that is refused brings no callback, so the dialog is the only way to keep the
    // chain moving.
    if (!API::UserLogin::getInstance()->request(this, kTagLogin))
        showRetryDialog(&DataSyncScene::startSequence);
}

void DataSyncScene::onLoginSucceeded(int, engine::HttpResponse*) {
    increaseProgress(kLoginPercent);
    updateProgressState(LoginDone);
    startDLResourceList();
}

void DataSyncScene::onLoginFailed(int, engine::HttpResponse* response) {
    // Maintenance and version answers bring their own dialog and lead to the title; a retry dialog
    // on top of them would compete for the player's answer.
    if (handleServerState(response)) return;
    showMessageDialog("ログインエラー", "リトライします", [this] {
        playSE(ResourcesPath::SE::Select);
        startSequence();
    });
}

// An authentication failure is handled like a failed login whichever request met it, so one during
// the user status request also restarts the chain from login.
void DataSyncScene::onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) {
    onLoginFailed(tag, response);
}

void DataSyncScene::startDLResourceList() {
    if (!checkNetwork(&DataSyncScene::startDLResourceList)) return;
    if (!Data::Resources::ZelvakResourceManager::getInstance()->updateResourceList(this))
        showRetryDialog(&DataSyncScene::startDLResourceList);
}

void DataSyncScene::onResourceListUpdateCompleted() {
    // The list adds to the gauge but sets no step bit; the file step that follows sets
    // ResourcesDone for both.
    increaseProgress(kListPercent);
    startDLResourceFiles();
}

void DataSyncScene::onResourceListUpdateFailed() {
    showOfflineDialog(&DataSyncScene::startDLResourceList);
}

// Starts one download pass. The manager reports back through the callbacks below, and passes
// repeat until it calls onAllResourceUpdated. The failure flag belongs to a single pass, so it is
// cleared before the request.
void DataSyncScene::startDLResourceFiles() {
    if (!checkNetwork(&DataSyncScene::startDLResourceFiles)) return;
    mPassFailed = false;
    if (!Data::Resources::ZelvakResourceManager::getInstance()->updateResourceFiles(this))
        showRetryDialog(&DataSyncScene::startDLResourceFiles);
}

void DataSyncScene::onStartResourceDownload(int count) {
    // The first announced count stays the divisor for later passes too. A retry pass with fewer
    // files would otherwise give each of them a larger share of the gauge.
    if (mAnnouncedCount == -1) mAnnouncedCount = count;
}

void DataSyncScene::onResourceDownloaded(int, int, bool succeeded) {
    if (!succeeded) {
        // A failed file adds no progress, so its share is still open when a later pass fetches it.
        mPassFailed = true;
        return;
    }
    ++mFinishedCount;
    // With 20 files announced each adds 60 / 20 = 3 percent. The test also keeps a count of 0 or
    // the unset -1 out of the division.
    if (mAnnouncedCount > 0) increaseProgress(kFilesPercent / static_cast<float>(mAnnouncedCount));
}

void DataSyncScene::onFinishResourceDownload() {
    // A file that fails every pass would otherwise be fetched for ever: after a failed pass the player
    // decides when to try again.
    if (mPassFailed) {
        onResourceUpdateFailed();
        return;
    }
    startDLResourceFiles();
}

void DataSyncScene::onAllResourceUpdated() {
    // Nothing was announced, so no file added its part and the whole share is given at once.
    if (mAnnouncedCount == -1) increaseProgress(kFilesPercent);
    updateProgressState(ResourcesDone);
    startLoadLocalData();
}

void DataSyncScene::onResourceUpdateFailed() {
    showOfflineDialog(&DataSyncScene::startDLResourceFiles);
}

void DataSyncScene::startLoadLocalData() {
    using namespace Data::Local;
    // The lambdas capture nothing, so they convert to plain function pointers. They run in this
    // order and the first failure ends the loop.
    bool (*const loads[])() = {
        // The creature list loads only into an empty store; a re-sync reads the updated files anew.
        [] {
            ZelvakDataManager::getInstance()->clear();
            return ZelvakDataManager::getInstance()->loadLocalData();
        },
        [] { return SkillDataManager::getInstance()->loadLocalData(); },
        [] { return DungeonDataManager::getInstance()->loadLocalData(); },
        [] { return LevelDataManager::getInstance()->loadLocalData(); },
    };
    for (auto* load : loads) {
        if (!load()) {
            // A master file that does not load is fetched again (its digest no longer matches), then loaded.
            engine::log(engine::LogLevel::Warning, "data sync: a master-data file did not load");
            // The retry goes back to the file step, not to this one, because loading the same file
            // again would fail the same way.
            showRetryDialog(&DataSyncScene::startDLResourceFiles);
            return;
        }
        increaseProgress(kMasterPercent);
    }
    updateProgressState(MasterDataDone);
    startUserStatus();
}

void DataSyncScene::startUserStatus() {
    if (!checkNetwork(&DataSyncScene::startUserStatus)) return;
    // This is the last link of the chain: its success sets the bit after which update() can find
    // the mask complete.
    if (!API::UserStatus::getInstance()->request(this, kTagUserStatus))
        showRetryDialog(&DataSyncScene::startUserStatus);
}

void DataSyncScene::onAPIRequestSucceeded(int tag, engine::HttpResponse*) {
    // The login has its own success callback, so here just the user status answer moves the
    // progress on.
    if (tag != kTagUserStatus) return;
    increaseProgress(kStatusPercent);
    updateProgressState(UserStatusDone);
}

void DataSyncScene::onAPIRequestFailed(int tag, engine::HttpResponse* response) {
    if (handleServerState(response)) return;
    if (tag == kTagUserStatus) showRetryDialog(&DataSyncScene::startUserStatus);
}

// Returns true when the response has been dealt with and the caller must do nothing more.
// Maintenance is tested first, then an outdated version; both end at the title. False leaves the
// failure to the caller's own retry dialog.
bool DataSyncScene::handleServerState(engine::HttpResponse* response) {
    if (API::isMaintenance(response)) {
        scheduleOnce([this](float) { showMaintenanceDialog(); }, kMaintenanceDelay, "maintenance");
        return true;
    }
    if (API::isVersionUp(response)) {
        showAPIFailDialog(true, response, [this] {
            playSE(ResourcesPath::SE::Select);
            backToTitle();
        });
        return true;
    }
    return false;
}

void DataSyncScene::showMaintenanceDialog() {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function and takes no arguments.
    Opening::showMaintenanceDialog(this, kMaintenanceDelay, [this] { backToTitle(); });
}

void DataSyncScene::backToTitle() {
    (void)Keltra::TransitionSupport::replaceScene<TitleScene, engine::TransitionCrossFade>(kFadeSeconds);
}

void DataSyncScene::transitionNextScene() {
    // An interrupted quest is picked up where it stopped, in the battle or at its result page;
    // without one the menu opens at home.
    switch (Data::Local::resumeInterruptedQuest()) {
        case Data::Local::QuestResumeAction::Battle:
            transitionQuestScene();
            return;
        case Data::Local::QuestResumeAction::QuestResult:
            transitionMenuScene(kMenuEntranceQuestResult);
            return;
        case Data::Local::QuestResumeAction::None:
            transitionMenuScene(kMenuEntranceHome);
            return;
    }
}

void DataSyncScene::transitionQuestScene() {
    Keltra::SoundManager::getInstance()->stopBGMWithFade(kMusicFadeSeconds, false);
    if (Keltra::TransitionSupport::replaceScene<HandOver, engine::TransitionCrossFade>(
            kFadeSeconds, HandOverTarget::QuestBattle))
        return;
    // The first retry repeats just the scene change, as the music has already been told to fade.
    // If that fails too, the next retry runs the whole method again.
    retryTransition([this] {
        if (!Keltra::TransitionSupport::replaceScene<HandOver, engine::TransitionCrossFade>(
                kFadeSeconds, HandOverTarget::QuestBattle))
            retryTransition([this] { transitionQuestScene(); });
    });
}

void DataSyncScene::transitionMenuScene(int entrance) {
    // replaceScene calls a static createScene on its type argument, so this local type adapts
    // HandOver::createMenuScene to that form and passes the entrance through.
    struct Menu {
        static engine::Scene* createScene(int e) { return HandOver::createMenuScene(e); }
    };
    if (Keltra::TransitionSupport::replaceScene<Menu, engine::TransitionCrossFade>(kFadeSeconds, entrance))
        return;
    retryTransition([this, entrance] { transitionMenuScene(entrance); });
}

void DataSyncScene::retryTransition(const std::function<void()>& transition) {
    // Without a TransitionSupport instance the attempt is repeated through the scheduler with no
    // delay and no dialog. The callbacks copy the function, since the reference parameter is gone
    // by the time they run.
    if (!Keltra::TransitionSupport::getInstance()) {
        scheduleOnce([transition](float) { transition(); }, 0.0f, "retryTransition");
        return;
    }
    // update() has put the indicator up before the transition. It is taken down while the dialog
    // waits for the player and shown again before the next attempt.
    Platform::hideIndicator();
    showAPIFailDialog(true, nullptr, [this, transition] {
        Platform::showIndicator();
        transition();
    });
}

}  // namespace Fenwaro::Scenes::Opening
