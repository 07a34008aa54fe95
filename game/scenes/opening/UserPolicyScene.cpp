/*
 * Runs the terms-of-use screen from button taps to the stored agreement. The node tree comes from
 * UserPolicySceneUI::build(), and each button's handler calls straight into a method of the scene.
 * Opening and closing the terms layer are both fades, bracketed by tapBlockOn() before the fade
 * and tapBlockOff() in its callback, so the two never overlap. The web view exists only between
 * the end of an opening and the start of the next close, and getWebView() finds it by tag instead
 * of through a stored pointer.
 */
#include "game/scenes/opening/UserPolicyScene.h"

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "game/api/URL.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Opening {

namespace {
constexpr float kLayerFadeSeconds = 0.2f;
constexpr float kSceneFadeSeconds = 0.2f;
constexpr const char* kAgreeTitle = "お願い";
constexpr const char* kAgreeMessage =
    "ゼルバクティルメルをプレイするには利用規約に同意していただく必要があります。";

// The handler holds a raw scene pointer, so the button must not fire after the scene is gone; here
// the buttons sit in the scene's own node tree.
void onTap(engine::ControlButton* button, void (UserPolicyScene::*action)(), UserPolicyScene* scene) {
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [scene, action](engine::Ref*, engine::ControlEvent) { (scene->*action)(); });
}
}  // namespace

bool UserPolicyScene::initSceneWithArgs() {
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The frames are loaded before build(), which creates its panels by sprite frame name.
    frames.addSpriteFramesWithFile("texture/common.plist");
    frames.addSpriteFramesWithFile("texture/invalid_anti_alias.plist");

    mUI = UserPolicySceneUI::build();
    mRootNode = mUI.root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The root is anchored at its centre, so half the visible size centres it: 720 x 1280 gives
    // (360, 640).
    mUI.root->setPosition(visible.width / 2, visible.height / 2);
    addChild(mUI.root);
    onTap(mUI.policyButton, &UserPolicyScene::onTapPolicy, this);
    onTap(mUI.noButton, &UserPolicyScene::onTapNo, this);
    onTap(mUI.yesButton, &UserPolicyScene::onTapYes, this);
    onTap(mUI.closeButton, &UserPolicyScene::onTapClose, this);

    tapBlockOff();
    // build() leaves the layer visible, so it has to be hidden before the scene is first shown.
    mUI.termsLayer->setVisible(false);

    setKeyboardEnabled(true);
    return true;
}

void UserPolicyScene::onEnterTransitionDidFinish() {
    Keltra::BaseScene::onEnterTransitionDidFinish();
    auto* sound = Keltra::SoundManager::getInstance();
    sound->playBGM(ResourcesPath::BGM::Menu, true);
    sound->setBGMVolume(1.0f);
    sound->applyBGMVolume();
}

// Enables the catcher that lies over everything and disables the four buttons as well. Each call
// needs a matching tapBlockOff(), or the screen stays dead to taps.
void UserPolicyScene::tapBlockOn() {
    mUI.tapBlock->setEnabled(true);
    for (auto* button : {mUI.policyButton, mUI.noButton, mUI.yesButton, mUI.closeButton})
        button->setEnabled(false);
}

void UserPolicyScene::tapBlockOff() {
    mUI.tapBlock->setEnabled(false);
    for (auto* button : {mUI.policyButton, mUI.noButton, mUI.yesButton, mUI.closeButton})
        button->setEnabled(true);
}

// The cast of a null child is null too, so callers can use the result as the test for an open web
// view.
engine::WebView* UserPolicyScene::getWebView() const {
    return dynamic_cast<engine::WebView*>(mUI.termsLayer->getChildByTag(UserPolicySceneUI::kWebViewTag));
}

void UserPolicyScene::onTapPolicy() {
    playSE(ResourcesPath::SE::Select);
    // Checked before tapBlockOn(), so that this early return leaves the buttons working.
    if (Keltra::PlatformUtils::getNetworkState() == Keltra::PlatformUtils::Disconnect) {
        showNetworkDisconnectDialog([] {});
        return;
    }
    tapBlockOn();
    mUI.termsLayer->setVisible(true);
    // The layer is made visible at opacity 0 first, otherwise it would flash up fully drawn before
    // the fade.
    Keltra::setOpacityRecursive(mUI.termsLayer, 0);
    Keltra::runFadeInWithChildren(mUI.termsLayer, kLayerFadeSeconds, [this] {
        if (!getWebView()) {
            auto* webView = engine::WebView::create();
            // The placeholder is a child of the same layer, so its position can be copied without
            // converting coordinates.
            webView->setContentSize(mUI.webViewPlaceholder->getContentSize());
            webView->setPosition(mUI.webViewPlaceholder->getPosition());
            webView->loadURL(API::URL::UserPolicyURL());
            mUI.termsLayer->addChild(webView, 0, UserPolicySceneUI::kWebViewTag);
            mIsWebViewCreated = true;
        }
        tapBlockOff();
    });
}

void UserPolicyScene::onTapClose() {
    tapBlockOn();
    playSE(ResourcesPath::SE::Select);
    // Removed before the fade starts; the tag lookup then finds nothing, and the next opening
    // creates a new view and loads the page again.
    if (engine::WebView* webView = getWebView()) webView->removeFromParent();
    Keltra::runFadeOutWithChildren(mUI.termsLayer, kLayerFadeSeconds, [this] {
        mUI.termsLayer->setVisible(false);
        tapBlockOff();
    });
}

void UserPolicyScene::onKeyReleased(engine::KeyCode, engine::Event*) {
    // The tap block also holds the key back: a close started while the layer is still opening would let
    // the opening's callback put a web view on the closed layer.
    if (!mIsWebViewCreated || mUI.tapBlock->isEnabled()) return;
    onTapClose();
}

// Nothing is stored and the scene stays, so the player can still choose another button.
void UserPolicyScene::onTapNo() {
    playSE(ResourcesPath::SE::Select);
    showMessageDialog(kAgreeTitle, kAgreeMessage, [] {});
}

void UserPolicyScene::onTapYes() {
    // The agreement is saved before the scene is replaced.
    Data::Local::PreferenceManager::getInstance()->saveAgreeUserPolicy(true);
    playSE(ResourcesPath::SE::Select);
    (void)Keltra::TransitionSupport::replaceScene<TitleScene, engine::TransitionCrossFade>(kSceneFadeSeconds);
}

}  // namespace Fenwaro::Scenes::Opening
