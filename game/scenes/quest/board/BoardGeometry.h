#pragma once

#include "engine/base/Geometry.h"
#include "game/scenes/quest/board/BoardTypes.h"

namespace Fenwaro::Scenes::Quest {

// Where the cells of the board lie in the board node's own space, and which cell a touch hits: the
// plain cell rectangle for a first touch, the diamond hit zone for a drag. Pure arithmetic, so the
// node layer and the tests share it.
class BoardGeometry {
public:
    explicit BoardGeometry(engine::Size boardSize);

    engine::Size boardSize() const { return mBoardSize; }
    engine::Size cellSize() const { return mCellSize; }
    // Width w·(w/d)·0.95 and height h·(h/d)·0.95 with d the cell's diagonal; the zone is turned 45°.
    engine::Size hitZoneSize() const { return mHitZoneSize; }

    // Centre of cell (x, y), 2 points above its geometric centre. Rows above the board are allowed:
    // new beads start there.
    engine::Vec2 convertPointToPosition(int x, int y) const;
    // Centre of a cell index; (0, 0) for an index off the board.
    engine::Vec2 cellCentre(int cell) const;

    // Cell under a position, -1 outside the board (its far edges included, which would otherwise
    // map to a seventh column or a sixth row).
    int convertPositionToCell(engine::Vec2 position) const;
    int convertPositionToDropTag(engine::Vec2 position) const {
        return dropTagOfCell(convertPositionToCell(position));
    }

    // Cell whose hit zone holds the position, -1 when it falls between zones or off the board.
    int hitCellAt(engine::Vec2 position) const;

private:
    engine::Size mBoardSize;
    engine::Size mCellSize;
    engine::Size mHitZoneSize;
};

}  // namespace Fenwaro::Scenes::Quest
