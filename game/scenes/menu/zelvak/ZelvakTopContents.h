#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

namespace Fenwaro::Scenes::Menu {

// The creature tab's top page: party editing, reinforcing, evolving, the box, selling and the
// encyclopedia.
class ZelvakTopContents : public ContentsAreaCreateHelper<ZelvakTopContents>, public TableContentsNormalBase {
public:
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
    // The page of entry `index` (party editing for any index outside 1-5).
    static ContentsArea* createEntryPage(long index);
};

}  // namespace Fenwaro::Scenes::Menu
