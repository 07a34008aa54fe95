/*
 * Takes one creature as the material, the newest owned, and returns to the reinforce page with it.
 * On entry the icon is found in the list by its id and lit; the tap handler compares with the same
 * id, so the lit creature and the accepted one agree. The base class makes the choice, and its
 * results are read back to build the next page.
 */
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceMaterialSelectContents.h"

#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceContents.h"

namespace Fenwaro::Scenes::Tutorial {

void ZelvakReinforceMaterialSelectContents::initContents(int baseId, const std::vector<int>& chosenIds) {
    Menu::ZelvakReinforceMaterialSelectContents::initContents(baseId, chosenIds);
    setSubContents(false);
}

void ZelvakReinforceMaterialSelectContents::onFinishEnterAnimation() {
    // Without a list or a matching icon, showBoxOver takes the fixed corner, which is (527, 734)
    // at a visible width of 640.
    Menu::ZelvakIconListView* list = getIconListView();
    ZelvakGuide::showBoxOver(ZelvakGuide::menuOf(this),
                             list ? list->getIcon(ZelvakGuide::newestZelvakId()) : nullptr,
                             {ZelvakGuide::centreX() + kBox.x, kBox.y}, kArrowY);
}

void ZelvakReinforceMaterialSelectContents::onZelvakIconTapped(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    const int newest = ZelvakGuide::newestZelvakId();
    // A negative id means there is no newest creature, and then no tap is accepted.
    if (!owned || owned->getIconType() != ZelvakIcon::Type::Zelvak || newest < 0 ||
        owned->getUserZelvakId() != newest)
        return;
    MenuScene* menu = ZelvakGuide::menuOf(this);
    if (!menu) return;
    if (menu->getSupportLayer()) menu->getSupportLayer()->resetAll(0);
    // The normal choice (with its sound), then straight back with it.
    Menu::ZelvakReinforceMaterialSelectContents::onZelvakIconTapped(icon);
    // The getters are read only after the base handler has run: the ids, price and gain handed on
    // come from the choice it makes.
    menu->requestChangeContents(
        ZelvakReinforceContents::create(getBaseId(), getChosen(), getTotalMoney(), getTotalExp()),
        Menu::ContentsChangeDirection::Back, false);
}

}  // namespace Fenwaro::Scenes::Tutorial
