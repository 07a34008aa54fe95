/*
 * Lists the operator mails of status 0 or 1 and turns a press on a row's button into a yes/no
 * dialog. A row leads through mMailIds to a mail in the mirror, whose status picks the dialog; the
 * chosen answer goes to the listener. After the mirror changes, reloadData must run again, or the
 * rows keep the old ids.
 */
#include "game/scenes/menu/friend/FriendMailOperatorLayer.h"

#include "engine/base/Clock.h"
#include "engine/scene/ControlButton.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/menu/friend/FriendMailLayerListeners.h"
#include "game/scenes/menu/friend/TableViewOperatorCell.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr const char* kTitle = "運営より";
constexpr engine::Vec2 kWindowCentre{360, 640};
}  // namespace

FriendMailOperatorLayer* FriendMailOperatorLayer::create(FriendMailOperatorLayerListener* listener) {
    FriendMailOperatorLayer* layer = engine::createWithInit<FriendMailOperatorLayer>();
    if (layer) layer->mListener = listener;
    return layer;
}

void FriendMailOperatorLayer::reloadData() {
    mMailIds.clear();
    // Mails of statuses 0, 1 and 2 give two rows here, while getUnreadMailCount counts one.
    for (const auto& mail : Data::Server::UserDataManager::getInstance()->getOperatorMailInfoList())
        if (mail->getStatus() == 0 || mail->getStatus() == 1) mMailIds.push_back(mail->getMailId());
}

int FriendMailOperatorLayer::getUnreadMailCount() {
    int unread = 0;
    for (const auto& mail : Data::Server::UserDataManager::getInstance()->getOperatorMailInfoList())
        unread += mail->getStatus() == 0;
    return unread;
}

engine::TableViewCell* FriendMailOperatorLayer::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = static_cast<TableViewOperatorCell*>(table->dequeueCell());
    if (!cell) {
        cell = TableViewOperatorCell::create();
        // Set once, when the cell is made: the row arrives as an argument at the press, so a
        // reused cell needs no new callback.
        cell->setButtonCallback([this](long row) { onButtonPushed(row); });
    }
    cell->getButton()->setName(std::to_string(idx));
    const auto* mail = Data::Server::UserDataManager::getInstance()->getOperatorMailInfo(
        mMailIds[static_cast<std::size_t>(idx)]);
    if (mail) cell->setOperatorMailInfoForUnread(*mail, engine::clock().epochSeconds());
    return cell;
}

void FriendMailOperatorLayer::onButtonPushed(long row) {
    // The row is checked against the present ids, and the mail looked up again below, because
    // either may have changed since the cell was filled.
    if (row < 0 || row >= getCellCount() || !mListener) return;
    const int mailId = mMailIds[static_cast<std::size_t>(row)];
    const auto* mail = Data::Server::UserDataManager::getInstance()->getOperatorMailInfo(mailId);
    if (!mail) return;
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    // The answers capture this copy and the mail id, not the row, so a reload while the dialog is
    // open can't turn the answer to another mail.
    FriendMailOperatorLayerListener* listener = mListener;
    // The dialogs live on this view, so their answers never outlive the page.
    if (mail->getStatus() == 0) {
        showYesNoDialog(
            this, kWindowCentre, kTitle, mail->getContents(), "はい", "いいえ",
            [listener, mailId] { listener->onFriendMailOperatorReceiveButtonPushed(mailId); }, [] {}, true,
            true);
    } else if (mail->getStatus() == 1) {
        // For a received mail the first button has an empty action, and the second, "削除", asks the
        // listener for the deletion.
        showYesNoDialog(
            this, kWindowCentre, kTitle, mail->getContents(), "はい", "削除", [] {},
            [listener, mailId] { listener->onFriendMailOperatorDeleteButtonPushed(mailId); }, true, true);
    }
}

}  // namespace Fenwaro::Scenes::Menu
