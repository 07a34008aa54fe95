#pragma once

#include "engine/scene/Layer.h"

namespace Keltra {

// The base of every screen: a layer, the only child of its engine scene. When it has finished entering
// it opens the scene-transition guard again, so the next guarded replacement may start.
class BaseScene : public engine::Layer {
public:
    bool init() override;
    void onEnter() override;
    // Subclasses that override this call the base version first.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
};

}  // namespace Keltra
