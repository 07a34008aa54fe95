/*
 * Passes the layer's life-cycle calls on to the engine and adds two things: reporting the end of
 * the entering transition, and an optional keyboard listener that forwards key releases to a
 * virtual method.
 */
#include "keltra/ui/BaseScene.h"

#include "engine/core/Director.h"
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

void BaseScene::setKeyboardEnabled(bool enabled) {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (mKeyListener) events->removeEventListener(mKeyListener);
        // The null pointer is also what makes isKeyboardEnabled return false.
        mKeyListener = nullptr;
        return;
    }
    // Enabling twice keeps one listener, so a release is not delivered twice. One that is held but
    // no longer registered is replaced by a new one.
    if (mKeyListener && mKeyListener->isRegistered()) return;
    mKeyListener = engine::EventListenerKeyboard::create();
    mKeyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    events->addEventListenerWithSceneGraphPriority(mKeyListener, this);
}

void BaseScene::onKeyReleased(engine::KeyCode, engine::Event*) {}

}  // namespace Keltra
