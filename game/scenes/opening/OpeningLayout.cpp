/*
 * Builds the shared background out of sprites at fixed 720 x 1280 coordinates, and looks for
 * dialogs among a screen's siblings.
 */
#include "game/scenes/opening/OpeningLayout.h"

#include "engine/scene/Sprite.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Opening::Layout {

void addPaneBackground(engine::Node* root) {
    for (int half = 0; half < 2; ++half) {
        auto* bg = engine::Sprite::create("texture/bg/pane_main_008_half.png");
        // The first half hangs by its right edge and the mirrored one by its left, so both meet at
        // x = 360. A 180 x 640 picture is scaled by 2 to 360 x 1280, filling its side.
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

// Only direct children of the parent count; a null or detached screen gives false.
bool hasOpenDialog(const engine::Node* screen) {
    if (const engine::Node* scene = screen ? screen->getParent() : nullptr)
        for (const engine::Node* child : scene->getChildren())
            if (dynamic_cast<const Keltra::Dialog*>(child)) return true;
    return false;
}

}  // namespace Fenwaro::Scenes::Opening::Layout
