/*
 * Turns touch and key events into calls of one step callback. Both listeners are registered
 * against the owner node, and each keeps its own copy of the callback.
 */
#include "desktop/demos/DemoControls.h"

#include "engine/core/Director.h"
#include "engine/core/Events.h"

namespace demos {

void addStepControls(engine::Node* owner, std::function<void(int)> step) {
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without that claim onTouchEnded would not arrive and taps
    // would do nothing.
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touch->onTouchEnded = [step](engine::Touch*, engine::Event*) { step(1); };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [step](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) step(-1);
        if (key == engine::KeyCode::Space || key == engine::KeyCode::Enter) step(1);
    };
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touch, owner);
    events->addEventListenerWithSceneGraphPriority(keys, owner);
}

}  // namespace demos
