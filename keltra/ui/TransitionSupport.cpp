#include "keltra/ui/TransitionSupport.h"

#include "engine/base/ProcessState.h"

namespace Keltra {

namespace {

// The scene of the last accepted replacement, compared only, never used: the director's queue holds it.
const engine::Scene* gAccepted = nullptr;

void resetGuard() {
    TransitionSupport::getInstance() = true;
    gAccepted = nullptr;
}

engine::ResetOnTestStart gReset{"Keltra::TransitionSupport", &resetGuard};

}  // namespace

bool& TransitionSupport::getInstance() {
    static bool allowed = true;
    return allowed;
}

void TransitionSupport::accept(engine::Scene* scene, bool push) {
    if (push)
        engine::Director::getInstance()->pushScene(scene);
    else
        engine::Director::getInstance()->replaceScene(scene);
    gAccepted = scene;
    getInstance() = false;
}

bool TransitionSupport::popScene() {
    if (!getInstance()) return false;
    // The revealed scene opens the guard again once it has entered.
    gAccepted = nullptr;
    getInstance() = false;
    engine::Director::getInstance()->popScene();
    return true;
}

void TransitionSupport::sceneDidFinishEntering() {
    if (gAccepted && engine::Director::getInstance()->isScenePending(gAccepted)) return;
    gAccepted = nullptr;
    getInstance() = true;
}

}  // namespace Keltra
