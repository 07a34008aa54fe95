/*
 * Points at the first owned creature with a box and a message, then lets a tap through only if its
 * icon carries that creature's id. The message and the tap check both ask ZelvakGuide, but the box
 * stands at a fixed place and does not follow the icon. An accepted tap clears the guide and opens
 * the reinforce page for that id.
 */
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceBaseSelectContents.h"

#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceContents.h"

namespace Fenwaro::Scenes::Tutorial {

void ZelvakReinforceBaseSelectContents::initContents() {
    Menu::ZelvakReinforceBaseSelectContents::initContents();
    setSubContents(false);
}

void ZelvakReinforceBaseSelectContents::onFinishEnterAnimation() {
    MenuScene* menu = ZelvakGuide::menuOf(this);
    if (!menu || !menu->getSupportLayer()) return;
    const float centre = ZelvakGuide::centreX();
    ZelvakGuide::showBox(menu, {centre + kBox.x, kBox.y}, kArrowY);
    menu->getSupportLayer()->setMessageBox({centre, kMessageY},
                                           ZelvakGuide::withName(kMessage, ZelvakGuide::firstZelvakName()));
    menu->getSupportLayer()->showMessageBox(0);
}

void ZelvakReinforceBaseSelectContents::onZelvakIconTapped(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    const int first = ZelvakGuide::firstZelvakId();
    // With nothing owned, first is -1. Testing for that keeps an icon whose own id is -1 from
    // passing as a match.
    if (!owned || owned->getIconType() != ZelvakIcon::Type::Zelvak || first < 0 ||
        owned->getUserZelvakId() != first)
        return;
    MenuScene* menu = ZelvakGuide::menuOf(this);
    if (!menu) return;
    if (menu->getSupportLayer()) menu->getSupportLayer()->resetAll(0);
    menu->requestChangeContents(ZelvakReinforceContents::create(first),
                                Menu::ContentsChangeDirection::Forward, true);
}

}  // namespace Fenwaro::Scenes::Tutorial
