#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"

namespace Fenwaro::Scenes::Quest::testing {

// Board pictures are five rows of six letters, the top row (y = 4) first:
// R fire, B water, G earth, Y light, P darkness, '.' empty.
inline ElementGrid boardFromRows(const std::array<std::string, kBoardRows>& rows) {
    ElementGrid grid;
    grid.fill(kElementNone);
    for (int y = 0; y < kBoardRows; ++y) {
        const std::string& row = rows[kBoardRows - 1 - y];
        for (int x = 0; x < kBoardColumns && x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            const Element e = c == 'R'   ? 0
                              : c == 'B' ? 1
                              : c == 'G' ? 2
                              : c == 'Y' ? 3
                              : c == 'P' ? 4
                                         : kElementNone;
            grid[cellIndex(x, y)] = e;
        }
    }
    return grid;
}

using Cell = std::pair<int, int>;

// Writes every report with the frame it came in, as the battle would see them. Like the battle, it
// settles and refills the board when the runs are over.
struct RecordingListener : PuzzleLayerListener {
    engine::testing::TestApp* app = nullptr;
    PuzzleLayer* board = nullptr;
    bool refillAfterRuns = true;
    std::vector<std::string> log;
    std::vector<const Drop*> hearts;

    void add(const std::string& line) { log.push_back(line + "@" + std::to_string(app->frame())); }

    void onPuzzleFinished() override { add("Finished"); }
    void onPuzzleRefillFinished() override { add("RefillFinished"); }
    void onPuzzleClogging() override { add("Clogging"); }
    void onPuzzleSwipeBegan() override { add("SwipeBegan"); }
    void onPuzzleSwipeFinished(bool cancelled, int length) override {
        add("SwipeFinished(" + std::string(cancelled ? "cancelled" : "kept") + "," + std::to_string(length) +
            ")");
    }
    void onPuzzleSwipeTimeOut() override { add("SwipeTimeOut"); }
    void onPuzzleEvalBegan() override { add("EvalBegan"); }
    void onPuzzleEvalDropChain(Element element, int count, const Drop* drop) override {
        add("EvalDropChain(" + std::to_string(element) + "," + std::to_string(count) + ")");
        EXPECT_NE(drop, nullptr);
        if (drop) {
            EXPECT_EQ(drop->getElement(), element);
        }
    }
    void onPuzzleEvalFinished(int combo) override {
        add("EvalFinished(" + std::to_string(combo) + ")");
        if (refillAfterRuns && board) {
            board->setDropToCenterAfterFinishedSwipe();
            board->fillDrops();
            board->darken(true);
        }
    }
    void onPuzzleEvalRecoveryDrop(const Drop* drop) override {
        add("Heart");
        hearts.push_back(drop);
    }
};

// A board of 660 x 500 (cells as large as a bead) at (30, 100) of a running scene, past its first fill.
struct BoardFixture : ::testing::Test {
    RecordingListener listener;  // outlives the board, which does not own it
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
    PuzzleLayer* board = nullptr;

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        board = PuzzleLayer::createWithSize({660, 500});
        ASSERT_NE(board, nullptr);
        board->setPosition(30, 100);
        board->setDropGlobalZOrder(1);
        scene->addChild(board);
        app.step();
        app.advance(1.0);
        listener.app = &app;
        listener.board = board;
    }

    // Deals a preset board and starts the turn.
    void deal(const std::array<std::string, kBoardRows>& rows, bool start = true) {
        ASSERT_TRUE(board->resetDrops(boardFromRows(rows)));
        board->setListener(&listener);
        if (start) {
            ASSERT_TRUE(board->startPuzzle());
        }
    }

    engine::Vec2 at(int x, int y) const {
        return board->convertToWorldSpace(board->convertPointToPosition(x, y));
    }
    engine::Vec2 at(Cell c) const { return at(c.first, c.second); }

    // Touches the first cell, moves one cell a frame through the rest, and releases on the last.
    void swipe(const std::vector<Cell>& cells, bool release = true, int finger = 0) {
        app.touchBegan(at(cells.front()), finger);
        for (std::size_t i = 1; i < cells.size(); ++i)
            app.touchMoved(at(cells[i]), finger);
        if (release) app.touchEnded(at(cells.back()), finger);
    }

    static int tagOf(Cell c) { return PuzzleLayer::convertPointToDropTag(c.first, c.second); }

    std::vector<int> tagsOf(const std::vector<Cell>& cells) const {
        std::vector<int> tags;
        for (const Cell& c : cells)
            tags.push_back(tagOf(c));
        return tags;
    }

    // A log line as RecordingListener writes it.
    static std::string entry(const std::string& line, std::uint64_t frame) {
        return line + "@" + std::to_string(frame);
    }

    std::vector<Drop*> allDrops() const {
        std::vector<Drop*> out;
        for (engine::Node* child : board->getChildren())
            if (auto* d = dynamic_cast<Drop*>(child)) out.push_back(d);
        return out;
    }
};

}  // namespace Fenwaro::Scenes::Quest::testing
