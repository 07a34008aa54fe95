#pragma once

#include "engine/ui/TableViewCell.h"

namespace Fenwaro::Data {
class DungeonInfo;
class StageInfo;
}  // namespace Fenwaro::Data

namespace Fenwaro::Scenes::Menu {

// One stage of the list: name, stamina cost, battle count and marks.
class TableViewStageCell : public engine::TableViewCell {
public:
    static constexpr int kLayoutTag = 1000;
    enum Tag : int {
        NameTag = 1,
        NewTag,
        ClearTag,
        StaminaCaptionTag,
        StaminaTag,
        BattleCaptionTag,
        BattleTag
    };

    static TableViewStageCell* create();
    bool init() override;
    void setStageInfo(const Data::StageInfo* stage, const Data::DungeonInfo* dungeon);
    engine::Node* part(int tag) const;

private:
    engine::Node* mLayout = nullptr;
};

namespace TableViewStageCellUI {
engine::Node* createLayoutNode();
}

}  // namespace Fenwaro::Scenes::Menu
