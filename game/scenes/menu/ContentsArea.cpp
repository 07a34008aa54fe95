/*
 * Gives the menu's pages common ways to leave the menu, to slide and fade, and to wrap a server
 * call. A page passes the outcome of asking an endpoint to requestStarted, which blocks taps, and
 * ends with finishRequest or failRequest, which lift the block unless data sync takes over. An
 * expired session takes another path: the block is lifted, a dialog asks for a new login, and its
 * result returns to the login handlers here. Leaving the menu scene needs a manager that agrees.
 */
#include "game/scenes/menu/ContentsArea.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/ZelvakAPIEndpoint.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/StairsAnimation.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Menu {

namespace SE = Fenwaro::ResourcesPath::SE;

ContentsArea::~ContentsArea() {
    // A page removed with a call in flight must not hear its answer.
    API::ZelvakAPIEndpoint::forgetCallerEverywhere(this);
    API::UserLogin::getInstance()->forgetCaller(this);
    mManager = nullptr;
}

// Casts across from one interface to the other, which works when a single object implements both.
// A null manager gives null, so callers need to test only the result.
MenuFrameInterface* ContentsArea::getMenuFrame() const {
    return dynamic_cast<MenuFrameInterface*>(mManager);
}

void ContentsArea::initLayerConfig() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 1.0f});
    setContentSize({engine::Director::getInstance()->getWinSize().width, 0});
}

bool ContentsArea::replaceDataSyncScene() {
    if (!mManager || !mManager->onRequestedSceneTransition()) return false;
    return Keltra::TransitionSupport::replaceScene<Opening::DataSyncScene>();
}

bool ContentsArea::pushStatusScene(int identifier, int sceneType, int value) {
    // Played before the manager is asked, so the tap is heard even when the push is then refused.
    Keltra::SoundManager::getInstance()->playSE(SE::Select);
    if (!mManager || !mManager->onRequestedSceneTransition()) return false;
    return Keltra::TransitionSupport::pushScene<Status::StatusScene, engine::TransitionFade>(
        kStatusPushSeconds, identifier, sceneType, value);
}

void ContentsArea::runStairsAnimation(const std::vector<engine::Node*>& nodes,
                                      ContentsChangeDirection direction, float duration, float step,
                                      bool entering, const std::vector<engine::Node*>& extraNodes) {
    // The namespace must be spelled out: the bare name would find this method instead of the
    // shared function.
    Scenes::runStairsAnimation(nodes, direction == ContentsChangeDirection::Forward, duration, step,
                               entering);
    for (engine::Node* node : extraNodes) {
        if (entering)
            Keltra::runFadeInWithChildren(node, duration);
        else
            Keltra::runFadeOutWithChildren(node, duration);
    }
}

bool ContentsArea::requireNetwork() {
    if (Keltra::PlatformUtils::getNetworkState() != Keltra::PlatformUtils::Disconnect) return true;
    Keltra::SoundManager::getInstance()->playSE(SE::Select);
    showNetworkDisconnectDialog(nullptr);
    return false;
}

bool ContentsArea::requestStarted(bool accepted) {
    if (!accepted) {
        showAPIFailDialog(true, nullptr, nullptr);
        return false;
    }
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOn();
    return true;
}

void ContentsArea::finishRequest(std::function<void()> then) {
    // The running scene carries the delay, so it does not depend on the page still being on
    // screen.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::RefPtr<ContentsArea> self(this);
    auto finish = [self, then = std::move(then)] {
        // The frame is looked up when the delay ends, not when it starts, because the manager may
        // have been taken away by then. The continuation runs even without a frame.
        if (MenuFrameInterface* frame = self->getMenuFrame()) {
            frame->tapBlockOff();
            frame->reloadUserData();
        }
        if (then) then();
    };
    // With no scene to carry the delay, everything runs before this method returns.
    if (!scene) {
        finish();
        return;
    }
    scene->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRequestResultDelay), engine::CallFunc::create(std::move(finish))}));
}

void ContentsArea::failRequest(engine::HttpResponse* response) {
    // When data sync takes over, taps stay blocked on the menu that is being replaced. If it is
    // refused, the code falls through to the ordinary failure handling.
    if ((API::isMaintenance(response) || API::isVersionUp(response)) && replaceDataSyncScene()) return;
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOff();
    showAPIFailDialog(true, response, nullptr);
}

void ContentsArea::onAPIRequestAuthFailed(int, engine::HttpResponse*) {
    // Pages block the menu's taps while a call runs; the expired session must not leave them blocked.
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOff();
    showReloginDialog("認証エラー", "セッション切れ\nOKで再ログイン");
}

void ContentsArea::onLoginFailed(int, engine::HttpResponse*) {
    showReloginDialog("ログイン失敗", "ログインに失敗\nOKで再ログイン");
}

void ContentsArea::onLoginSucceeded(int, engine::HttpResponse*) {
    // The call that met the expired session is not repeated: the player repeats the action. The
    // handler's own name is no message for a player, so the dialog carries only its title.
    showMessageDialog("Success!", "", nullptr);
}

void ContentsArea::showReloginDialog(const char* title, const char* message) {
    // The page may be gone by the time OK is pressed; keep it alive for the callback.
    engine::RefPtr<ContentsArea> self(this);
    showMessageDialog(title, message, [self] { self->startRelogin(); });
}

void ContentsArea::startRelogin() {
    // A login that cannot start is handled like a failed one, so the dialog comes back and each OK
    // makes one more attempt; nothing retries by itself.
    if (!API::UserLogin::getInstance()->request(this, kReloginTag)) onLoginFailed(kReloginTag, nullptr);
}

}  // namespace Fenwaro::Scenes::Menu
