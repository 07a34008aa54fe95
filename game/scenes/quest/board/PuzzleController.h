#pragma once

#include "engine/base/Geometry.h"
#include "game/scenes/quest/board/BoardTypes.h"

#include <vector>

namespace Fenwaro::Scenes::Quest {

// Hooks through which a scripted battle (the tutorial) steers the board: veto touches and choose the
// elements of new beads. The board holds it without owning it; a normal battle installs none, which
// behaves as these defaults. Cells are passed as (column, row), (-1, -1) when off the board.
class PuzzleController {
public:
    virtual ~PuzzleController() = default;

    // First touch of a swipe; false rejects it.
    virtual bool onSwipeStart(const engine::Vec2& /*cell*/) { return true; }
    // Every move while swiping, with the cell under the hit zone; false ignores the move.
    virtual bool onSwipeContinue(const engine::Vec2& /*cell*/) { return true; }
    // Release of a chain of 3 or more, its cells in order; false cancels the swipe.
    virtual bool onSwipeFinished(const std::vector<engine::Vec2>& /*cells*/) { return true; }
    // Element of every new bead; must be 0-4 (anything else keeps the board's own choice).
    virtual Element rewriteCreateDropElement(int /*x*/, int /*y*/, Element element) { return element; }
};

}  // namespace Fenwaro::Scenes::Quest
