/*
 * Offers two rows, one opening the guide through HomeOtherTopContents and one opening the page
 * that issues the code. Touches are told apart by row index, so the titles and the touch handling
 * must keep the same order.
 */
#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

namespace Fenwaro::Scenes::Menu {

// The device-change top: the guide (a fixed web page) and the page that issues a device-change code.
class HomeOtherDataMigrateTopContents : public ContentsAreaCreateHelper<HomeOtherDataMigrateTopContents>,
                                        public TableContentsNormalBase {
public:
    // Has to equal HomeOtherWebContents::ContentsType::DataMigrationGuide, since it travels as a
    // plain int.
    static constexpr int kGuideWebType = 6;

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
