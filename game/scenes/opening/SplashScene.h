#pragma once

#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Opening {

// The first screen of every start: the maker's logo on white, then the terms when they were never
// agreed on this device, else the title.
class SplashScene : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<SplashScene> {
public:
    // A new engine scene holding an initialised splash, or null.
    static engine::Scene* createWithSplash();
    virtual bool initSceneWithArgs();
    void onEnterTransitionDidFinish() override;
};

}  // namespace Fenwaro::Scenes::Opening
