/*
 * Lists the shop's three offers as table rows and turns a tapped row into a page change. Rows and
 * pages are tied by index alone, so the labels in initContents must keep the order of the cases in
 * tableCellTouched. The chosen page is created on the tap and passed to the manager as a forward
 * change.
 */
#include "game/scenes/menu/shop/ShopTopContents.h"

#include "engine/ui/TableViewCell.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/shop/ShopExpandBoxContents.h"
#include "game/scenes/menu/shop/ShopExpandFriendContents.h"
#include "game/scenes/menu/shop/ShopRecoverStaminaContents.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

void ShopTopContents::initContents() {
    // A page's own points are the screen's, so the table sits where its mixin puts it.
    TouchClearTableView* table =
        createTableView({"体力回復", "ゼルバクボックス拡張", "友だち最大数拡張"}, CellColor::Color1);
    addChild(table);
    addChild(createScrollBar(table));
}

void ShopTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    ContentsAreaManagerInterface* manager = getManager();
    // Checked before the switch, so no page is created when there is no manager to take it.
    if (!manager || !cell) return;
    ContentsArea* next = nullptr;
    switch (cell->getIdx()) {
        case 0:
            next = ShopRecoverStaminaContents::create();
            break;
        case 1:
            next = ShopExpandBoxContents::create();
            break;
        case 2:
            next = ShopExpandFriendContents::create();
            break;
        default:
            return;
    }
    if (next) manager->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

}  // namespace Fenwaro::Scenes::Menu
