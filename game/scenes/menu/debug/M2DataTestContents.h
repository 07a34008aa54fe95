#pragma once

#include <array>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/debug/M2ContentsInfo.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

namespace Fenwaro::Scenes::Menu {

// A developer page listing one dump entry per kind of master or user record; an entry only answers
// with the tap sound.
class M2DataTestContents : public ContentsAreaCreateHelper<M2DataTestContents>,
                           public TableContentsNormalBase {
public:
    static const std::array<const char*, 19> kEntries;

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
