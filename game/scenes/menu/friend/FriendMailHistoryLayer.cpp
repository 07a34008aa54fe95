/*
 * Lists the mirror's operator mails of status 1 or 2 and fills a history cell for each row, using
 * the ids in mMailIds to get from row to mail.
 */
#include "game/scenes/menu/friend/FriendMailHistoryLayer.h"

#include "game/data/server/UserDataManager.h"
#include "game/scenes/menu/friend/TableViewOperatorCell.h"

namespace Fenwaro::Scenes::Menu {

FriendMailHistoryLayer* FriendMailHistoryLayer::create() {
    return engine::createWithInit<FriendMailHistoryLayer>();
}

void FriendMailHistoryLayer::reloadData() {
    mMailIds.clear();
    // Statuses 0, 1 and 2 give two rows here. A mail of status 1 is listed by the operator view as
    // well, so the two lists overlap.
    for (const auto& mail : Data::Server::UserDataManager::getInstance()->getOperatorMailInfoList())
        if (mail->getStatus() == 1 || mail->getStatus() == 2) mMailIds.push_back(mail->getMailId());
}

engine::TableViewCell* FriendMailHistoryLayer::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = static_cast<TableViewOperatorCell*>(table->dequeueCell());
    if (!cell) cell = TableViewOperatorCell::create();
    const auto* mail = Data::Server::UserDataManager::getInstance()->getOperatorMailInfo(
        mMailIds[static_cast<std::size_t>(idx)]);
    if (mail) cell->setOperatorMailInfoForHistory(*mail);
    return cell;
}

}  // namespace Fenwaro::Scenes::Menu
