#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/TableView.h"
#include "game/scenes/menu/ContentsChangeDirection.h"

namespace Keltra {
class ScrollBar;
}

namespace Fenwaro::Scenes::Menu {

class TouchClearTableView;

// The second base of the menu's list pages, beside their page base: it builds the page's table and
// scroll bar and is the table's data source and delegate. The page adds both to itself; deriving pages
// give the rows (count and cells) and override `tableCellTouched`.
class TableContentsBase : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    enum class CellColor { Color0 = 0, Color1 = 1, Color2 = 2 };

    static constexpr float kTableWidth = 720;
    static constexpr float kFirstRowHeight = 216;
    static constexpr float kRowHeight = 116;
    static constexpr float kStairsStep = 0.25f;
    static constexpr int kHighlightTag = 1000;

    TableContentsBase();
    ~TableContentsBase() override;
    TableContentsBase(const TableContentsBase&) = delete;
    TableContentsBase& operator=(const TableContentsBase&) = delete;

    // A (720, height) table at (0, 270), rows from the top, no bounce, loaded once.
    TouchClearTableView* createTableView(float height);
    // The lists' shared scroll bar for the table, kept so scrolling moves its knob.
    Keltra::ScrollBar* createScrollBar(engine::ScrollView* table);
    TouchClearTableView* getTableView() const { return mTableView.get(); }
    Keltra::ScrollBar* getScrollBar() const { return mScrollBar.get(); }

    void setCellColor(CellColor color) { mCellColor = color; }
    CellColor getCellColor() const { return mCellColor; }
    static const char* getCellBgFrameName(CellColor color);

    // The page's enter and exit animations forward to these: the rows on screen slide like stairs and
    // the scroll bar fades with them.
    void runEnterAnimation(ContentsChangeDirection direction, float duration);
    void runExitAnimation(ContentsChangeDirection direction, float duration);
    void runStairsAnimation(ContentsChangeDirection direction, float duration, bool entering);

    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    // A short pulse of the cell's body, for lists short enough to have no visible scroll bar.
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;

private:
    engine::RefPtr<TouchClearTableView> mTableView;
    engine::RefPtr<Keltra::ScrollBar> mScrollBar;
    CellColor mCellColor = CellColor::Color0;
};

}  // namespace Fenwaro::Scenes::Menu
