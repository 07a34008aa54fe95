#include "game/scenes/opening/SplashScene.h"

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Opening {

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

}  // namespace Fenwaro::Scenes::Opening
