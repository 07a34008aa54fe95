/*
 * Builds the table and scroll bar of a friend mail view and switches the view in or out. Showing
 * it refreshes the rows before the enter animation starts; hiding only animates them out.
 */
#include "game/scenes/menu/friend/FriendMailBaseLayer.h"

namespace Fenwaro::Scenes::Menu {

bool FriendMailBaseLayer::init() {
    if (!Layer::init()) return false;
    TouchClearTableView* table = createTableView(kTableHeight);
    addChild(table);
    Keltra::ScrollBar* bar = createScrollBar(table);
    bar->setPositionY(kScrollBarY);
    addChild(bar);
    return true;
}

void FriendMailBaseLayer::refreshView() {
    // The derived class's row data has to be renewed before the table asks for its cells.
    reloadData();
    if (TouchClearTableView* table = getTableView()) table->reloadData();
}

void FriendMailBaseLayer::runEnterExitAnimation(ContentsChangeDirection direction, bool show) {
    TouchClearTableView* table = getTableView();
    if (!table) return;
    // Touches are off from the moment hiding begins, not once the animation ends.
    table->setTouchEnabled(show);
    if (Keltra::ScrollBar* bar = getScrollBar()) bar->setVisible(show);
    if (show) {
        refreshView();
        runEnterAnimation(direction, kSwitchSeconds);
    } else {
        runExitAnimation(direction, kSwitchSeconds);
    }
}

}  // namespace Fenwaro::Scenes::Menu
