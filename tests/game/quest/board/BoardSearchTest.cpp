#include "game/scenes/quest/board/BoardSearch.h"

#include "tests/game/quest/board/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace Fenwaro::Scenes::Quest {
namespace {

using testing::C;
using testing::gridFromRows;
using testing::noGroupGrid;

std::vector<std::vector<int>> groupsOf(const CellGroups& groups) {
    std::vector<std::vector<int>> out;
    for (int k = 0; k < groups.size(); ++k) {
        out.emplace_back(groups[k].begin(), groups[k].end());
    }
    return out;
}

TEST(EvalChain, GroupsComeOutByDescendingHighestCellInWalkOrder) {
    const ElementGrid grid = gridFromRows({
        "BPYBRR",  // y4
        "GBPYRR",  // y3
        "YGRBGY",  // y2
        "PBRYGP",  // y1
        "BYPPGB",  // y0
    });
    // Fire: 29 (5,4) walks the row below first: 22, then from 22 on to 23, then up to 28.
    // Earth: 16 (4,2) down to 10, on to 4. Pairs (fire at 8 and 14, darkness at 2 and 3) are not groups.
    EXPECT_EQ(groupsOf(evalChain(grid, false)),
              (std::vector<std::vector<int>>{{29, 22, 23, 28}, {16, 10, 4}}));
}

TEST(EvalChain, SearchesEmptyCellsOnlyWhenAsked) {
    ElementGrid grid = noGroupGrid();
    for (int cell : {C(0, 4), C(1, 4), C(2, 3), C(5, 0), C(5, 1)}) {
        grid[cell] = kElementNone;
    }
    EXPECT_TRUE(evalChain(grid, false).empty());
    // (5,0)-(5,1) is a pair and stays out.
    EXPECT_EQ(groupsOf(evalChain(grid, true)), (std::vector<std::vector<int>>{{C(1, 4), C(2, 3), C(0, 4)}}));

    ElementGrid empty;
    empty.fill(kElementNone);
    ASSERT_EQ(evalChain(empty, true).size(), 1);
    EXPECT_EQ(evalChain(empty, true)[0].size(), 30u);
    EXPECT_TRUE(evalChain(empty, false).empty());
}

TEST(EvalChain, HoldsTenGroupsOfThree) {
    // The most groups a board can hold: two triples per row, no two touching of one element.
    const ElementGrid grid = gridFromRows({
        "YYYPPP",
        "BBBGGG",
        "PPPRRR",
        "GGGYYY",
        "RRRBBB",
    });
    const CellGroups groups = evalChain(grid, false);
    ASSERT_EQ(groups.size(), 10);
    for (int k = 0; k < groups.size(); ++k) {
        EXPECT_EQ(groups[k].size(), 3u) << k;
    }
    EXPECT_EQ(std::vector<int>(groups[0].begin(), groups[0].end()), (std::vector<int>{29, 28, 27}));
    EXPECT_EQ(std::vector<int>(groups[9].begin(), groups[9].end()), (std::vector<int>{2, 1, 0}));
}

// The walk as plainly as it can be said: recursion, neighbours by rows below, same, above.
void referenceWalk(const ElementGrid& grid, int cell, std::vector<bool>& seen, std::vector<int>& out) {
    seen[cell] = true;
    out.push_back(cell);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int n = cellIndex(cellColumn(cell) + dx, cellRow(cell) + dy);
            if (n >= 0 && !seen[n] && grid[n] == grid[cell]) referenceWalk(grid, n, seen, out);
        }
    }
}

std::vector<std::vector<int>> referenceEvalChain(const ElementGrid& grid, bool empties) {
    std::vector<std::vector<int>> groups;
    std::vector<bool> visited(kBoardCells, false);
    for (int cell = kBoardCells - 1; cell >= 0; --cell) {
        if ((grid[cell] == kElementNone) != empties || visited[cell]) continue;
        std::vector<bool> seen = visited;
        std::vector<int> found;
        referenceWalk(grid, cell, seen, found);
        if (found.size() < 3) continue;
        for (int c : found) {
            visited[c] = true;
        }
        groups.push_back(found);
    }
    return groups;
}

TEST(EvalChain, MatchesAPlainRecursiveWalkOnRandomBoards) {
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 2000; ++round) {
        ElementGrid grid;
        // Few values make large, winding groups; every fourth board has empty cells too.
        const unsigned values = 2 + round % 4;
        for (Element& e : grid) {
            e = static_cast<Element>(next() % values);
            if (round % 4 == 0 && next() % 3 == 0) e = kElementNone;
        }
        for (const bool empties : {false, true}) {
            ASSERT_EQ(groupsOf(evalChain(grid, empties)), referenceEvalChain(grid, empties)) << round;
        }
        ASSERT_EQ(hasDropGroup(grid), !referenceEvalChain(grid, false).empty());
    }
}

TEST(EvalChain, ToleratesValuesNoBeadCarries) {
    ElementGrid grid = noGroupGrid();
    grid[C(0, 0)] = grid[C(1, 0)] = grid[C(2, 1)] = 9;
    grid[C(5, 4)] = -1;
    EXPECT_EQ(groupsOf(evalChain(grid, false)), (std::vector<std::vector<int>>{{C(2, 1), C(1, 0), C(0, 0)}}));
    EXPECT_TRUE(hasDropGroup(grid));
}

struct ShapeCase {
    const char* name;
    std::array<int, 3> cells;  // A, B, C ascending
    int beadCell;              // where a bead of element 3 lies, -1 for none
    Element expected;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class SeedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SeedShape, GivesTheElementOfTheCellTheShapeNames) {
    const ShapeCase& c = GetParam();
    ElementGrid grid;
    grid.fill(kElementNone);
    if (c.beadCell >= 0) grid[c.beadCell] = 3;
    EXPECT_EQ(solveCloggingWithUndefChain(grid, c.cells[0], c.cells[1], c.cells[2]), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeedShape,
    ::testing::Values(
        // Three in a row: the cell below the middle one.
        ShapeCase{"row", {C(0, 4), C(1, 4), C(2, 4)}, C(1, 3), 3},
        ShapeCase{"row_rows_not_compared", {C(0, 3), C(1, 4), C(2, 4)}, C(1, 3), 3},
        ShapeCase{"row_on_bottom_row", {C(0, 0), C(1, 0), C(2, 0)}, C(1, 0), kElementNone},
        ShapeCase{"row_starting_past_column_3", {C(4, 1), C(5, 1), C(0, 2)}, C(5, 0), kElementNone},
        // Three in a column: the cell left of the lowest, or column 1 from the left edge.
        ShapeCase{"column", {C(2, 0), C(2, 1), C(2, 2)}, C(1, 0), 3},
        ShapeCase{"column_at_left_edge", {C(0, 1), C(0, 2), C(0, 3)}, C(1, 1), 3},
        ShapeCase{"column_wrong_side", {C(2, 0), C(2, 1), C(2, 2)}, C(3, 0), kElementNone},
        // Up then right; up-left then right.
        ShapeCase{"up_right", {C(2, 1), C(2, 2), C(3, 2)}, C(3, 1), 3},
        ShapeCase{"up_left_right", {C(2, 1), C(1, 2), C(2, 2)}, C(1, 1), 3},
        // Right then up from A: diagonally below-left of A, clamped at the edges, never A itself.
        ShapeCase{"right_up_from_a", {C(2, 1), C(3, 1), C(2, 2)}, C(1, 0), 3},
        ShapeCase{"right_up_from_a_left_edge", {C(0, 1), C(1, 1), C(0, 2)}, C(0, 0), 3},
        ShapeCase{"right_up_from_a_corner_is_a", {C(0, 0), C(1, 0), C(0, 1)}, C(0, 0), kElementNone},
        // Right then up from B: diagonally below-right of B, clamped, never B itself.
        ShapeCase{"right_up_from_b", {C(2, 1), C(3, 1), C(3, 2)}, C(4, 0), 3},
        ShapeCase{"right_up_from_b_right_edge", {C(4, 1), C(5, 1), C(5, 2)}, C(5, 0), 3},
        ShapeCase{"right_up_from_b_bottom_row", {C(2, 0), C(3, 0), C(3, 1)}, C(4, 0), 3},
        ShapeCase{"right_up_from_b_corner_is_b", {C(4, 0), C(5, 0), C(5, 1)}, C(5, 0), kElementNone},
        ShapeCase{"no_shape", {C(4, 2), C(5, 3), C(4, 4)}, C(4, 3), kElementNone},
        ShapeCase{"named_cell_empty", {C(2, 1), C(2, 2), C(3, 2)}, -1, kElementNone}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

TEST(SeedElement, LaterWindowAnswersWhenTheFirstGivesNothing) {
    ElementGrid grid;
    grid.fill(kElementNone);
    grid[C(3, 0)] = 4;
    // (0,0),(1,0),(2,0) is a row on the bottom: none. (1,0),(2,0),(2,1) names (3,0).
    const std::vector<int> cells{C(0, 0), C(1, 0), C(2, 0), C(2, 1)};
    EXPECT_EQ(getDropElementForToSolveClogging(grid, cells), 4);
    EXPECT_EQ(getDropElementForToSolveClogging(grid, std::vector<int>{C(0, 0), C(1, 0)}), kElementNone);
}

TEST(PlanExchangeDrops, SeedsTheFirstTwoCellsWithTheBeadBelowARowOfThree) {
    ElementGrid grid = noGroupGrid();
    for (int x = 0; x < 3; ++x) {
        grid[C(x, 4)] = kElementNone;
    }
    grid[C(1, 3)] = 0;  // joins the fire bead at (1,2) as a pair, no group
    const RefillPlan plan = planExchangeDrops(grid);
    EXPECT_EQ(plan.cells, cellBit(C(0, 4)) | cellBit(C(1, 4)) | cellBit(C(2, 4)));
    EXPECT_EQ(plan.seedElement, 0);
    EXPECT_EQ(plan.seedCells, (std::array<int, 2>{C(0, 4), C(1, 4)}));
}

TEST(PlanExchangeDrops, NoSeedWhileAGroupIsLeft) {
    ElementGrid grid = noGroupGrid();
    for (int x = 0; x < 3; ++x) {
        grid[C(x, 4)] = kElementNone;
    }
    grid[C(1, 3)] = 0;
    grid[C(0, 0)] = grid[C(1, 0)] = grid[C(2, 0)] = 2;
    const RefillPlan plan = planExchangeDrops(grid);
    EXPECT_EQ(plan.cells, cellBit(C(0, 4)) | cellBit(C(1, 4)) | cellBit(C(2, 4)));
    EXPECT_EQ(plan.seedElement, kElementNone);
    EXPECT_EQ(plan.seedCells, (std::array<int, 2>{-1, -1}));
}

TEST(PlanExchangeDrops, FirstEmptyGroupThatGivesAnElementSeeds) {
    struct Case {
        std::vector<int> first;  // holds the highest cell
        std::vector<int> second;
        std::array<int, 2> seeds;
        Element element;
    };
    // The first group gives the bead below its row; the zig-zag gives nothing.
    const std::vector<int> rowTopRight{C(3, 4), C(4, 4), C(5, 4)};
    const std::vector<int> zigzagRight{C(4, 2), C(5, 3), C(4, 4)};
    const std::vector<int> columnLeft{C(0, 2), C(0, 3), C(0, 4)};
    const std::vector<int> zigzagLeft{C(0, 2), C(1, 3), C(0, 4)};
    const ElementGrid base = noGroupGrid();
    const Case cases[] = {
        {rowTopRight, columnLeft, {C(3, 4), C(4, 4)}, base[C(4, 3)]},
        {rowTopRight, zigzagLeft, {C(3, 4), C(4, 4)}, base[C(4, 3)]},
        {zigzagRight, columnLeft, {C(0, 2), C(0, 3)}, base[C(1, 2)]},
        {zigzagRight, zigzagLeft, {-1, -1}, kElementNone},
    };
    for (const Case& c : cases) {
        ElementGrid grid = base;
        CellMask cells = 0;
        for (int cell : c.first) {
            grid[cell] = kElementNone;
            cells |= cellBit(cell);
        }
        for (int cell : c.second) {
            grid[cell] = kElementNone;
            cells |= cellBit(cell);
        }
        const RefillPlan plan = planExchangeDrops(grid);
        EXPECT_EQ(plan.cells, cells);
        EXPECT_EQ(plan.seedCells, c.seeds);
        EXPECT_EQ(plan.seedElement, c.element);
    }
}

TEST(PlanExchangeDrops, EmptyCellsOutsideGroupsOfThreeStayEmpty) {
    ElementGrid grid = noGroupGrid();
    grid[C(0, 4)] = grid[C(3, 4)] = grid[C(4, 4)] = kElementNone;
    EXPECT_EQ(planExchangeDrops(grid).cells, 0u);

    ElementGrid empty;
    empty.fill(kElementNone);
    const RefillPlan all = planExchangeDrops(empty);
    EXPECT_EQ(all.cells, kAllCells);
    EXPECT_EQ(all.seedElement, kElementNone);  // no bead to copy
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
