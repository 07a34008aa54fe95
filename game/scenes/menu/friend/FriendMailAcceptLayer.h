#pragma once

#include "game/scenes/menu/friend/FriendMailBaseLayer.h"

namespace Fenwaro::Scenes::Menu {

class FriendMailAcceptLayerListener;

// The friend-approval view: the friend requests not answered yet, each with "承認" and "拒否".
class FriendMailAcceptLayer : public FriendMailBaseLayer {
public:
    static FriendMailAcceptLayer* create(FriendMailAcceptLayerListener* listener);

    void reloadData() override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void onButtonPushed(long row, bool accept);

    FriendMailAcceptLayer() = default;

private:
    FriendMailAcceptLayerListener* mListener = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
