#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

namespace Keltra {

// The base of every screen: a layer, the only child of its engine scene. When it has finished entering
// it opens the scene-transition guard again, so the next guarded replacement may start. A screen that
// handles the back key enables the keyboard and overrides onKeyReleased.
class BaseScene : public engine::Layer {
public:
    bool init() override;
    void onEnter() override;
    // Subclasses that override this call the base version first.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // Key releases reach onKeyReleased while enabled (and the screen is running).
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return mKeyListener != nullptr; }
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

private:
    engine::RefPtr<engine::EventListenerKeyboard> mKeyListener;
};

}  // namespace Keltra
