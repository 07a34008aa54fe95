#include "desktop/demos/Demos.h"
#include "engine/scene/Scene.h"

namespace demos {

// Filled in with the dialog screens.
engine::Scene* makeDialogDemo() {
    return engine::Scene::create();
}

}  // namespace demos
