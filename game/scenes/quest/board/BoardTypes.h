#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Fenwaro::Scenes::Quest {

// Element codes on the board: 0 fire, 1 water, 2 earth, 3 light, 4 darkness; 6 means none (an empty
// cell in a grid, an empty chain). 5 exists elsewhere in the game but no bead can carry it.
using Element = int;
inline constexpr Element kElementNone = 6;
inline constexpr int kDropElementCount = 5;
constexpr bool isDropElement(Element e) {
    return e >= 0 && e < kDropElementCount;
}

// The 6 × 5 board: cell index 6·y + x, x the column from the left, y the row from the bottom.
inline constexpr int kBoardColumns = 6;
inline constexpr int kBoardRows = 5;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;
// Bead nodes are tagged 1000 + cell index; a bead being erased carries its tag + 100.
inline constexpr int kDropTagBase = 1000;
inline constexpr int kErasingTagOffset = 100;
inline constexpr int kLeavingDropTag = -2;

constexpr bool isCell(int cell) {
    return cell >= 0 && cell < kBoardCells;
}
constexpr int cellColumn(int cell) {
    return cell % kBoardColumns;
}
constexpr int cellRow(int cell) {
    return cell / kBoardColumns;
}
// -1 for anything off the board, so that (6, 0) cannot alias cell (0, 1).
constexpr int cellIndex(int x, int y) {
    return (x >= 0 && x < kBoardColumns && y >= 0 && y < kBoardRows) ? y * kBoardColumns + x : -1;
}
constexpr int convertPointToDropTag(int x, int y) {
    const int cell = cellIndex(x, y);
    return cell < 0 ? -1 : kDropTagBase + cell;
}
constexpr int dropTagOfCell(int cell) {
    return isCell(cell) ? kDropTagBase + cell : -1;
}
constexpr int cellOfDropTag(int tag) {
    return isCell(tag - kDropTagBase) ? tag - kDropTagBase : -1;
}

// Larger of the column and row distances: 1 for the 8 neighbours, 2 for a cell one further away.
constexpr int cellDistance(int a, int b) {
    const int dx =
        cellColumn(a) > cellColumn(b) ? cellColumn(a) - cellColumn(b) : cellColumn(b) - cellColumn(a);
    const int dy = cellRow(a) > cellRow(b) ? cellRow(a) - cellRow(b) : cellRow(b) - cellRow(a);
    return dx > dy ? dx : dy;
}
constexpr bool isNeighbour(int a, int b) {
    return a != b && cellDistance(a, b) == 1;
}

// One bit per cell index.
using CellMask = std::uint32_t;
inline constexpr CellMask kAllCells = (CellMask{1} << kBoardCells) - 1;
constexpr CellMask cellBit(int cell) {
    return CellMask{1} << cell;
}

// Element of every cell, kElementNone where the cell is empty.
using ElementGrid = std::array<Element, kBoardCells>;

// What the board keeps of one bead besides its node.
struct DropState {
    Element element = kElementNone;  // kElementNone: no bead in the cell
    bool heart = false;              // option 0: the bead heals when erased
    bool option1 = false;            // option 1: carried, never shown
    bool petrified = false;

    bool empty() const { return element == kElementNone; }
};

// Groups of cells from the group search, stored back to back. Groups are disjoint and at least three
// cells each, so 30 cells and 10 groups always suffice.
class CellGroups {
public:
    int size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    std::span<const int> operator[](int k) const {
        return {mCells.data() + mStart[k], static_cast<std::size_t>(mStart[k + 1] - mStart[k])};
    }
    // Appends a group; false (and nothing stored) when it would not fit.
    bool add(std::span<const int> cells);
    void clear() { mCount = 0; }

private:
    std::array<int, kBoardCells> mCells{};
    std::array<int, kBoardCells / 3 + 1> mStart{};
    int mCount = 0;
};

inline bool CellGroups::add(std::span<const int> cells) {
    const int used = mStart[mCount];
    if (mCount + 1 >= static_cast<int>(mStart.size()) ||
        used + static_cast<int>(cells.size()) > kBoardCells) {
        return false;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        mCells[used + i] = cells[i];
    }
    ++mCount;
    mStart[mCount] = used + static_cast<int>(cells.size());
    return true;
}

}  // namespace Fenwaro::Scenes::Quest
