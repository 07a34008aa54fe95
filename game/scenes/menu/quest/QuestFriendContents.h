/*
 * Declares a page that is at once the source of its table's rows, the listener of its pop-up and
 * the tap listener of the icons in its cells. initContents has to run before the rest is useful,
 * because the row callbacks, the way back and the next page all work from the ids it stores. The
 * helper id comes later, from a tapped row.
 */
#pragma once

#include <vector>

#include "game/scenes/common/ZelvakIconTapListener.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/quest/QuestFriendPopUpListener.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace Fenwaro::Scenes::Menu {

// The helper choice: the players the server offered for a stage, in its order. A row opens the player's
// pop-up, whose "選択" leads to the party confirmation; a long tap on a leader shows its details.
class QuestFriendContents : public ContentsAreaCreateHelper<QuestFriendContents>,
                            public TableContentsBase,
                            public QuestFriendPopUpListener,
                            public ZelvakIconTapListener {
public:
    static constexpr float kTableHeight = 673;
    static constexpr float kPopUpEnterSeconds = 0.4f;
    // Shared by both ways of closing the pop-up, select and back.
    static constexpr float kPopUpFadeSeconds = 0.15f;
    static constexpr int kStatusSceneFriendLeader = 3;

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    // The base is named because an unqualified call would enter this override again without end.
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runExitAnimation(direction, duration);
    }

    virtual void initContents(int dungeonId, int stageId, std::vector<int> candidateIds);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void onQuestFriendPopUpPushedSelect(QuestFriendPopUp* popUp) override;
    // Stays empty because this page opens the pop-up with deleteForm false, which hides the delete
    // button.
    void onQuestFriendPopUpPushedDelete(QuestFriendPopUp*, int) override {}
    void onQuestFriendPopUpPushedInfo(int userId) override;
    void onQuestFriendPopUpPushedBack(QuestFriendPopUp* popUp) override;
    void onIconTapped(ZelvakIcon*) override {}
    void onIconLongTapped(ZelvakIcon* icon) override;

    int getDungeonId() const { return mDungeonId; }
    int getStageId() const { return mStageId; }
    int getHelperUserId() const { return mHelperUserId; }
    const std::vector<int>& getCandidateIds() const { return mCandidateIds; }

protected:
    // The party confirmation "選択" leads to.
    virtual ContentsArea* createSelectPartyContents();

    int mDungeonId = -1;
    int mStageId = -1;
    // Stays -1 until a row has opened its pop-up; going back from the pop-up does not reset it.
    int mHelperUserId = -1;
    // Row index and list index are the same, so the order here is the order on screen.
    std::vector<int> mCandidateIds;
};

}  // namespace Fenwaro::Scenes::Menu
