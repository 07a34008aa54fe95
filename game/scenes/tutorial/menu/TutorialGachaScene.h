#pragma once

#include <vector>

#include "engine/layout/NodeLoader.h"
#include "game/scenes/gacha/GachaScene.h"

namespace Fenwaro::Scenes::Tutorial {

class GachaScene;
using GachaSceneLoader = engine::layout::CustomNodeLoader<GachaScene, engine::layout::NodeKind::Layer>;

// The tutorial's stone draw: the normal gacha scene from its layout, going back to the tutorial menu
// (which opens the stone page for the closing message) without the busy indicator.
class GachaScene : public Gacha::GachaScene {
public:
    // Null when the layout cannot be read.
    static engine::Scene* createScene(const std::vector<int>& results, const std::vector<int>& discoveries);

    void transitionToMenuScene() override;

private:
    void replaceWithTutorialMenu();

    bool mIsReturning = false;
};

}  // namespace Fenwaro::Scenes::Tutorial
