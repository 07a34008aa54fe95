#pragma once

#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes::Gacha {

// The swirl that shows above the fire ball while it is pulled far enough to be thrown: a steady sprite
// (tag 0) fading in or out and a second one (tag 1) pulsing outwards while shown.
class VortexLayer : public engine::Layer {
public:
    enum State { Idle = 0, FadingIn = 1, Shown = 2, FadingOut = 3 };
    static constexpr float kFadeSeconds = 0.3f;

    static VortexLayer* create();
    bool init() override;

    void runActionFadeIn();
    void stopActionFadeOut();

    int getState() const { return mState; }

    VortexLayer() = default;

private:
    int mState = Idle;
};

}  // namespace Fenwaro::Scenes::Gacha
