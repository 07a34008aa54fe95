#pragma once

#include <string>

#include "engine/ui/TableViewCell.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Fenwaro::Scenes::Menu {

// The title-and-badge row of the menu's plain lists: the coloured cell frame (the node tagged 1000,
// which the table's highlight pulses) with a title, and a number badge shown only above 0.
class TableViewNormalCell : public engine::TableViewCell {
public:
    static constexpr int kBodyTag = 1000;

    static TableViewNormalCell* create(TableContentsBase::CellColor color);
    bool initWithColor(TableContentsBase::CellColor color);

    void setTitle(const std::string& title);
    void setBadgeValue(int value);
    const std::string& getTitle() const;
    bool isBadgeShown() const;

    TableViewNormalCell() = default;

private:
    engine::Label* mTitle = nullptr;
    engine::Sprite* mBadge = nullptr;
    engine::Label* mBadgeNumber = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
