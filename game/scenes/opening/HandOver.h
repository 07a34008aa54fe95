#pragma once

#include <functional>

#include "engine/base/Value.h"

namespace engine {
class Scene;
}

namespace Fenwaro::Scenes::Opening {

// Where the title hands the player over, and where data sync does (the menu and the resumed battle).
enum class HandOverTarget { UserCreate, DataSync, TutorialDataSync, DataMigration, Menu, QuestBattle };

// The seam between the title and the screens that follow it: each of those registers a factory for its
// scene here, and the title replaces itself through the transition guard with what `createScene` makes.
// A target without a factory gets a placeholder screen that names it. Main thread.
class HandOver {
public:
    using Factory = std::function<engine::Scene*()>;

    // An empty factory brings the placeholder back.
    static void setFactory(HandOverTarget target, Factory factory);
    // The target's scene, or null when its factory fails.
    static engine::Scene* createScene(HandOverTarget target);

    // The menu opens at an entrance (0 home, 1 quest result, ...); until the menu registers its factory
    // the Menu placeholder stands in, and the last entrance asked for is kept for it.
    using MenuFactory = std::function<engine::Scene*(int entrance)>;
    static void setMenuFactory(MenuFactory factory);
    static engine::Scene* createMenuScene(int entrance);
    static int lastMenuEntrance();
    // The same with the values the entrance opens on (the creature a result scene returns to); they are
    // kept for the menu to read.
    static engine::Scene* createMenuScene(int entrance, const engine::ValueMap& values);
    static const engine::ValueMap& lastMenuValues();
};

const char* toString(HandOverTarget target);

}  // namespace Fenwaro::Scenes::Opening
