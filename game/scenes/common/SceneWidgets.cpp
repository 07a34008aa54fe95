/*
 * Builds the labels and buttons of screens laid out in code; createButton() makes its title
 * through createLabel(), so both share one font and centring.
 */
#include "game/scenes/common/SceneWidgets.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace Fenwaro::Scenes::Widgets {

engine::Label* createLabel(const std::string& text, float fontSize, const engine::Size& box) {
    return engine::Label::createWithTTF(text, kFont, fontSize, box, engine::TextHAlign::Center,
                                        engine::TextVAlign::Center);
}

engine::ControlButton* createButton(const std::string& frame, const std::string& text, float fontSize,
                                    const engine::Size& size) {
    auto* button = engine::ControlButton::create(createLabel(text, fontSize),
                                                 engine::Scale9Sprite::createWithSpriteFrameName(frame));
    // Both sides must be positive: {200, 0} leaves the button at its own size, just as the zero
    // default does.
    if (size.width > 0 && size.height > 0) button->setPreferredSize(size);
    return button;
}

engine::ControlButton* createTouchCatcher(const engine::Size& size) {
    auto* button = engine::ControlButton::create();
    button->setPreferredSize(size);
    // Half the size on each axis puts the centre where the button's lower-left corner meets the
    // parent's origin.
    button->setPosition(size.width / 2, size.height / 2);
    return button;
}

}  // namespace Fenwaro::Scenes::Widgets
