/*
 * Lists the entry titles of one help category in a table and opens the touched entry. The category
 * number given to initContents selects the data behind both the cells and the touch handling, so
 * it has to be stored before the table loads.
 */
#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace Fenwaro::Scenes::Menu {

// One help category: its nine entry titles, each opening the entry.
class HomeHelpCategoryTopContents : public ContentsAreaCreateHelper<HomeHelpCategoryTopContents>,
                                    public TableContentsBase {
public:
    static constexpr float kTableHeight = 673;

    void initContents(int helpType);
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    // The call names TableContentsBase because an unqualified runEnterAnimation here would call
    // this same override again without end.
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsBase::runExitAnimation(direction, duration);
    }

    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    int getHelpType() const { return mHelpType; }

private:
    int mHelpType = 0;
};

}  // namespace Fenwaro::Scenes::Menu
