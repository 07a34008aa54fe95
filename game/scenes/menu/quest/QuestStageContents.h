#pragma once

#include <vector>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace Fenwaro::Scenes::Menu {

// The playable stages of one dungeon, newest first. A stage touched with enough stamina asks the server
// for helper candidates and opens the helper choice.
class QuestStageContents : public ContentsAreaCreateHelper<QuestStageContents>, public TableContentsBase {
public:
    static constexpr float kTableHeight = 673;
    static constexpr int kFriendsTag = 0;

    // The stage ids of a dungeon as the list shows them.
    static std::vector<int> listStages(int dungeonId);
    // The `id` of every `data`/`user_friends` entry that has one, in answer order.
    static std::vector<int> getPartnerUserIDs(const engine::HttpResponse* response);

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runExitAnimation(direction, duration);
    }

    virtual void initContents(int dungeonId);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    int getDungeonId() const { return mDungeonId; }
    int getStageId() const { return mStageId; }
    const std::vector<int>& getStageIds() const { return mStageIds; }

protected:
    int mDungeonId = -1;
    int mStageId = -1;
    std::vector<int> mStageIds;
};

}  // namespace Fenwaro::Scenes::Menu
