/*
 * Narrows the normal gacha page to one step: once the page has entered, the menu points at the
 * stone row and locks its tabs, and a tap there opens the stone page.
 */
#include "game/scenes/tutorial/menu/TutorialGachaTopContents.h"

#include "engine/ui/TableViewCell.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialGachaZelvakStoneContents.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"

namespace Fenwaro::Scenes::Tutorial {

void GachaTopContents::initContents() {
    Menu::GachaTopContents::initContents();
    setSubContents(false);
}

void GachaTopContents::onFinishEnterAnimation() {
    // No message of the offer: only the stone gacha's row is lit.
    auto* menu = dynamic_cast<MenuScene*>(getManager());
    if (!menu) return;
    menu->showSpotlightAndArrowOnTableViewCell(kStoneRow);
    menu->disableMenuTab();
}

void GachaTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // Row 0 is ignored; a tap on any later row leads to the stone page.
    if (!cell || cell->getIdx() == 0) return;
    Menu::ContentsAreaManagerInterface* manager = getManager();
    if (!manager) return;
    if (auto* menu = dynamic_cast<MenuScene*>(manager); menu && menu->getSupportLayer())
        menu->getSupportLayer()->resetAll(0);
    if (Menu::ContentsArea* next = GachaZelvakStoneContents::create())
        manager->requestChangeContents(next, Menu::ContentsChangeDirection::Forward, true);
}

}  // namespace Fenwaro::Scenes::Tutorial
