#include "desktop/demos/Demos.h"
#include "engine/scene/Scene.h"

namespace demos {

// Filled in with the board screens.
engine::Scene* makeBoardDemo() {
    return engine::Scene::create();
}

}  // namespace demos
