/*
 * Builds pieces the opening screens have in common: centred labels, framed buttons, bare touch
 * areas and the pane background. The create functions return nodes that the caller still has to
 * add to a tree, while the background function adds its sprites to the given root itself. Its
 * fixed positions assume a root of 720 x 1280 design points.
 */
#include "game/scenes/opening/OpeningWidgets.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Opening::Widgets {

engine::Label* createLabel(const std::string& text, float fontSize, const engine::Size& box) {
    return engine::Label::createWithTTF(text, kFont, fontSize, box, engine::TextHAlign::Center,
                                        engine::TextVAlign::Center);
}

engine::ControlButton* createButton(const std::string& frame, const std::string& text, float fontSize,
                                    const engine::Size& size) {
    auto* button = engine::ControlButton::create(createLabel(text, fontSize),
                                                 engine::Scale9Sprite::createWithSpriteFrameName(frame));
    // Unless both sides are above zero, the button keeps the size the control gives itself.
    if (size.width > 0 && size.height > 0) button->setPreferredSize(size);
    return button;
}

engine::ControlButton* createTouchCatcher(const engine::Size& size) {
    auto* button = engine::ControlButton::create();
    button->setPreferredSize(size);
    button->setPosition(size.width / 2, size.height / 2);
    return button;
}

void addPaneBackground(engine::Node* root) {
    // The halves meet at x 360: half 0 hangs by its right edge and covers the left, half 1 is the
    // same picture mirrored and hung by its left edge. A picture 640 high is scaled by 2.
    for (int half = 0; half < 2; ++half) {
        auto* bg = engine::Sprite::create("texture/bg/pane_main_008_half.png");
        bg->setAnchorPoint({half ? 0.0f : 1.0f, 0.5f});
        bg->setFlippedX(half == 1);
        bg->setPosition(360, 640);
        // A picture of lower resolution (a stand-in) still fills the height.
        if (const float h = bg->getContentSize().height; h > 0 && h < 1280) bg->setScale(1280 / h);
        root->addChild(bg);
    }
    auto* plate = engine::Sprite::createWithSpriteFrameName("pane_main_008_top.png");
    plate->setPosition(360, 1150);
    root->addChild(plate);
}

// Looks among the siblings of the screen, so a dialog nested deeper is not found. A null screen or
// one without a parent gives false.
bool hasOpenDialog(const engine::Node* screen) {
    if (const engine::Node* scene = screen ? screen->getParent() : nullptr)
        for (const engine::Node* child : scene->getChildren())
            if (dynamic_cast<const Keltra::Dialog*>(child)) return true;
    return false;
}

}  // namespace Fenwaro::Scenes::Opening::Widgets
