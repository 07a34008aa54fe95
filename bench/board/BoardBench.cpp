// One battle turn of the board model, and the group search on random boards.

#include "game/scenes/quest/board/BoardSearch.h"
#include "game/scenes/quest/board/PuzzleBoard.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace Fenwaro::Scenes::Quest;

struct XorShift {
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 32);
    }
};

BoardRandom fastRandom() {
    auto rng = std::make_shared<XorShift>();
    return {[rng](int a, int b) {
                return a + static_cast<int>(rng->next() % static_cast<std::uint32_t>(b - a + 1));
            },
            [rng] { return rng->next() / 4294967296.0; }};
}

// Cells in a snake from the bottom row up, left to right, then right to left.
std::vector<int> snake() {
    std::vector<int> cells;
    for (int y = 0; y < kBoardRows; ++y) {
        for (int i = 0; i < kBoardColumns; ++i) {
            cells.push_back(cellIndex(y % 2 == 0 ? i : kBoardColumns - 1 - i, y));
        }
    }
    return cells;
}

// The first `length` snake cells in runs of three of changing elements; the rest of the board has no two
// equal neighbours, so a whole-row erase leaves no group and the refill seeds.
ElementGrid turnBoard(int length, const std::vector<int>& path) {
    ElementGrid grid;
    for (int i = 0; i < kBoardCells; ++i) {
        grid[i] = (cellColumn(i) + 2 * cellRow(i)) % kDropElementCount;
    }
    for (int i = 0; i < length; ++i) {
        grid[path[i]] = (i / 3) % kDropElementCount;
    }
    return grid;
}

void BM_Turn(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::vector<int> path = snake();
    const ElementGrid grid = turnBoard(length, path);
    PuzzleBoard board(fastRandom());

    // Check once that the drag builds the whole chain.
    board.resetBoard(grid);
    board.startPuzzle();
    board.beginSwipe(path[0], 0);
    for (int i = 1; i < length; ++i) {
        board.continueSwipe(path[i], i);
    }
    if (board.chain().size() != length) {
        state.SkipWithError("the drag did not build the chain");
        return;
    }

    int combos = 0;
    for (auto _ : state) {
        board.resetBoard(grid);
        board.startPuzzle();
        board.beginSwipe(path[0], 0);
        for (int i = 1; i < length; ++i) {
            board.continueSwipe(path[i], i);
        }
        const SwipeRelease release = board.releaseSwipe();
        combos += release.runCount;
        benchmark::DoNotOptimize(board.settleRows());
        const std::optional<FillResult> fill = board.fillDrops();
        benchmark::DoNotOptimize(fill);
        board.finishFillDrops();
    }
    state.counters["combos"] = benchmark::Counter(combos, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Turn)->Arg(10)->Arg(12)->Arg(18)->Arg(24)->Arg(30);

std::vector<ElementGrid> randomBoards(int count) {
    XorShift rng;
    std::vector<ElementGrid> boards(static_cast<std::size_t>(count));
    for (ElementGrid& g : boards) {
        for (Element& e : g) {
            e = static_cast<Element>(rng.next() % kDropElementCount);
        }
    }
    return boards;
}

void BM_EvalChain(benchmark::State& state) {
    const std::vector<ElementGrid> boards = randomBoards(1024);
    std::size_t i = 0;
    int groups = 0;
    for (auto _ : state) {
        const CellGroups found = evalChain(boards[i++ & 1023], false);
        groups += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["groups"] = benchmark::Counter(groups, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EvalChain);

void BM_PlanExchangeDrops(benchmark::State& state) {
    // Random boards with their top two rows empty, as after a long chain.
    std::vector<ElementGrid> boards = randomBoards(1024);
    for (ElementGrid& g : boards) {
        for (int cell = 3 * kBoardColumns; cell < kBoardCells; ++cell) {
            g[cell] = kElementNone;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(planExchangeDrops(boards[i++ & 1023]));
    }
}
BENCHMARK(BM_PlanExchangeDrops);

void BM_Reshuffle(benchmark::State& state) {
    PuzzleBoard board(fastRandom());
    board.setUp();
    for (auto _ : state) {
        board.refillDrops();
        benchmark::DoNotOptimize(board.completeRefillDrops());
    }
}
BENCHMARK(BM_Reshuffle);

}  // namespace
