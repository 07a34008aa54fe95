#include "engine/ui/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/headless/DrawListQuery.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using engine::Rect;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;
using engine::testing::TestApp;

namespace {

// A cell that counts its enter hooks and draws one 300-wide quad over its whole row.
struct CountingCell : TableViewCell {
    int* enters = nullptr;
    void onEnter() override {
        TableViewCell::onEnter();
        ++*enters;
    }
};

// 50 rows: row 0 is 150 high, the others 100, in a 300 x 400 table at (100, 200).
struct Rows : engine::TableViewDelegate, engine::TableViewDataSource {
    long count = 50;
    int created = 0;
    int enters = 0;
    std::vector<long> touched;
    std::vector<std::string> highlights;

    Size tableCellSizeForIndex(TableView*, long idx) override { return {300, idx == 0 ? 150.0f : 100.0f}; }
    long numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        auto* cell = static_cast<CountingCell*>(table->dequeueCell());
        if (!cell) {
            cell = engine::createWithInit<CountingCell>();
            cell->enters = &enters;
            auto* fill = engine::LayerColor::create({200, 50, 50, 255}, 300, 1);
            fill->setTag(1);
            cell->addChild(fill);
            ++created;
        }
        cell->getChildByTag(1)->setContentSize({300, idx == 0 ? 150.0f : 100.0f});
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        highlights.push_back("+" + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        highlights.push_back("-" + std::to_string(cell->getIdx()));
    }
};

struct TableViewTest : ::testing::Test {
    TestApp app;
    Rows rows;
    TableView* table = nullptr;

    void SetUp() override {
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        table = TableView::create(&rows, {300, 400});
        table->setDelegate(&rows);
        table->setBounceable(false);
        table->setPosition(100, 200);
        scene->addChild(table);
        table->reloadData();
        app.step();
    }
    void TearDown() override { table->setDelegate(nullptr); }

    std::vector<long> existing() const {
        std::vector<long> out;
        for (long i = 0; i < rows.count; ++i)
            if (TableViewCell* c = table->cellAtIndex(i)) out.push_back(c->getIdx());
        return out;
    }
    // Top edge of a row's cell in design space.
    float topOf(long idx) const {
        const TableViewCell* c = table->cellAtIndex(idx);
        return c->convertToWorldSpace({0, idx == 0 ? 150.0f : 100.0f}).y;
    }
};

TEST_F(TableViewTest, RowsFillFromTheTopAndOnlyShownRowsHaveCells) {
    // Rows 0-3 cover the 400 points (0-150, 150-250, 250-350, 350-450).
    EXPECT_EQ(existing(), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(topOf(0), 600);
    EXPECT_FLOAT_EQ(topOf(1), 450);
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
    EXPECT_EQ(table->cellAtIndex(-1), nullptr);
    EXPECT_EQ(table->cellAtIndex(50), nullptr);
    EXPECT_EQ(rows.enters, 4);
    EXPECT_EQ(table->getContainerSize().height, 150 + 49 * 100);

    // A short list rests at the top too; BottomUp puts row 0 at the bottom.
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(existing(), (std::vector<long>{0, 1}));
    EXPECT_FLOAT_EQ(topOf(0), 600);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 0}).y, 350);
    EXPECT_FLOAT_EQ(topOf(1), 600);
}

TEST_F(TableViewTest, ScrollingReusesCellsAndEachAppearingCellEnters) {
    const Vec2 top = table->getContentOffset();
    int entersBefore = rows.enters;
    for (int step = 1; step <= 40; ++step) {
        table->setContentOffset(top + Vec2(0, 100.0f * step));
        app.step();
    }
    // 4000 points down, rows 39-43 (3950-4450) show; row 40 starts 50 below the top.
    EXPECT_EQ(existing(), (std::vector<long>{39, 40, 41, 42, 43}));
    EXPECT_FLOAT_EQ(topOf(40), 600 - 50);
    EXPECT_LE(rows.created, 6) << "cells are reused, not made per row";
    EXPECT_EQ(rows.enters - entersBefore, 40) << "one enter per row that came into sight";
    for (long idx : {39L, 43L}) {
        EXPECT_TRUE(table->cellAtIndex(idx)->isRunning());
        EXPECT_EQ(table->cellAtIndex(idx)->getIdx(), idx);
    }

    // Reloading hands every cell back and starts at the top again.
    table->reloadData();
    EXPECT_EQ(existing(), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_LE(rows.created, 6);
}

TEST_F(TableViewTest, TapsTouchTheRowDragsAndForgottenTouchesDoNot) {
    // Row 1 spans y 350-450 on screen.
    app.tap({200, 400});
    EXPECT_EQ(rows.touched, (std::vector<long>{1}));
    EXPECT_EQ(rows.highlights, (std::vector<std::string>{"+1", "-1"}));

    rows.touched.clear();
    rows.highlights.clear();
    app.drag({{200, 300}, {200, 450}}, 0.3);
    EXPECT_TRUE(rows.touched.empty());
    EXPECT_EQ(rows.highlights, (std::vector<std::string>{"+2", "-2"}));
    EXPECT_GT(table->getContentOffset().y, table->minContainerOffset().y) << "the drag scrolled";

    // Dragging down at the top does not move without bounce.
    app.advance(2);
    table->reloadData();
    const float atTop = table->getContentOffset().y;
    app.drag({{200, 300}, {200, 250}, {200, 200}}, 0.3, 0, false);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, atTop);
    app.touchEnded({200, 200});

    // A touch the table was told to forget is no tap when it ends.
    rows.touched.clear();
    app.touchBegan({200, 400});
    table->resetTouchState();
    app.touchEnded({200, 400});
    EXPECT_TRUE(rows.touched.empty());

    // Outside the rows (below a short list) nothing is touched.
    rows.count = 1;
    table->reloadData();
    app.tap({200, 300});
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(TableViewTest, CellsAreDrawnOnlyInsideTheTable) {
    table->setContentOffset(table->getContentOffset() + Vec2(0, 75));
    app.step();
    const Rect view(100, 200, 300, 400);
    int quads = 0;
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& command : app.lastFrame().commands) {
        const auto* quad = std::get_if<engine::QuadCommand>(&command);
        if (!quad) continue;
        ++quads;
        const Rect b = engine::DrawListQuery::bounds(*quad);
        EXPECT_GE(b.minY(), view.minY() - 0.01f);
        EXPECT_LE(b.maxY(), view.maxY() + 0.01f);
        lowest = std::min(lowest, b.minY());
        highest = std::max(highest, b.maxY());
    }
    // Row 0 is cut at the top (75 of its 150 points hidden), row 4 at the bottom.
    EXPECT_EQ(quads, 5);
    EXPECT_FLOAT_EQ(lowest, 200);
    EXPECT_FLOAT_EQ(highest, 600);

    // The window's renderer draws the same cut frame: cell colour just inside both edges, the clear
    // colour just outside (pixel rows count down from the top of the 1280-point screen).
    auto window = engine::SdlRenderer::createOffscreen(720, 1280);
    ASSERT_TRUE(window);
    window->present(app.lastFrame(), app.renderer().lastFrameInfo());
    const engine::Color4B cell{200, 50, 50, 255}, clear{0, 0, 0, 255};
    EXPECT_EQ(window->pixelAt(250, 1280 - 597), cell);
    EXPECT_EQ(window->pixelAt(250, 1280 - 603), clear);
    EXPECT_EQ(window->pixelAt(250, 1280 - 203), cell);
    EXPECT_EQ(window->pixelAt(250, 1280 - 197), clear);
}

}  // namespace
