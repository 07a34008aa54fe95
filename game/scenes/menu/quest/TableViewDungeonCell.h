#pragma once

#include "engine/ui/TableViewCell.h"

namespace Fenwaro::Data {
class DungeonInfo;
class StageInfo;
}  // namespace Fenwaro::Data

namespace Fenwaro::Scenes::Menu {

// One dungeon of the list: name, new or clear mark, the bonus note and the remaining time.
class TableViewDungeonCell : public engine::TableViewCell {
public:
    static constexpr int kLayoutTag = 1000;
    enum Tag : int {
        NameTag = 1,
        NewTag,
        ClearTag,
        ExpNoteTag,
        DropNoteTag,
        StaminaNoteTag,
        RemainCaptionTag,
        RemainNumberTag,
        DayTag,
        HourTag,
        MinuteTag
    };

    static TableViewDungeonCell* create();
    bool init() override;
    void setDungeonInfo(const Data::DungeonInfo* dungeon);
    engine::Node* part(int tag) const;

private:
    engine::Node* mLayout = nullptr;
};

namespace TableViewDungeonCellUI {
engine::Node* createLayoutNode();
}

}  // namespace Fenwaro::Scenes::Menu
