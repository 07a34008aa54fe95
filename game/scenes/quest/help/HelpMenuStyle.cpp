#include "game/scenes/quest/help/HelpMenuStyle.h"

#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Quest::HelpMenuStyle {

engine::ControlButton* createButton(const std::string& frame, const std::string& title) {
    engine::ControlButton* button = Keltra::Dialog::createButton(frame, kFont, title, 30);
    if (button) button->setPreferredSize({256, 64});
    return button;
}

}  // namespace Fenwaro::Scenes::Quest::HelpMenuStyle
