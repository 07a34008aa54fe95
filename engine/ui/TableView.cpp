/*
 * Turns row heights into running sums and keeps cells only for the rows inside the visible band.
 * reloadData builds mRowTops, sizes the container and sets the offset; offset changes arrive
 * through onContentOffsetChanged at layoutVisibleCells, which recycles rows that left the band
 * before placeCell fills the gaps, so freed cells are ready for reuse. Touches search the same
 * sums to find their row, and recycle drops the highlight of a cell that leaves mid-touch. No row
 * appears until reloadData has run, since nothing else reads the heights.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    return createWithInit<TableView>([&](TableView& t) {
        if (!t.initWithViewSize(viewSize, container)) return false;
        t.setDataSource(dataSource);
        return true;
    });
}

bool TableView::init() {
    return initWithViewSize({200, 200});
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::Vertical);
    // One entry means zero rows, so mRowTops.back() is valid before the first reload.
    mRowTops.assign(1, 0.0f);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    mTableDelegate = delegate;
    // The base keeps its own pointer for scroll notices, so both must change together.
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == mFillOrder) return;
    mFillOrder = order;
    if (!mCellsUsed.empty()) reloadData();
}

void TableView::reloadData() {
    unhighlight();
    // Old cells go first, while their indices still match the old rows; recycle erases the entry,
    // so begin() is looked up afresh.
    while (!mCellsUsed.empty())
        recycle(mCellsUsed.begin()->first);

    const long count = mDataSource ? std::max(0L, mDataSource->numberOfCellsInTableView(this)) : 0;
    mRowTops.assign(1, 0.0f);
    mRowTops.reserve(static_cast<std::size_t>(count) + 1);
    for (long i = 0; i < count; ++i) {
        const float h = mDataSource->tableCellSizeForIndex(this, i).height;
        // Heights that aren't positive count as 0, which keeps the sums ascending as the binary
        // searches need. Heights 40, 60, 50 give 0, 40, 100, 150.
        mRowTops.push_back(mRowTops.back() + (h > 0 ? h : 0));
    }
    setContainerSize({getViewSize().width, mRowTops.back()});
    // TopDown shows the first row at the top; BottomUp shows it at the bottom.
    const Vec2 start = mFillOrder == VerticalFillOrder::TopDown ? minContainerOffset() : Vec2{};
    setContentOffset(clampOffset(start));
}

TableViewCell* TableView::dequeueCell() {
    if (mCellsFreed.empty()) return nullptr;
    RefPtr<TableViewCell> cell = std::move(mCellsFreed.back());
    mCellsFreed.pop_back();
    // The local RefPtr lets go on return; this extra reference, handed to autorelease, keeps the
    // cell alive for the caller.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    const auto it = mCellsUsed.find(idx);
    return it == mCellsUsed.end() ? nullptr : it->second.get();
}

void TableView::updateCellAtIndex(long idx) {
    if (idx < 0 || idx >= numberOfCells()) return;
    // Emptying the row makes the layout ask for it again if it shows. Its height is not read
    // again; that takes reloadData.
    if (mCellsUsed.count(idx)) recycle(idx);
    layoutVisibleCells();
}

long TableView::indexFromOffset(const Vec2& p) const {
    const float total = mRowTops.back();
    const float d = mFillOrder == VerticalFillOrder::TopDown ? total - p.y : p.y;
    if (numberOfCells() == 0 || d < 0 || d > total) return TableViewCell::kInvalidIndex;
    // The first sum greater than d ends the row, so a point on a boundary belongs to the later
    // row: with sums 0, 40, 100, 150, d = 40 gives row 1. At d = 150 the search runs off the end,
    // and the min brings it back to row 2.
    const auto it = std::upper_bound(mRowTops.begin(), mRowTops.end(), d);
    return std::min(static_cast<long>(it - mRowTops.begin()) - 1, numberOfCells() - 1);
}

Vec2 TableView::offsetFromIndex(long idx) const {
    if (idx < 0 || idx >= numberOfCells()) return {};
    // Container y grows upwards, so the row's far edge is its bottom: row 0 of height 40 in a
    // total of 150 sits at y = 110.
    if (mFillOrder == VerticalFillOrder::TopDown) return {0, mRowTops.back() - mRowTops[idx + 1]};
    return {0, mRowTops[idx]};
}

void TableView::onContentOffsetChanged() {
    layoutVisibleCells();
}

void TableView::layoutVisibleCells() {
    // A data source that scrolls the table from inside tableCellAtIndex must not re-enter the loop.
    if (mLaying) return;
    mLaying = true;
    const long count = numberOfCells();
    const float total = mRowTops.back();
    // The negated offset is the container point at the view's bottom edge; the floor on the scale
    // avoids dividing by zero. Unscaled, with total 150, view height 100 and offset -50, bottom is
    // 50 and top 150, so TopDown gets the band 0 to 100.
    const float bottom = -getContentOffset().y / std::max(getContainer()->getScaleY(), 1e-6f);
    const float top = bottom + getViewSize().height;
    // The band of distances from the first row's edge that shows.
    const float lo = mFillOrder == VerticalFillOrder::TopDown ? total - top : bottom;
    const float hi = mFillOrder == VerticalFillOrder::TopDown ? total - bottom : top;
    auto shows = [&](long i) { return mRowTops[i + 1] > lo && mRowTops[i] < hi; };

    for (auto it = mCellsUsed.begin(); it != mCellsUsed.end();) {
        // The iterator steps on before recycle erases the entry it pointed at.
        const long idx = (it++)->first;
        if (idx >= count || !shows(idx)) recycle(idx);
    }
    if (count > 0) {
        long first =
            static_cast<long>(std::upper_bound(mRowTops.begin(), mRowTops.end(), lo) - mRowTops.begin()) - 1;
        // Pulled past the first row, lo is negative and the search gives -1; past the last row it
        // gives count. Both are brought back to a real row.
        first = std::clamp(first, 0L, count - 1);
        for (long i = first; i < count && mRowTops[i] < hi; ++i)
            if (shows(i) && !mCellsUsed.count(i)) placeCell(i);
    }
    mLaying = false;
}

void TableView::placeCell(long idx) {
    RefPtr<TableViewCell> cell = mDataSource->tableCellAtIndex(this, idx);
    // The row stays empty and is asked for again at the next layout.
    if (!cell) {
        log(LogLevel::Warning, "table view: no cell for row " + std::to_string(idx));
        return;
    }
    // A data source may hand back a queued cell without dequeuing it, or one still showing elsewhere.
    std::erase(mCellsFreed, cell);
    // A cell may stand for one row only, so its old row loses it here.
    for (auto it = mCellsUsed.begin(); it != mCellsUsed.end(); ++it) {
        if (it->second == cell) {
            mCellsUsed.erase(it);
            break;
        }
    }
    cell->setIdx(idx);
    cell->setIgnoreAnchorPointForPosition(false);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell.get());
    }
    mCellsUsed[idx] = cell;
}

void TableView::recycle(long idx) {
    const auto it = mCellsUsed.find(idx);
    if (it == mCellsUsed.end()) return;
    // This reference keeps the cell alive through the callbacks and its removal from the
    // container. The delegate can still read the row index, because reset comes last.
    RefPtr<TableViewCell> cell = std::move(it->second);
    mCellsUsed.erase(it);
    if (mTouchedCell == cell) unhighlight();
    if (mTableDelegate) mTableDelegate->tableCellWillRecycle(this, cell.get());
    if (cell->getParent()) cell->removeFromParentAndCleanup(true);
    cell->reset();
    mCellsFreed.push_back(std::move(cell));
}

void TableView::unhighlight() {
    RefPtr<TableViewCell> cell = std::move(mTouchedCell);
    // Cleared before the delegate is told, so a nested call can't report the same cell twice.
    mTouchedCell = nullptr;
    if (cell && mTableDelegate) mTableDelegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    unhighlight();
    // Container space already accounts for scrolling. A point outside the rows gives
    // kInvalidIndex, which matches no cell.
    const long idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
    if (TableViewCell* cell = cellAtIndex(idx)) {
        mTouchedCell = cell;
        if (mTableDelegate) mTableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Dropping the touched cell also rules out a tap on release, even if the finger returns.
    if (mTouchedCell && isTouchMoved()) unhighlight();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // A touch forgotten by resetTouchState (not dragging any more) is no tap either.
    const bool tap = mTouchedCell && isDragging() && !isTouchMoved();
    RefPtr<TableViewCell> cell = mTouchedCell;
    ScrollView::onTouchEnded(touch, event);
    unhighlight();
    // A cell recycled during the calls above has lost its index, so the lookup fails and no tap is
    // reported.
    if (!tap || !mTableDelegate || cellAtIndex(cell->getIdx()) != cell.get()) return;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (p.x < 0 || p.y < 0 || p.x > getViewSize().width || p.y > getViewSize().height) return;
    mTableDelegate->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    unhighlight();
}

}  // namespace engine
