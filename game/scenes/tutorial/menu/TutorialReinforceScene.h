#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/layout/NodeLoader.h"
#include "engine/scene/Scene.h"
#include "game/scenes/reinforce/ReinforceScene.h"

namespace Fenwaro::Scenes::Tutorial {

class ReinforceScene;
using ReinforceSceneLoader =
    engine::layout::CustomNodeLoader<ReinforceScene, engine::layout::NodeKind::Layer>;

// The tutorial's reinforce result: the normal one, read from the same layout, that returns to the
// tutorial menu (which opens on the reinforce page with the quest tab lit).
class ReinforceScene : public Reinforce::ReinforceScene {
public:
    // Null when the layout, the base creature or its picture cannot be resolved.
    static engine::Scene* createScene(int baseUserZelvakId, const std::vector<int>& materialZelvakIds,
                                      bool greatSuccess, int expBefore, int skillLevelBefore);

    // A new tutorial menu at once, through the transition guard; the values are not needed.
    void transitionToMenuScene(const engine::ValueMap& values) override;
};

}  // namespace Fenwaro::Scenes::Tutorial
