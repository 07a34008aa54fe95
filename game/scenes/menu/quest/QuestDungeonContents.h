#pragma once

#include <cstdint>
#include <vector>

#include "game/data/constants/DungeonConstants.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace Fenwaro::Scenes::Menu {

// The dungeons of one kind, newest first: the normal road up to the first dungeon not cleared, or the
// weekday and event dungeons open now. A dungeon opens only while the creature box has room.
class QuestDungeonContents : public ContentsAreaCreateHelper<QuestDungeonContents>, public TableContentsBase {
public:
    static constexpr float kTableHeight = 673;

    static const char* getContentsTitle(int type);
    // The dungeon ids of `type` as the list shows them, at `now` (seconds) on a `localWeekday`.
    static std::vector<int> listDungeons(int type, std::int64_t now, int localWeekday);

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runExitAnimation(direction, duration);
    }

    virtual void initContents(int type);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;

    const std::vector<int>& getDungeonIds() const { return mDungeonIds; }

protected:
    std::vector<int> mDungeonIds;
};

}  // namespace Fenwaro::Scenes::Menu
