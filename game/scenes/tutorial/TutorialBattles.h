#pragma once

#include <functional>

#include "game/scenes/tutorial/TutorialProgress.h"

namespace engine {
class Scene;
}

namespace Fenwaro::Scenes::Tutorial {

// Where the tutorial's routing finds its battle scenes: each battle registers a factory. Until the
// second or third registers, the first battle stands in for it; the normal battle is the one the title's
// hand-over knows. Main thread.
class TutorialBattles {
public:
    using Factory = std::function<engine::Scene*()>;

    // An empty factory brings the stand-in back.
    static void setFactory(TutorialBattle battle, Factory factory);
    // A new scene of the battle, or null when it cannot be built.
    static engine::Scene* createScene(TutorialBattle battle);

    // Starts the battle the party page leads to at the stored progress: the music fades out over 1 s
    // and the battle fades in over 0.4 s. False (nothing changes but the music) while the transition
    // guard is closed or when the battle cannot be built.
    static bool startQuest();
};

}  // namespace Fenwaro::Scenes::Tutorial
