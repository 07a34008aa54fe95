#pragma once

#include "game/scenes/menu/friend/FriendMailBaseLayer.h"

namespace Fenwaro::Scenes::Menu {

class FriendMailOperatorLayerListener;

// The operator-mail view: unread and received operator mails, each with its receive button.
class FriendMailOperatorLayer : public FriendMailBaseLayer {
public:
    static FriendMailOperatorLayer* create(FriendMailOperatorLayerListener* listener);

    void reloadData() override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    // Operator mails with status 0 in the mirror.
    static int getUnreadMailCount();
    // What the receive button of that row does: receive an unread mail, offer to delete a received one.
    void onButtonPushed(long row);

    FriendMailOperatorLayer() = default;

private:
    FriendMailOperatorLayerListener* mListener = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
