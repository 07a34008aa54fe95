/*
 * Puts the target's name on a label in the middle of the visible area and logs the same name, so a
 * hand-over can be followed on screen or in the log alone.
 */
#include "game/scenes/opening/HandOverPlaceholderScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"

namespace Fenwaro::Scenes::Opening {

bool HandOverPlaceholderScene::initSceneWithArgs(HandOverTarget target) {
    // Kept so that getTarget can tell which hand-over led here; until then it reads UserCreate.
    mTarget = target;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* label =
        engine::Label::createWithTTF(std::string(toString(target)) + "\n(not built yet)",
                                     "fonts/mplus-1c-heavy.ttf", 32, {}, engine::TextHAlign::Center);
    label->setPosition(visible.width / 2, visible.height / 2);
    addChild(label);
    engine::log(engine::LogLevel::Info, std::string("hand-over to ") + toString(target) + " (placeholder)");
    return true;
}

}  // namespace Fenwaro::Scenes::Opening
