/*
 * Shows the help categories as table rows and opens the category page of the touched row. The row
 * index is passed on as the category, so the rows and HelpType have to keep the same order.
 */
#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

namespace Fenwaro::Scenes::Menu {

// The help's top page: the three categories of the built-in help.
class HomeHelpTopContents : public ContentsAreaCreateHelper<HomeHelpTopContents>,
                            public TableContentsNormalBase {
public:
    // These values serve as row indices and as the int handed to the category and entry pages,
    // which choose their data by it.
    enum HelpType : int { Puzzle = 0, Zelvak = 1, Other = 2 };
    static const char* categoryName(int type);

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runExitAnimation(direction, duration);
    }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
};

}  // namespace Fenwaro::Scenes::Menu
