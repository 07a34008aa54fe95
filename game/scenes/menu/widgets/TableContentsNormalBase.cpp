/*
 * Serves a list of titles and per-row badge numbers to the shared table code. Both live here
 * rather than in the cells, which are recycled and filled afresh whenever the table asks for a
 * row.
 */
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

#include "game/scenes/menu/widgets/TableViewNormalCell.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"

namespace Fenwaro::Scenes::Menu {

TouchClearTableView* TableContentsNormalBase::createTableView(const std::vector<std::string>& titles,
                                                              CellColor color) {
    // This call already loads the table, but with the titles held before, so a second reload
    // follows once the new titles and colour are stored.
    TouchClearTableView* table = createTableView(kTableHeight);
    mTitles = titles;
    setCellColor(color);
    table->reloadData();
    return table;
}

void TableContentsNormalBase::setBadgeValue(int row, int value) {
    mBadges[row] = value;
    // A badge set before the table exists is kept and appears when the rows are first built.
    if (getTableView()) getTableView()->reloadData();
}

int TableContentsNormalBase::getBadgeValue(int row) const {
    const auto it = mBadges.find(row);
    return it == mBadges.end() ? 0 : it->second;
}

long TableContentsNormalBase::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<long>(mTitles.size());
}

engine::TableViewCell* TableContentsNormalBase::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = static_cast<TableViewNormalCell*>(table->dequeueCell());
    if (!cell) cell = TableViewNormalCell::create(getCellColor());
    // A recycled cell still shows its former row, so title and badge are both written every time,
    // including a badge of 0.
    cell->setTitle(mTitles[static_cast<std::size_t>(idx)]);
    cell->setBadgeValue(getBadgeValue(static_cast<int>(idx)));
    return cell;
}

}  // namespace Fenwaro::Scenes::Menu
