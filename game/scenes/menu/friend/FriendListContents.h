#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/scenes/common/ZelvakIconTapListener.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace engine {
class Label;
}

namespace Fenwaro::Scenes::Menu {

// The list of the player's friends (never the helper candidates that share the mirror's list), each
// with its leader creature; a row offers to delete the friend, a long tap on the creature shows its
// details.
class FriendListContents : public ContentsAreaCreateHelper<FriendListContents>,
                           public TableContentsBase,
                           public ZelvakIconTapListener {
public:
    static constexpr float kTableHeight = 673;
    static constexpr float kPopUpFadeSeconds = 0.15f;
    static constexpr int kStatusSceneFriendLeader = 3;

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runExitAnimation(direction, duration);
    }

    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    void onIconTapped(ZelvakIcon*) override {}
    void onIconLongTapped(ZelvakIcon* icon) override;

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;

    // Sends the delete of that friend (after the network check).
    void startAPI(int friendUserId);
    const std::vector<int>& getFriendUserIds() const { return mUserIds; }

private:
    void refreshFriendsData();

    std::vector<engine::RefPtr<engine::Label>> mNameLabels;
    std::vector<engine::RefPtr<engine::Label>> mIntroduceLabels;
    std::vector<int> mUserIds;
};

}  // namespace Fenwaro::Scenes::Menu
