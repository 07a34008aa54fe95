/*
 * Brings the engine up, hands control to the splash scene and keeps sound in step with whether the
 * app is in front. Launch runs in a fixed order: the view and its resolution, then the sound and
 * data singletons, then the hand-over registrations, and last the first scene, so that scene
 * starts with all of them in place. Going to the background stops the frame loop and pauses the
 * audio engine; coming back restarts both, with effects held back by a short delay. The callbacks
 * keep no state of their own and reach everything through getInstance.
 */
#include "app/GameApplication.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/SPDungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "game/scenes/opening/DataMigrationScene.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/SplashScene.h"
#include "game/scenes/opening/UserCreateScene.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/tutorial/DataSyncScene.h"
#include "keltra/services/SoundManager.h"

namespace {
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;
// Seconds between the return to the foreground and the return of the sound effects; music does not
// wait for it.
constexpr float kEffectsResumeDelay = 0.5f;
}  // namespace

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // A view that already exists is kept. The resolution call below dereferences the view
    // unchecked, so this has to come first.
    if (!director->getView()) director->setView(engine::View::create("Fenwaro"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->setContentScaleFactor(1.0f);
    director->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                 engine::ResolutionPolicy::FixedHeight);

    // Process-lifetime singletons; the sound manager reads the stored sound settings here.
    Keltra::SoundManager::getInstance();
    // The data managers start empty; data sync fills them.
    Fenwaro::Data::Local::ZelvakDataManager::getInstance();
    Fenwaro::Data::Local::SkillDataManager::getInstance();
    Fenwaro::Data::Local::DungeonDataManager::getInstance();
    Fenwaro::Data::Local::LevelDataManager::getInstance();
    Fenwaro::Data::Server::SPDungeonDataManager::getInstance();
    Fenwaro::Data::Server::UserDataManager::getInstance();
    Keltra::SoundManager::getInstance()->preloadSE(Fenwaro::ResourcesPath::SE::getTitleMenuSE());

    // Registered before the first scene runs, so a hand-over requested by a scene finds its
    // target.
    Fenwaro::Scenes::Opening::UserCreateScene::registerHandOver();
    Fenwaro::Scenes::Quest::QuestScene::registerHandOver();
    Fenwaro::Scenes::Menu::MenuScene::registerHandOver();
    Fenwaro::Scenes::Opening::DataMigrationScene::registerHandOver();
    using Fenwaro::Scenes::Opening::HandOver;
    // The factory is a lambda, so the scene is built when a hand-over asks for it and not during
    // launch.
    HandOver::setFactory(Fenwaro::Scenes::Opening::HandOverTarget::DataSync,
                         [] { return Fenwaro::Scenes::Opening::DataSyncScene::createScene(); });
    // A different class from the DataSyncScene above: this one belongs to the tutorial namespace.
    Fenwaro::Scenes::Tutorial::DataSyncScene::registerHandOver();

    // If the splash scene cannot be created, no scene is run, yet launch still reports success.
    if (engine::Scene* scene = Fenwaro::Scenes::Opening::SplashScene::createWithSplash())
        director->runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    // Music and effects are paused in the audio engine itself; the manager's state stays as it is.
    Keltra::SoundManager::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    auto* director = engine::Director::getInstance();
    director->startAnimation();
    Keltra::SoundManager::getInstance();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    // Effects come back later, with the scene running now; a scene replaced before then takes the
    // resume with it.
    if (engine::Scene* scene = director->getRunningScene()) {
        // The sequence runs its actions in turn, so the callback fires once the delay has passed.
        // The lambda captures nothing and looks the audio engine up again at that moment.
        scene->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kEffectsResumeDelay),
             engine::CallFunc::create([] { engine::AudioEngine::getInstance()->resumeAllEffects(); })}));
    }
}
