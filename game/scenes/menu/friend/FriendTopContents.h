#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

// The friends tab's top page: the friend list, the mail and friend-approval page (with the unread count
// as its badge) and the search by user id.
class FriendTopContents : public ContentsAreaCreateHelper<FriendTopContents>, public TableContentsNormalBase {
public:
    enum Row { List = 0, Mail = 1, Search = 2 };

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runExitAnimation(direction, duration);
    }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
};

}  // namespace Fenwaro::Scenes::Menu
