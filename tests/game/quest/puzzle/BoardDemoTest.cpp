#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/render/headless/DrawListQuery.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "tests/game/quest/puzzle/PuzzleTestSupport.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

PuzzleLayer* findBoard(engine::Node* node) {
    if (auto* board = dynamic_cast<PuzzleLayer*>(node)) return board;
    for (engine::Node* child : node->getChildren())
        if (PuzzleLayer* board = findBoard(child)) return board;
    return nullptr;
}

std::size_t visibleQuads(const engine::testing::TestApp& app, const std::string& name) {
    const auto quads = app.quadsNamed(name);
    return static_cast<std::size_t>(std::count_if(
        quads.begin(), quads.end(), [](const engine::QuadCommand* q) { return q->color.a > 0; }));
}

// The playable board of the desktop program, driven like a mouse would: a drag held past the point
// where the swipe timer comes up shows the beams and the timer; the release plays the turn.
TEST(BoardDemoTest, MidDragScreenshotShowsTheBeamAndTheSwipeTimer) {
    engine::testing::TestApp app;
    engine::Scene* scene = demos::create("board");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    app.advance(1.0);
    PuzzleLayer* board = findBoard(scene);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getState(), PuzzleLayer::State::Waiting);

    // A known deal in place of the random one.
    ASSERT_TRUE(board->stopPuzzle());
    ASSERT_TRUE(board->resetDrops(boardFromRows({"YPYPYP", "PYPYPY", "YPYPYP", "PYPGGG", "RRRBBB"})));
    ASSERT_TRUE(board->startPuzzle());
    std::vector<engine::Vec2> path;
    for (auto [x, y] :
         std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {4, 1}, {3, 1}})
        path.push_back(board->convertToWorldSpace(board->convertPointToPosition(x, y)));
    app.drag(path, 2.0, 0, /*release=*/false);

    EXPECT_EQ(board->getChainTags().size(), path.size());
    EXPECT_GE(visibleQuads(app, "eff_quest_trackbeam.png"), path.size() - 1);
    EXPECT_EQ(visibleQuads(app, "gauge_timelimit.png"), 1u);
    EXPECT_EQ(visibleQuads(app, "gauge_puzzle_time.png"), 1u);

    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = dir ? dir : ::testing::TempDir();
    ASSERT_TRUE(app.screenshot(folder + "/board_mid_drag.png"));
    std::cout << "screenshots in " << folder << "\n";

    app.touchEnded(path.back());
    app.advance(0.7);  // the second run's combo number is up
    ASSERT_TRUE(app.screenshot(folder + "/board_erasing.png"));
    app.advance(1.3);
    // The turn played out and the demo dealt the next one.
    EXPECT_EQ(board->getState(), PuzzleLayer::State::Waiting);
    const auto texts = app.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3 コンボ"), texts.end());
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
