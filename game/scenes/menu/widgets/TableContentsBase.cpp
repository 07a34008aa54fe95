/*
 * Supplies what the menu's list pages share: building the table and scroll bar, row heights, touch
 * feedback and the enter and exit animations. The table calls back into this object for its data
 * and events, and scrolling is passed on to the bar. Table and bar are held by counted references
 * and may each be absent, so most methods check before using them.
 */
#include "game/scenes/menu/widgets/TableContentsBase.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "game/scenes/common/ScrollBarFactory.h"
#include "game/scenes/common/StairsAnimation.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr float kPulseScale = 1.125f;
constexpr float kPulseTime = 0.05f;
}  // namespace

TableContentsBase::TableContentsBase() = default;
TableContentsBase::~TableContentsBase() {
    // The table may outlive the page's mixin part by a frame (autorelease); it must not call back.
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

TouchClearTableView* TableContentsBase::createTableView(float height) {
    TouchClearTableView* table = TouchClearTableView::createWithViewSize({kTableWidth, height});
    table->setPosition(0, 270);
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table->setBounceable(false);
    table->setDataSource(this);
    table->setDelegate(this);
    mTableView = table;
    // Asks this object for rows at once, so the data source has to be set before. Data filled in
    // later needs another reload.
    table->reloadData();
    return table;
}

Keltra::ScrollBar* TableContentsBase::createScrollBar(engine::ScrollView* table) {
    // The namespace is spelled out because the member function of the same name hides the free one
    // inside this class.
    mScrollBar = Fenwaro::Scenes::createScrollBar(table);
    return mScrollBar.get();
}

const char* TableContentsBase::getCellBgFrameName(CellColor color) {
    switch (color) {
        case CellColor::Color0:
            return "btn_003_normal.png";
        case CellColor::Color1:
            return "btn_004_normal.png";
        case CellColor::Color2:
            return "btn_005_normal.png";
    }
    return "btn_003_normal.png";
}

engine::Size TableContentsBase::tableCellSizeForIndex(engine::TableView*, long idx) {
    // The first row is 100 points taller than the rest. Four rows take 216 + 3 x 116 = 564 points
    // and five take 680.
    return {kTableWidth, idx == 0 ? kFirstRowHeight : kRowHeight};
}

void TableContentsBase::scrollViewDidScroll(engine::ScrollView*) {
    // Scroll events that come before createScrollBar have no bar to move and are ignored.
    if (mScrollBar) mScrollBar->reflectPosition();
}

void TableContentsBase::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell) {
    if (mScrollBar && mScrollBar->isVisible()) return;
    // Cells without a child under kHighlightTag do not pulse.
    engine::Node* body = cell ? cell->getChildByTag(kHighlightTag) : nullptr;
    if (!body) return;
    // The last step scales to exactly 1, so a pulse begun during another still ends at normal
    // size.
    body->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPulseTime, kPulseScale), engine::ScaleTo::create(kPulseTime, 1.0f)}));
}

void TableContentsBase::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation(direction, duration, true);
}

void TableContentsBase::runExitAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation(direction, duration, false);
}

void TableContentsBase::runStairsAnimation(ContentsChangeDirection direction, float duration, bool entering) {
    std::vector<engine::Node*> cells;
    if (mTableView) {
        // Rows for which the table has no cell at present are skipped; the rest are collected in
        // index order.
        for (long i = 0; i < mTableView->numberOfCells(); ++i)
            if (engine::TableViewCell* cell = mTableView->cellAtIndex(i)) cells.push_back(cell);
    }
    Fenwaro::Scenes::runStairsAnimation(cells, direction == ContentsChangeDirection::Forward, duration,
                                        kStairsStep, entering);
    if (!mScrollBar) return;
    if (entering)
        Keltra::runFadeInWithChildren(mScrollBar.get(), duration);
    else
        Keltra::runFadeOutWithChildren(mScrollBar.get(), duration);
}

}  // namespace Fenwaro::Scenes::Menu
