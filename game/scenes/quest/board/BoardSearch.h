#pragma once

#include "game/scenes/quest/board/BoardTypes.h"

#include <span>

namespace Fenwaro::Scenes::Quest {

// Group search and seed choice over an element grid: pure functions shared by the board model
// (playability, refill) and by the board node.

// Every group of 3 or more cells connected through the 8 neighbours with one value: groups of
// elements when `empties` is false, groups of empty cells when true. Start cells are tried from 29
// down to 0 and each walk tries the row below, the same row, then the row above, left to right, so
// groups come out by descending highest cell, each in the order the walk reached its cells.
CellGroups evalChain(const ElementGrid& grid, bool empties);

// True when the grid holds a group of 3 or more beads of one element.
bool hasDropGroup(const ElementGrid& grid);

// Element that three consecutive cells (ascending) of an empty group would copy from a neighbouring
// bead so that a group becomes likely; kElementNone when their shape gives no such bead.
Element solveCloggingWithUndefChain(const ElementGrid& grid, int a, int b, int c);

// The first element that a window of three consecutive cells of the sorted group gives.
Element getDropElementForToSolveClogging(const ElementGrid& grid, std::span<const int> sortedCells);

// Which empty cells a refill fills and which two it seeds.
struct RefillPlan {
    CellMask cells = 0;                    // every cell of an empty group of 3 or more
    std::array<int, 2> seedCells{-1, -1};  // the first two cells of the seeding group, ascending
    Element seedElement = kElementNone;    // kElementNone: nothing seeded
};

// The choice of cells for new beads on the grid as it will stand after the fall. Seeds only when the
// grid has no group of beads: the first empty group (in search order) whose cells give an element.
RefillPlan planExchangeDrops(const ElementGrid& grid);

}  // namespace Fenwaro::Scenes::Quest
