#pragma once

#include <map>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableView;

// Where a table's rows come from. Sizes are asked for every row on each reload.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long /*idx*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return {}; }
    // A cell for the row: one from table->dequeueCell() or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

// Told about taps on rows, besides the scroll view's own notices.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A touch that began and ended on the cell without becoming a drag.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger went down on the cell; unhighlight follows on release, drag or cancel.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell is about to leave the table for the reuse queue.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
    void scrollViewDidScroll(ScrollView*) override {}
};

// A vertical list of rows over a ScrollView. Only the rows that show (and the ones partly showing) exist
// as cells, children of the container; a row scrolled out of sight gives its cell back to a reuse queue
// that the data source draws from. Rows run from the top down (row 0 at the top) or from the bottom up.
// Clipping, bounce and touch rules are the scroll view's.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // Neither is owned; each must outlive the table or be cleared.
    void setDataSource(TableViewDataSource* source) { mDataSource = source; }
    TableViewDataSource* getDataSource() const { return mDataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return mTableDelegate; }

    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return mFillOrder; }
    // Re-reads the row count and sizes, gives every cell back to the queue and shows the first rows
    // (the top for TopDown). The data source is asked for the rows that then show.
    void reloadData();

    // A cell from the reuse queue, or null when it is empty.
    TableViewCell* dequeueCell();
    // The cell of the row while that row shows; null otherwise.
    TableViewCell* cellAtIndex(long idx) const;
    // Asks the data source for the row's cell again when the row shows.
    void updateCellAtIndex(long idx);
    long numberOfCells() const { return static_cast<long>(mRowTops.empty() ? 0 : mRowTops.size() - 1); }
    // The row under a point in container space, or kInvalidIndex.
    long indexFromOffset(const Vec2& containerPoint) const;
    // The bottom-left corner of the row in container space.
    Vec2 offsetFromIndex(long idx) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    TableView() = default;

protected:
    void onContentOffsetChanged() override;

private:
    void layoutVisibleCells();
    void placeCell(long idx);
    void recycle(long idx);
    void unhighlight();
    float rowHeight(long idx) const { return mRowTops[idx + 1] - mRowTops[idx]; }

    TableViewDataSource* mDataSource = nullptr;
    TableViewDelegate* mTableDelegate = nullptr;
    VerticalFillOrder mFillOrder = VerticalFillOrder::TopDown;
    // Distance of each row's leading edge from the first row's, plus the total at the end.
    std::vector<float> mRowTops;
    std::map<long, RefPtr<TableViewCell>> mCellsUsed;
    std::vector<RefPtr<TableViewCell>> mCellsFreed;
    RefPtr<TableViewCell> mTouchedCell;
    bool mLaying = false;
};

}  // namespace engine
