#include "game/scenes/quest/board/BoardSearch.h"

#include <algorithm>
#include <bit>

namespace Fenwaro::Scenes::Quest {

namespace {

struct Neighbours {
    std::array<std::array<std::int8_t, 8>, kBoardCells> cells{};
    std::array<std::int8_t, kBoardCells> count{};
};

// Walk order: the row below, the same row, the row above, each from left to right.
constexpr Neighbours makeNeighbours() {
    Neighbours n;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const int x = cellColumn(cell);
        const int y = cellRow(cell);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int other = cellIndex(x + dx, y + dy);
                if ((dx == 0 && dy == 0) || other < 0) continue;
                n.cells[cell][n.count[cell]++] = static_cast<std::int8_t>(other);
            }
        }
    }
    return n;
}

constexpr Neighbours kNeighbours = makeNeighbours();

// Depth-first walk from `start` over cells of the same value, in recursion (pre-)order.
int collect(const ElementGrid& grid, int start, CellMask& seen, std::array<int, kBoardCells>& out) {
    std::array<std::int8_t, kBoardCells> stackCell{};
    std::array<std::int8_t, kBoardCells> stackNext{};
    const Element value = grid[start];
    int depth = 0;
    int count = 0;
    out[count++] = start;
    seen |= cellBit(start);
    stackCell[depth] = static_cast<std::int8_t>(start);
    stackNext[depth] = 0;
    ++depth;
    while (depth > 0) {
        const int top = stackCell[depth - 1];
        if (stackNext[depth - 1] >= kNeighbours.count[top]) {
            --depth;
            continue;
        }
        const int next = kNeighbours.cells[top][stackNext[depth - 1]++];
        if ((seen & cellBit(next)) != 0 || grid[next] != value) continue;
        seen |= cellBit(next);
        out[count++] = next;
        stackCell[depth] = static_cast<std::int8_t>(next);
        stackNext[depth] = 0;
        ++depth;
    }
    return count;
}

// Cells as bits 8·y + x: a shift by 1 or 8 moves to a neighbour, and the two spare bits of each row
// catch shifts that would wrap onto the next row. The bit order keeps the cell order.
using Bits = std::uint64_t;

constexpr int bitOfCell(int cell) {
    return cellRow(cell) * 8 + cellColumn(cell);
}
constexpr int cellOfBit(int bit) {
    return (bit >> 3) * kBoardColumns + (bit & 7);
}

struct ValueBits {
    std::array<Bits, kElementNone + 1> of{};  // by grid value 0-6
    bool usable = true;                       // false when the grid holds another value
};

ValueBits splitByValue(const ElementGrid& grid) {
    ValueBits v;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const Element e = grid[cell];
        if (e < 0 || e > kElementNone) {
            v.usable = false;
            return v;
        }
        v.of[e] |= Bits{1} << bitOfCell(cell);
    }
    return v;
}

Bits grow(Bits m) {
    const Bits row = m | (m << 1) | (m >> 1);
    return row | (row << 8) | (row >> 8);
}

// Calls f(cells in walk order, count) for every component of the searched kind, highest cell first.
// The neighbours of a cell in walk order (row below, same row, row above, left to right) are its
// neighbours by ascending bit, so the lowest unvisited one is always the next the walk would take.
template <class F>
void forEachComponent(const ElementGrid& grid, const ValueBits& v, bool empties, F&& f) {
    Bits remaining = v.of[kElementNone];
    if (!empties) {
        remaining = 0;
        for (int e = 0; e < kElementNone; ++e) {
            remaining |= v.of[e];
        }
    }
    std::array<int, kBoardCells> cells{};
    std::array<int, kBoardCells> stack{};
    while (remaining != 0) {
        const int top = 63 - std::countl_zero(remaining);
        const Bits same = v.of[grid[cellOfBit(top)]];
        Bits seen = Bits{1} << top;
        int count = 0;
        int depth = 0;
        cells[count++] = cellOfBit(top);
        stack[depth++] = top;
        while (depth > 0) {
            const Bits next = grow(Bits{1} << stack[depth - 1]) & same & ~seen;
            if (next == 0) {
                --depth;
                continue;
            }
            const int bit = std::countr_zero(next);
            seen |= Bits{1} << bit;
            cells[count++] = cellOfBit(bit);
            stack[depth++] = bit;
        }
        remaining &= ~seen;
        if (!f(std::span<const int>(cells.data(), static_cast<std::size_t>(count)))) return;
    }
}

// The slow walk, for grids holding values other than 0-6.
CellGroups evalChainByWalking(const ElementGrid& grid, bool empties) {
    CellGroups groups;
    // A walk from any cell of a component finds the whole component, so cells of components already
    // walked (kept or too small) need no second walk; the output is the same.
    CellMask walked = 0;
    std::array<int, kBoardCells> cells{};
    for (int cell = kBoardCells - 1; cell >= 0; --cell) {
        if ((grid[cell] == kElementNone) != empties) continue;
        if ((walked & cellBit(cell)) != 0) continue;
        const int count = collect(grid, cell, walked, cells);
        if (count >= 3) groups.add(std::span<const int>(cells.data(), static_cast<std::size_t>(count)));
    }
    return groups;
}

}  // namespace

CellGroups evalChain(const ElementGrid& grid, bool empties) {
    const ValueBits v = splitByValue(grid);
    if (!v.usable) return evalChainByWalking(grid, empties);
    CellGroups groups;
    forEachComponent(grid, v, empties, [&](std::span<const int> cells) {
        if (cells.size() >= 3) groups.add(cells);
        return true;
    });
    return groups;
}

bool hasDropGroup(const ElementGrid& grid) {
    const ValueBits v = splitByValue(grid);
    if (!v.usable) return !evalChainByWalking(grid, false).empty();
    bool found = false;
    forEachComponent(grid, v, false, [&](std::span<const int> cells) {
        found = cells.size() >= 3;
        return !found;
    });
    return found;
}

Element solveCloggingWithUndefChain(const ElementGrid& grid, int a, int b, int c) {
    if (!isCell(a) || !isCell(b) || !isCell(c)) return kElementNone;
    const int ax = cellColumn(a), ay = cellRow(a);
    const int bx = cellColumn(b), by = cellRow(b);
    const int cx = cellColumn(c), cy = cellRow(c);
    auto at = [&](int x, int y) { return cellIndex(x, y); };

    // The first shape whose condition holds decides, also when it names no cell.
    int r = -1;
    if (ax <= 3 && bx == ax + 1 && cx == bx + 1) {
        r = ay > 0 ? at(bx, by - 1) : -1;
    } else if (ay <= 2 && bx == ax && by == ay + 1 && cx == ax && cy == ay + 2) {
        r = ax == 0 ? at(1, ay) : at(ax - 1, ay);
    } else if (bx == ax && by == ay + 1 && cx == ax + 1 && cy == ay + 1) {
        r = at(ax + 1, ay);
    } else if (bx == ax - 1 && by == ay + 1 && cx == ax && cy == ay + 1) {
        r = at(ax - 1, ay);
    } else if (bx == ax + 1 && by == ay && cx == ax && cy == ay + 1) {
        const int rx = ax == 0 ? 0 : ax - 1;
        const int ry = ay == 0 ? 0 : ay - 1;
        r = (rx == ax && ry == ay) ? -1 : at(rx, ry);
    } else if (bx == ax + 1 && by == ay && cx == ax + 1 && cy == ay + 1) {
        const int rx = bx == kBoardColumns - 1 ? bx : bx + 1;
        const int ry = by == 0 ? 0 : by - 1;
        r = (rx == bx && ry == by) ? -1 : at(rx, ry);
    }
    if (r < 0) return kElementNone;
    return isDropElement(grid[r]) ? grid[r] : kElementNone;
}

Element getDropElementForToSolveClogging(const ElementGrid& grid, std::span<const int> sortedCells) {
    for (std::size_t i = 0; i + 2 < sortedCells.size(); ++i) {
        const Element e =
            solveCloggingWithUndefChain(grid, sortedCells[i], sortedCells[i + 1], sortedCells[i + 2]);
        if (e != kElementNone) return e;
    }
    return kElementNone;
}

RefillPlan planExchangeDrops(const ElementGrid& grid) {
    RefillPlan plan;
    const bool seeding = !hasDropGroup(grid);
    const CellGroups emptyGroups = evalChain(grid, true);
    for (int g = 0; g < emptyGroups.size(); ++g) {
        const auto group = emptyGroups[g];
        std::array<int, kBoardCells> sorted{};
        std::copy(group.begin(), group.end(), sorted.begin());
        std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(group.size()));
        for (std::size_t i = 0; i < group.size(); ++i) {
            plan.cells |= cellBit(sorted[i]);
        }
        if (!seeding || plan.seedElement != kElementNone) continue;
        const Element seed = getDropElementForToSolveClogging(grid, {sorted.data(), group.size()});
        if (seed != kElementNone) {
            plan.seedElement = seed;
            plan.seedCells = {sorted[0], sorted[1]};
        }
    }
    return plan;
}

}  // namespace Fenwaro::Scenes::Quest
