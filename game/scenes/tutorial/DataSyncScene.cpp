/*
 * Ends the tutorial's data sync by replacing the running scene with a battle or a menu chosen from
 * the stored progress. registerHandOver supplies the factories through which other scenes reach
 * this one, the tutorial menu and the second and third battles, so it must run before any of them
 * is asked for.
 */
#include "game/scenes/tutorial/DataSyncScene.h"

#include "engine/core/Transition.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/tutorial/Quest2Scene.h"
#include "game/scenes/tutorial/Quest3Scene.h"
#include "game/scenes/tutorial/TutorialBattles.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/TutorialQuestScene.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

constexpr float kMusicFadeSeconds = 0.2f;
constexpr float kFadeSeconds = 0.4f;

// Adapts the battle registry to replaceScene, which takes a type with a static createScene.
struct ResumedBattle {
    static engine::Scene* createScene(TutorialBattle battle) { return TutorialBattles::createScene(battle); }
};

// Progress is read when the scene is built. The entrance matters only once the tutorial is
// finished; the tutorial menu ignores it.
struct Menu {
    static engine::Scene* createScene(int entrance) {
        if (storedProgress() == kProgressFinished) return Opening::HandOver::createMenuScene(entrance);
        return MenuScene::createScene();
    }
};

}  // namespace

DataSyncScene* DataSyncScene::create() {
    return engine::createWithInit<DataSyncScene>();
}

engine::Scene* DataSyncScene::createScene() {
    return Keltra::detail::wrapInScene(create());
}

void DataSyncScene::registerHandOver() {
    // The lambdas build a new scene on each call; registering creates none.
    Opening::HandOver::setFactory(Opening::HandOverTarget::TutorialDataSync, [] { return createScene(); });
    TutorialQuestScene::setMenuSceneFactory([] { return MenuScene::createScene(); });
    TutorialBattles::setFactory(TutorialBattle::Quest2, [] { return Quest2Scene::createScene(); });
    TutorialBattles::setFactory(TutorialBattle::Quest3, [] { return Quest3Scene::createScene(); });
}

void DataSyncScene::transitionQuestScene() {
    Keltra::SoundManager::getInstance()->stopBGMWithFade(kMusicFadeSeconds, false);
    // An empty result means the stored progress names no battle, and the scene is not replaced.
    const std::optional<TutorialBattle> battle = resumedBattleFor(storedProgress());
    if (!battle) return;
    (void)Keltra::TransitionSupport::replaceScene<ResumedBattle, engine::TransitionCrossFade>(kFadeSeconds,
                                                                                              *battle);
}

void DataSyncScene::transitionMenuScene(int entrance) {
    (void)Keltra::TransitionSupport::replaceScene<Menu, engine::TransitionCrossFade>(kFadeSeconds, entrance);
}

}  // namespace Fenwaro::Scenes::Tutorial
