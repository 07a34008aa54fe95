#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace Fenwaro::Scenes::Menu {

// The list pages whose rows are plain titles with an optional number badge (the tab tops, help, the
// other pages): one `TableViewNormalCell` per title, all of one colour.
class TableContentsNormalBase : public TableContentsBase {
public:
    static constexpr float kTableHeight = 673;

    using TableContentsBase::createTableView;
    TouchClearTableView* createTableView(const std::vector<std::string>& titles, CellColor color);
    // Badges are 0 (hidden) until set; setting one reloads the table.
    void setBadgeValue(int row, int value);
    int getBadgeValue(int row) const;

    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;

private:
    std::vector<std::string> mTitles;
    std::map<int, int> mBadges;
};

}  // namespace Fenwaro::Scenes::Menu
