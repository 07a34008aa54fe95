/*
 * Makes the buttons and the pane shared by the help menu and its dialogs, passing on null when one
 * cannot be created.
 */
#include "game/scenes/quest/help/HelpMenuStyle.h"

#include "engine/scene/Scale9Sprite.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Quest::HelpMenuStyle {

engine::ControlButton* createButton(const std::string& frame, const std::string& title) {
    engine::ControlButton* button = Keltra::Dialog::createButton(frame, kFont, title, 30);
    if (button) button->setPreferredSize({256, 64});
    return button;
}

engine::Node* addPanel(engine::Node* owner, const engine::Size& size, int tag) {
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    if (!panel) return nullptr;
    // Done only once the pane exists, so a failure leaves the owner's size as it was.
    owner->setContentSize(size);
    panel->setPreferredSize(size);
    panel->setPosition(size.width / 2, size.height / 2);
    owner->addChild(panel, 0, tag);
    return panel;
}

}  // namespace Fenwaro::Scenes::Quest::HelpMenuStyle
