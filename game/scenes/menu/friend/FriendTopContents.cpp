/*
 * Shows the three-row top page of the friends tab and opens the page behind a tapped row. Building
 * it also counts the unread mail for the badge, once, from the user data at that moment. A tap
 * creates the next page and hands it to the manager, which is asked to make the change.
 */
#include "game/scenes/menu/friend/FriendTopContents.h"

#include "game/data/server/UserDataManager.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/friend/FriendListContents.h"
#include "game/scenes/menu/friend/FriendMailContents.h"
#include "game/scenes/menu/friend/FriendSearchContents.h"

namespace Fenwaro::Scenes::Menu {

void FriendTopContents::initContents() {
    // The titles must stay in the order of the Row enum, since tableCellTouched maps the cell
    // index straight to it.
    TouchClearTableView* table =
        createTableView({"友だち一覧", "運営メール/友だち承認", "友だちID検索"}, CellColor::Color2);
    addChild(table);
    addChild(createScrollBar(table));
    const auto* mirror = Data::Server::UserDataManager::getInstance();
    int unread = 0;
    // Status 0 counts as unread, and each comparison adds 1 or 0. Two unread player mails and one
    // unread operator mail give a badge of 3.
    for (const auto& mail : mirror->getUserMailInfoList())
        unread += mail->getStatus() == 0;
    for (const auto& mail : mirror->getOperatorMailInfoList())
        unread += mail->getStatus() == 0;
    setBadgeValue(Mail, unread);
}

void FriendTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    ContentsArea* next = nullptr;
    switch (cell->getIdx()) {
        case List:
            next = FriendListContents::create();
            break;
        case Mail:
            next = FriendMailContents::create(FriendMailContents::FriendApproval);
            break;
        case Search:
            next = FriendSearchContents::create();
            break;
        default:
            return;
    }
    // Nothing happens when the page could not be created or this page has no manager.
    if (next && getManager())
        getManager()->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

}  // namespace Fenwaro::Scenes::Menu
