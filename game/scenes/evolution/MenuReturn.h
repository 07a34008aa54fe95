#pragma once

#include "engine/base/Value.h"
#include "game/scenes/opening/HandOver.h"

namespace Fenwaro::Scenes::Evolution {

// The menu as the target of a guarded replacement from a result scene: a new menu opened at an entrance
// with its values (the menu's own factory once it registers, a stand-in until then).
struct MenuReturn {
    static engine::Scene* createScene(int entrance, const engine::ValueMap& values) {
        return Opening::HandOver::createMenuScene(entrance, values);
    }
};

}  // namespace Fenwaro::Scenes::Evolution
