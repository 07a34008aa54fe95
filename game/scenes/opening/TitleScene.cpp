/*
 * Runs the title screen: it loads the atlases, takes the node tree from TitleSceneUI and attaches
 * the behaviour to it. Stored preferences decide both what the info layer shows and where the
 * start button leads. Both buttons end in the same hand-over, which replaces the scene with one
 * chosen by a target value. Music starts only after the scene has finished entering, and released
 * keys go to the exit question.
 */
#include "game/scenes/opening/TitleScene.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/services/StringUtils.h"
#include "keltra/ui/ExitApp.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Opening {

namespace {
constexpr float kSceneFadeSeconds = 0.2f;
constexpr int kTutorialFinished = 9;
constexpr float kPulseWait = 2.0f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseScale = 1.5f;
}  // namespace

bool TitleScene::initSceneWithArgs() {
    // The frames have to be loaded before the tree is built, because the build creates sprites and
    // buttons by frame name.
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("texture/common.plist");
    frames.addSpriteFramesWithFile("texture/invalid_anti_alias.plist");
    frames.addSpriteFramesWithFile("texture/menu_scene.plist");

    mUI = TitleSceneUI::build();
    // The nodes in mUI are plain pointers; this reference and the scene's child list are what keep
    // the tree alive.
    mRootNode = mUI.root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    mUI.root->setPosition(visible.width / 2, visible.height / 2);
    addChild(mUI.root);
    mUI.startButton->addHandler(engine::ControlEvent::TouchUpInside,
                                [this](engine::Ref*, engine::ControlEvent) { onTapStart(); });
    mUI.dataMigrationButton->addHandler(engine::ControlEvent::TouchUpInside,
                                        [this](engine::Ref*, engine::ControlEvent) { onTapDataMigration(); });

    setupInfoLayer();
    startButtonEffect();

    setKeyboardEnabled(true);
    return true;
}

void TitleScene::onEnterTransitionDidFinish() {
    Keltra::BaseScene::onEnterTransitionDidFinish();
    auto* sound = Keltra::SoundManager::getInstance();
    // Music that is already this track is left running, so coming back to the title does not
    // restart it.
    sound->playBGMIfDiff(ResourcesPath::BGM::Menu, true);
    sound->setBGMVolume(1.0f);
    sound->applyBGMVolume();
    sound->preloadSE(ResourcesPath::SE::TitleStart);
}

// A user ID of -1 means that no user is stored: the ID label is hidden and the device-change
// button stays. With any other value the label is filled and the button goes.
void TitleScene::setupInfoLayer() {
    const int userId = Data::Local::PreferenceManager::getInstance()->getUserID();
    if (userId == -1) {
        mUI.idLabel->setVisible(false);
    } else {
        mUI.idLabel->setString("ID: " + Keltra::convertCommaSeparatedNumber(userId, 3));
        // Moving an account in is offered only on a device without one.
        mUI.dataMigrationButton->setVisible(false);
    }
    mUI.versionLabel->setString("Version: " + Keltra::PlatformUtils::getAppVersionName());
}

// Each round lasts 2.25 seconds: 2 seconds of waiting, then a quarter second in which the frame
// grows to 1.5 times its size and fades out. The reset comes after the wait, so from the second
// round on the faded frame stays invisible until it pulses again.
void TitleScene::startButtonEffect() {
    // Removing a running pulse first keeps a repeated call from stacking two of them on the same
    // sprite.
    stopButtonEffect();
    engine::Sprite* pulse = mUI.pulse;
    auto* once = engine::Sequence::create({
        engine::DelayTime::create(kPulseWait),
        engine::CallFunc::create([pulse] {
            pulse->setScale(1.0f);
            pulse->setOpacity(255);
        }),
        engine::Spawn::create(
            {engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::FadeTo::create(kPulseSeconds, 0)}),
    });
    auto* forever = engine::RepeatForever::create(once);
    forever->setTag(kPulseActionTag);
    pulse->runAction(forever);
}

void TitleScene::stopButtonEffect() {
    mUI.pulse->stopActionByTag(kPulseActionTag);
}

// The UUID is tested first, so without one the tutorial progress does not matter. With a UUID,
// progress 9 leads to the data sync and any other value, such as 3, to the tutorial's data sync.
HandOverTarget TitleScene::startTarget() {
    auto* preferences = Data::Local::PreferenceManager::getInstance();
    if (preferences->getUserUUID().empty()) return HandOverTarget::UserCreate;
    if (preferences->getTutorialProgressFlag() == kTutorialFinished) return HandOverTarget::DataSync;
    return HandOverTarget::TutorialDataSync;
}

void TitleScene::handOver(HandOverTarget target) {
    playSE(ResourcesPath::SE::TitleStart);
    stopButtonEffect();
    (void)Keltra::TransitionSupport::replaceScene<HandOver, engine::TransitionCrossFade>(kSceneFadeSeconds,
                                                                                         target);
}

void TitleScene::onTapStart() {
    handOver(startTarget());
}

void TitleScene::onTapDataMigration() {
    handOver(HandOverTarget::DataMigration);
}

// The key code is ignored, so any released key that reaches the scene counts as the back key.
void TitleScene::onKeyReleased(engine::KeyCode, engine::Event*) {
    // The exit question takes no keys itself, so a second press arrives here and ends the app.
    if (mIsExit) {
        Keltra::exitApp();
        return;
    }
    // Set before the dialog opens, so the next key press takes the branch above. Only the cancel
    // callback clears it, after which a key press asks again.
    mIsExit = true;
    showYesNoDialog(
        engine::Vec2{engine::Director::getInstance()->getWinSize().width / 2,
                     engine::Director::getInstance()->getWinSize().height / 2},
        "", "アプリを終了しますか？\n\n", "終了する", "キャンセル", [] { Keltra::exitApp(); },
        [this] { mIsExit = false; }, true, true);
}

}  // namespace Fenwaro::Scenes::Opening
