#include "game/scenes/menu/ContentsArea.h"

#include "engine/core/Director.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/ZelvakAPIEndpoint.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/StairsAnimation.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/status/StatusScene.h"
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
    Keltra::SoundManager::getInstance()->playSE(SE::Select);
    if (!mManager || !mManager->onRequestedSceneTransition()) return false;
    return Keltra::TransitionSupport::pushScene<Status::StatusScene, engine::TransitionFade>(
        kStatusPushSeconds, identifier, sceneType, value);
}

void ContentsArea::runStairsAnimation(const std::vector<engine::Node*>& nodes,
                                      ContentsChangeDirection direction, float duration, float step,
                                      bool entering, const std::vector<engine::Node*>& extraNodes) {
    Scenes::runStairsAnimation(nodes, direction == ContentsChangeDirection::Forward, duration, step,
                               entering);
    for (engine::Node* node : extraNodes) {
        if (entering)
            Keltra::runFadeInWithChildren(node, duration);
        else
            Keltra::runFadeOutWithChildren(node, duration);
    }
}

void ContentsArea::onAPIRequestAuthFailed(int, engine::HttpResponse*) {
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
    if (!API::UserLogin::getInstance()->request(this, kReloginTag)) onLoginFailed(kReloginTag, nullptr);
}

}  // namespace Fenwaro::Scenes::Menu
