#include "keltra/ui/BaseScene.h"

#include "keltra/ui/TransitionSupport.h"

namespace Keltra {

bool BaseScene::init() {
    return engine::Layer::init();
}

void BaseScene::onEnter() {
    engine::Layer::onEnter();
}

void BaseScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    TransitionSupport::sceneDidFinishEntering();
}

void BaseScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
}

void BaseScene::onExit() {
    engine::Layer::onExit();
}

}  // namespace Keltra
