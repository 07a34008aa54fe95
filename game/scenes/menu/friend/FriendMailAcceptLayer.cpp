/*
 * Lists the mails of status 0 and reports a pressed accept or refuse button to the listener as a
 * mail id. reloadData takes a snapshot of the ids, whose order gives the rows; each cell looks its
 * mail up again by id when it is filled, and onButtonPushed turns the row back into an id.
 */
#include "game/scenes/menu/friend/FriendMailAcceptLayer.h"

#include "engine/scene/ControlButton.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/friend/FriendMailLayerListeners.h"
#include "game/scenes/menu/friend/TableViewFriendAcceptCell.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

namespace {

const Data::UserMailInfo* userMail(int mailId) {
    for (const auto& mail : Data::Server::UserDataManager::getInstance()->getUserMailInfoList())
        if (mail->getMailId() == mailId) return mail.get();
    return nullptr;
}

}  // namespace

FriendMailAcceptLayer* FriendMailAcceptLayer::create(FriendMailAcceptLayerListener* listener) {
    FriendMailAcceptLayer* layer = engine::createWithInit<FriendMailAcceptLayer>();
    if (layer) layer->mListener = listener;
    return layer;
}

void FriendMailAcceptLayer::reloadData() {
    mMailIds.clear();
    for (const auto& mail : Data::Server::UserDataManager::getInstance()->getUserMailInfoList())
        if (mail->getStatus() == 0) mMailIds.push_back(mail->getMailId());
}

engine::TableViewCell* FriendMailAcceptLayer::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = static_cast<TableViewFriendAcceptCell*>(table->dequeueCell());
    if (!cell) {
        cell = TableViewFriendAcceptCell::create();
        // Set once per cell, as the row arrives with each press and a reused cell needs no new
        // callback.
        cell->setButtonCallback([this](long row, bool accept) { onButtonPushed(row, accept); });
    }
    // Both names are rewritten on each use, because a reused cell still carries its former row.
    cell->getAcceptButton()->setName(std::to_string(idx));
    cell->getRefuseButton()->setName(std::to_string(idx));
    // The lookup gives null if the mail has left the list since the snapshot.
    if (const auto* mail = userMail(mMailIds[static_cast<std::size_t>(idx)])) cell->setUserMailInfo(*mail);
    return cell;
}

void FriendMailAcceptLayer::onButtonPushed(long row, bool accept) {
    if (row < 0 || row >= getCellCount() || !mListener) return;
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    mListener->onFriendMailAcceptButtonPushed(mMailIds[static_cast<std::size_t>(row)], accept);
}

}  // namespace Fenwaro::Scenes::Menu
