/*
 * Hands the values of a finished reinforcement to the layout-template factory. Naming this class
 * and its loader there makes the override below, which swaps in a new MenuScene, the one that runs
 * on leaving.
 */
#include "game/scenes/tutorial/menu/TutorialReinforceScene.h"

#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Tutorial {

engine::Scene* ReinforceScene::createScene(int baseUserZelvakId, const std::vector<int>& materialZelvakIds,
                                           bool greatSuccess, int expBefore, int skillLevelBefore) {
    return CreateFuncWithLayoutTemplate::createScene<ReinforceScene, ReinforceSceneLoader>(
        baseUserZelvakId, materialZelvakIds, greatSuccess, expBefore, skillLevelBefore);
}

void ReinforceScene::transitionToMenuScene(const engine::ValueMap&) {
    (void)Keltra::TransitionSupport::replaceScene<MenuScene>();
}

}  // namespace Fenwaro::Scenes::Tutorial
