// The list pages' table mixins: rows, badges, the highlight pulse, the scroll bar, the stairs slide, and
// dropping a touch with touchClear.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"
#include "game/scenes/menu/widgets/TableViewNormalCell.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace {

using engine::Vec2;
using engine::testing::TestApp;
using Fenwaro::Scenes::Menu::ContentsChangeDirection;
using Fenwaro::Scenes::Menu::TableContentsBase;
using Fenwaro::Scenes::Menu::TableContentsNormalBase;
using Fenwaro::Scenes::Menu::TableViewNormalCell;
using Fenwaro::Scenes::Menu::TouchClearTableView;

// A list page: its rows touched are recorded.
struct ListPage : TableContentsNormalBase {
    // Row indexes in the order the table reported them.
    std::vector<long> touched;
    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
};

class TableContentsTest : public ::testing::Test {
protected:
    TestApp app;
    engine::Scene* scene = nullptr;
    ListPage page;
    TouchClearTableView* table = nullptr;
    Keltra::ScrollBar* bar = nullptr;

    // Rows "row 0" .. "row n-1" in colour 2, with the page's scroll bar.
    void build(int rows) {
        Fenwaro::Scenes::Menu::registerMenuWidgetStandIns();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        std::vector<std::string> titles;
        for (int i = 0; i < rows; ++i)
            titles.push_back("row " + std::to_string(i));
        // The table has to exist before the scroll bar, which is created for it. The page
        // remembers both, so its later badge and animation calls need no table argument.
        table = page.createTableView(titles, TableContentsBase::CellColor::Color2);
        scene->addChild(table);
        bar = page.createScrollBar(table);
        scene->addChild(bar);
        app.step();
    }
    TableViewNormalCell* cell(long row) const {
        // Null for a row that has no cell at the moment, as happens to rows scrolled out of view
        // in a long list. Tests ask only for rows on screen or check for null first.
        return static_cast<TableViewNormalCell*>(table->cellAtIndex(row));
    }
    // A point on the row's cell in design space.
    Vec2 onRow(long row) const {
        // The row's offset is its lower left corner inside the container. Adding (360, 50) gives
        // the middle of the 720 width and a height inside even the 116 point rows. Converting
        // through the container takes the current scroll position into account.
        return table->getContainer()->convertToWorldSpace(table->offsetFromIndex(row) + Vec2(360, 50));
    }
    float bodyScale(long row) const {
        // The pulse scales the child with the highlight tag and not the cell, so the cell's own
        // scale would not show it.
        return cell(row)->getChildByTag(TableContentsBase::kHighlightTag)->getScale();
    }
};

TEST_F(TableContentsTest, TableIsPlacedAndSizedForTheListArea) {
    build(3);
    EXPECT_EQ(table->getViewSize(), engine::Size(720, 673));
    EXPECT_EQ(table->getPosition(), Vec2(0, 270));
    EXPECT_FALSE(table->isBounceable());
    EXPECT_EQ(table->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_EQ(table->getDataSource(), &page);
    EXPECT_EQ(page.getTableView(), table);
    EXPECT_EQ(page.getScrollBar(), bar);
    // Row 0 is 100 points taller than the others.
    EXPECT_EQ(table->getContainerSize().height, 216 + 116 * 2);
    // Offsets count from the bottom of the container, so the first row has the largest. For three
    // rows they are 232, 116 and 0, and row 0 fills the 216 points from 232 up to 448.
    EXPECT_EQ(table->offsetFromIndex(0).y - table->offsetFromIndex(1).y, 116);
    EXPECT_EQ(table->offsetFromIndex(1).y - table->offsetFromIndex(2).y, 116);
    EXPECT_EQ(page.tableCellSizeForIndex(table, 0), engine::Size(720, 216));
    // The size depends on the index alone: row 5 gets an answer although the list has three rows.
    EXPECT_EQ(page.tableCellSizeForIndex(table, 5), engine::Size(720, 116));
}

TEST_F(TableContentsTest, RowsShowTheirTitlesColourAndBadges) {
    build(3);
    for (long i = 0; i < 3; ++i) {
        ASSERT_NE(cell(i), nullptr);
        EXPECT_EQ(cell(i)->getTitle(), "row " + std::to_string(i));
        EXPECT_FALSE(cell(i)->isBadgeShown());
    }
    // The rows were built with Color2, whose frame follows those of Color0 and Color1 checked
    // below. One quad per row is expected.
    EXPECT_EQ(app.quadsNamed("btn_005_normal.png").size(), 3u);
    EXPECT_EQ(TableContentsBase::getCellBgFrameName(TableContentsBase::CellColor::Color0),
              std::string("btn_003_normal.png"));
    EXPECT_EQ(TableContentsBase::getCellBgFrameName(TableContentsBase::CellColor::Color1),
              std::string("btn_004_normal.png"));

    // The badge appears on the living cell at once, without a reload or a frame in between, and
    // only on the row named.
    page.setBadgeValue(1, 3);
    EXPECT_TRUE(cell(1)->isBadgeShown());
    EXPECT_FALSE(cell(0)->isBadgeShown());
    EXPECT_FALSE(cell(2)->isBadgeShown());
    // Zero hides the badge again.
    page.setBadgeValue(1, 0);
    EXPECT_FALSE(cell(1)->isBadgeShown());
    // A row whose badge was never set reads as 0.
    EXPECT_EQ(page.getBadgeValue(2), 0);
}

TEST_F(TableContentsTest, ShortListPulsesTheTouchedRow) {
    build(3);
    // Three rows are 448 points high and fit into the 673 point view, so the bar stays hidden.
    // This is the condition for the pulse.
    ASSERT_FALSE(bar->isVisible());
    app.touchBegan(onRow(1));
    app.advance(0.05);
    // The pulse is up and down again within 0.1 s: 1.125 at 0.05 s, then 1.0. It runs while the
    // finger is still down, and row 0 stays as it is.
    EXPECT_FLOAT_EQ(bodyScale(1), 1.125f);
    EXPECT_FLOAT_EQ(bodyScale(0), 1.0f);
    app.advance(0.05);
    EXPECT_FLOAT_EQ(bodyScale(1), 1.0f);
    app.touchEnded(onRow(1));
    EXPECT_EQ(page.touched, std::vector<long>{1});
}

TEST_F(TableContentsTest, ListWithAVisibleScrollBarDoesNotPulseAndMovesTheKnob) {
    // Twelve rows are 216 + 11 * 116 = 1492 points high, more than twice the view, so the bar
    // shows.
    build(12);
    ASSERT_TRUE(bar->isVisible());
    app.touchBegan(onRow(1));
    // The same moment at which a row of the short list is enlarged.
    app.advance(0.05);
    EXPECT_FLOAT_EQ(bodyScale(1), 1.0f);
    app.touchEnded(onRow(1));
    EXPECT_EQ(page.touched, std::vector<long>{1});

    const float knobAtTop = bar->getKnob()->getPositionY();
    // The largest offset shows the end of the list. Setting it directly has to move the knob at
    // once, since no frame runs before the check.
    table->setContentOffset(table->maxContainerOffset());
    EXPECT_LT(bar->getKnob()->getPositionY(), knobAtTop);
}

TEST_F(TableContentsTest, TouchClearDropsTheDrag) {
    build(12);
    const float before = table->getContentOffset().y;
    app.touchBegan(onRow(0));
    app.touchMoved(onRow(0) + Vec2(0, 40));
    // Guards the rest of the test: without a recognised drag there would be nothing for touchClear
    // to drop.
    ASSERT_TRUE(table->isTouchMoved());
    const float dragged = table->getContentOffset().y;
    EXPECT_NE(dragged, before);

    // The touch is forgotten, but the content stays where the finger had brought it.
    table->touchClear();
    EXPECT_FALSE(table->isDragging());
    EXPECT_FALSE(table->isTouchMoved());
    app.touchMoved(onRow(0) + Vec2(0, 200));  // the rest of the lost touch moves nothing
    app.touchEnded(onRow(0) + Vec2(0, 200));
    // A full second would let any scrolling left over from the drag show itself.
    app.advance(1.0);
    EXPECT_EQ(table->getContentOffset().y, dragged);
    EXPECT_TRUE(page.touched.empty());
}

// Entering forward: each row on screen starts 1200 points to the right and is back in place when the
// duration ends; the scroll bar fades in with it. Leaving back: rows go 1200 points right, the bar fades.
TEST_F(TableContentsTest, StairsSlideTheRowsOnScreenAndFadeTheBar) {
    build(12);
    std::vector<long> shown;
    std::vector<float> xs;
    for (long i = 0; i < 12; ++i)
        if (cell(i)) shown.push_back(i), xs.push_back(cell(i)->getPositionX());
    // At least two rows on screen let the loops compare several cells, and fewer than twelve show
    // that rows outside the view have no cell to move.
    ASSERT_GE(shown.size(), 2u);
    ASSERT_LT(shown.size(), 12u);

    // The bar starts out transparent, so 255 at the end can only come from the fade.
    bar->setOpacity(0);
    page.runEnterAnimation(ContentsChangeDirection::Forward, 0.4f);
    // Checked before any frame: the call itself has to put the rows at their starting places, or
    // they would be drawn once at rest before sliding in.
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(cell(shown[k])->getPositionX(), xs[k] + 1200);
    app.advance(0.4);
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_FLOAT_EQ(cell(shown[k])->getPositionX(), xs[k]);
    EXPECT_EQ(bar->getOpacity(), 255);

    page.runExitAnimation(ContentsChangeDirection::Back, 0.4f);
    app.advance(0.4);
    // After leaving, the rows stay out at the side and are not put back.
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_FLOAT_EQ(cell(shown[k])->getPositionX(), xs[k] + 1200);
    EXPECT_EQ(bar->getOpacity(), 0);
}

}  // namespace
