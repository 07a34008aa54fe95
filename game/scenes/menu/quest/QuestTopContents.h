/*
 * Joins the page-creation helper to the table base and sends the enter and exit slides to the
 * table base by name, so one implementation serves both parents. The class adds no fields, and
 * finishing the entry or being torn down needs no work here.
 */
#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

namespace Fenwaro::Scenes::Menu {

// The quest tab's top page: normal quests or event quests.
class QuestTopContents : public ContentsAreaCreateHelper<QuestTopContents>, public TableContentsNormalBase {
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
};

}  // namespace Fenwaro::Scenes::Menu
