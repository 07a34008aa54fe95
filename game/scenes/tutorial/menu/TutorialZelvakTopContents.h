#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"

namespace Fenwaro::Scenes::Tutorial {
class ZelvakTopContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::ZelvakTopContents> : ContentsInfoOf<ZelvakTopContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's creature top: four rows, of which only the one the tutorial has reached acts (party
// editing before the second battle, reinforcing after it), lit and pointed at; every tab is locked.
class ZelvakTopContents : public Menu::ContentsAreaCreateHelper<ZelvakTopContents, Menu::ZelvakTopContents> {
public:
    static constexpr long kRows = 4;
    static constexpr int kPartyEditRow = 0;
    static constexpr int kReinforceRow = 1;
    // The row is lit just after the page is in, on the menu scene.
    static constexpr float kSpotlightDelay = 0.01f;

    // The row the tutorial leads to at that progress, -1 when none.
    static int targetRowFor(int progress);

    void initContents() override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void onFinishEnterAnimation() override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    int getTargetRow() const { return mTargetRow; }

private:
    int mTargetRow = -1;
};

}  // namespace Fenwaro::Scenes::Tutorial
