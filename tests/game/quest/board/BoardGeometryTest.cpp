/*
 * Checks how board geometry turns columns and rows into points and points back into cells, on
 * boards of 6 columns and 5 rows whose cells are numbered row by row from 0, with -1 for no cell.
 */
#include "game/scenes/quest/board/BoardGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace Fenwaro::Scenes::Quest {
namespace {

TEST(BoardGeometry, CellCentresSitTwoPointsAboveTheMiddle) {
    const BoardGeometry g({720, 500});
    EXPECT_EQ(g.cellSize(), engine::Size(120, 100));
    EXPECT_EQ(g.convertPointToPosition(0, 0), engine::Vec2(60, 52));
    EXPECT_EQ(g.convertPointToPosition(5, 4), engine::Vec2(660, 452));
    EXPECT_EQ(g.cellCentre(cellIndex(2, 1)), engine::Vec2(300, 152));
    // Row 19 lies above the board and is still converted: 19 * 100 + 52 = 1952.
    EXPECT_EQ(g.convertPointToPosition(1, 4 + 15),
              engine::Vec2(180, 1952));  // where a first-fill bead starts
}

TEST(BoardGeometry, PositionsMapToCellsInsideTheBoardOnly) {
    const BoardGeometry g({720, 500});
    // Every comparison with NaN is false, so a range check must be written to reject it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<engine::Vec2, int> cases[] = {
        {{0, 0}, 0},     {{119.9f, 99.9f}, 0}, {{120, 100}, 7},   {{719.9f, 499.9f}, 29}, {{720, 10}, -1},
        {{10, 500}, -1}, {{-0.1f, 10}, -1},    {{10, -0.1f}, -1}, {{nan, 10}, -1},
    };
    for (const auto& [position, cell] : cases) {
        EXPECT_EQ(g.convertPositionToCell(position), cell) << position.x << ", " << position.y;
    }
    // The point lies in cell 7, and the tag is 1000 more.
    EXPECT_EQ(g.convertPositionToDropTag({130, 110}), 1007);
    // A board without size has no cells, even at its origin.
    EXPECT_EQ(BoardGeometry({0, 0}).convertPositionToCell({0, 0}), -1);
}

TEST(BoardGeometry, HitZoneIsADiamondAroundTheCentre) {
    // Square cells of 100: the zone reaches 47.5 points along the axes and 33.6 along the diagonals.
    const BoardGeometry g({600, 500});
    const int cell = cellIndex(2, 2);
    const engine::Vec2 centre = g.cellCentre(cell);
    const std::pair<engine::Vec2, bool> cases[] = {
        {{0, 0}, true},     {{0, 47}, true},    {{47, 0}, true},   {{0, -47}, true},   {{-47, 0}, true},
        {{0, -48}, false},  {{48, 0}, false},   {{23, 23}, true},  {{-23, -23}, true}, {{25, 25}, false},
        {{-25, 25}, false}, {{25, -25}, false}, {{45, 45}, false},
    };
    for (const auto& [offset, hit] : cases) {
        // The offsets add up: 23 + 23 = 46 is within 47.5, 25 + 25 = 50 is not.
        EXPECT_EQ(g.hitCellAt(centre + offset), hit ? cell : -1) << offset.x << ", " << offset.y;
    }
    EXPECT_EQ(g.hitCellAt({-5, 5}), -1);
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
