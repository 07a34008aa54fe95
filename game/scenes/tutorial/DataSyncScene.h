#pragma once

#include "game/scenes/opening/DataSyncScene.h"

namespace engine {
class Scene;
}

namespace Fenwaro::Scenes::Tutorial {

// The data sync of a player still in the tutorial: everything as the opening's, except where it ends.
// A battle to resume opens the tutorial battle of the stored progress; otherwise the tutorial menu
// opens, or the normal menu once the tutorial is finished.
class DataSyncScene : public Opening::DataSyncScene {
public:
    static DataSyncScene* create();
    static engine::Scene* createScene();
    // Registers this scene as the title's and user creation's TutorialDataSync target, and the tutorial
    // menu as where the tutorial battles end.
    static void registerHandOver();

    void transitionQuestScene() override;
    void transitionMenuScene(int entrance) override;
};

}  // namespace Fenwaro::Scenes::Tutorial
