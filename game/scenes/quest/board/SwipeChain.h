#pragma once

#include "game/scenes/quest/board/BoardTypes.h"

#include <array>
#include <span>

namespace Fenwaro::Scenes::Quest {

// The cells of a swipe path, first touched first, with a membership mask. A cell appears at most once,
// so 30 entries always suffice. Kept by the board model (PuzzleBoard).
class SwipeChain {
public:
    int size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    int operator[](int i) const { return mCells[i]; }
    int last() const { return mSize > 0 ? mCells[mSize - 1] : -1; }
    int secondToLast() const { return mSize > 1 ? mCells[mSize - 2] : -1; }
    bool contains(int cell) const { return isCell(cell) && (mMask & cellBit(cell)) != 0; }
    CellMask mask() const { return mMask; }
    std::span<const int> cells() const { return {mCells.data(), static_cast<std::size_t>(mSize)}; }

    // False when the cell is off the board or already in the chain.
    bool push(int cell) {
        if (!isCell(cell) || contains(cell) || mSize >= kBoardCells) return false;
        mCells[mSize++] = cell;
        mMask |= cellBit(cell);
        return true;
    }
    int pop() {
        if (mSize == 0) return -1;
        const int cell = mCells[--mSize];
        mMask &= ~cellBit(cell);
        return cell;
    }
    void truncate(int size) {
        while (mSize > size)
            pop();
    }
    void clear() {
        mSize = 0;
        mMask = 0;
    }

private:
    std::array<int, kBoardCells> mCells{};
    int mSize = 0;
    CellMask mMask = 0;
};

}  // namespace Fenwaro::Scenes::Quest
