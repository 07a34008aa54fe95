#pragma once

#include "game/scenes/quest/board/BoardTypes.h"

namespace Fenwaro::Scenes::Quest {

class Drop;

// What the battle board (PuzzleLayer) reports to the battle. Every operation has an empty default; the
// board holds its listener without owning it.
class PuzzleLayerListener {
public:
    virtual ~PuzzleLayerListener() = default;

    // The turn's board work is over (a cancelled swipe, or the end of the refill); the board is idle.
    virtual void onPuzzleFinished() {}
    // A reshuffle has finished; the board is idle.
    virtual void onPuzzleRefillFinished() {}
    // startPuzzle found no group of three.
    virtual void onPuzzleClogging() {}
    virtual void onPuzzleSwipeBegan() {}
    // Release or time-out, before the chain is erased or dropped.
    virtual void onPuzzleSwipeFinished(bool /*cancelled*/, int /*chainLength*/) {}
    // The drag time ran out; the release follows at once.
    virtual void onPuzzleSwipeTimeOut() {}
    virtual void onPuzzleEvalBegan() {}
    // A run has faded out: its element, length and last bead.
    virtual void onPuzzleEvalDropChain(Element /*element*/, int /*count*/, const Drop* /*drop*/) {}
    // Right after the last run's report, with the number of runs.
    virtual void onPuzzleEvalFinished(int /*comboCount*/) {}
    // A heart bead starts to be erased.
    virtual void onPuzzleEvalRecoveryDrop(const Drop* /*drop*/) {}
};

}  // namespace Fenwaro::Scenes::Quest
