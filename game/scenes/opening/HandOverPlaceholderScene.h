#pragma once

#include "game/scenes/opening/HandOver.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Opening {

// Stands in for a screen after the title that is not built yet: the target's name on black, so a run
// shows where the title led. It stays until the process ends.
class HandOverPlaceholderScene : public Keltra::BaseScene,
                                 public Keltra::CreateFuncTemplate<HandOverPlaceholderScene> {
public:
    virtual bool initSceneWithArgs(HandOverTarget target);
    HandOverTarget getTarget() const { return mTarget; }

private:
    HandOverTarget mTarget = HandOverTarget::UserCreate;
};

}  // namespace Fenwaro::Scenes::Opening
