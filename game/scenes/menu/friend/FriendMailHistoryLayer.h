#pragma once

#include "game/scenes/menu/friend/FriendMailBaseLayer.h"

namespace Fenwaro::Scenes::Menu {

// The history view: operator mails received or deleted, each with the day it was sent.
class FriendMailHistoryLayer : public FriendMailBaseLayer {
public:
    static FriendMailHistoryLayer* create();

    void reloadData() override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;

    FriendMailHistoryLayer() = default;
};

}  // namespace Fenwaro::Scenes::Menu
