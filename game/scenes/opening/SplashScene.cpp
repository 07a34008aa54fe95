/*
 * Shows a logo centred on a white layer and moves on by itself, without any input. The init only
 * builds the picture; the timer starts once the scene has fully entered. The stored agreement flag
 * then picks the next scene, which replaces this one with a short cross-fade.
 */
#include "game/scenes/opening/SplashScene.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/opening/TitleScene.h"
#include "game/scenes/opening/UserPolicyScene.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Opening {

namespace {
constexpr float kLogoSeconds = 0.1f;
constexpr float kSceneFadeSeconds = 0.2f;
}  // namespace

engine::Scene* SplashScene::createWithSplash() {
    return createScene();
}

bool SplashScene::initSceneWithArgs() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), visible.width, visible.height));
    auto* logo = engine::Sprite::create("texture/item_keltra_logo.png");
    logo->setPosition(visible.width / 2, visible.height / 2);
    addChild(logo);
    return true;
}

// Starting the timer here rather than in the init keeps the next replacement from beginning while
// a transition is still bringing this scene in.
void SplashScene::onEnterTransitionDidFinish() {
    Keltra::BaseScene::onEnterTransitionDidFinish();
    // Read once and captured by value, so the destination is settled before the 0.1 second delay
    // starts.
    const bool agreed = Data::Local::PreferenceManager::getInstance()->isAgreeUserPolicy();
    // An action on this layer, so a splash replaced before then takes it along.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kLogoSeconds), engine::CallFunc::create([agreed] {
             using Keltra::TransitionSupport;
             if (agreed)
                 (void)TransitionSupport::replaceScene<TitleScene, engine::TransitionCrossFade>(
                     kSceneFadeSeconds);
             else
                 (void)TransitionSupport::replaceScene<UserPolicyScene, engine::TransitionCrossFade>(
                     kSceneFadeSeconds);
         })}));
}

}  // namespace Fenwaro::Scenes::Opening
