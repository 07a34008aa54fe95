#pragma once

#include "game/scenes/quest/board/BoardTypes.h"

namespace Fenwaro::Scenes::Quest {

class PuzzleLayerListener;

// The bead board as the battle controller drives it: start and stop a turn's puzzle, reshuffle, the
// heart chance. Its reports come through PuzzleLayerListener. PuzzleLayer implements it; tests use a
// fake.
class BattleBoard {
public:
    virtual ~BattleBoard() = default;

    // Waiting for a turn, finished, or reshuffled: the states a turn may start from.
    virtual bool isIdle() const = 0;
    // Readies the board for a swipe; reports onPuzzleClogging when no group of three is left.
    virtual bool startPuzzle() = 0;
    // Ends a running puzzle; false when it cannot stop yet.
    virtual bool stopPuzzle() = 0;
    // Reshuffles every bead; reports onPuzzleRefillFinished.
    virtual void refillDrops() = 0;
    virtual void setHeartMultiplier(float multiplier) = 0;
    // After the runs are erased: the beads under the chain settle, then the empty cells fill; the
    // board reports onPuzzleFinished when it is idle again.
    virtual void setDropToCenterAfterFinishedSwipe() = 0;
    virtual void fillDrops() = 0;
    // Beads of that element on the board.
    virtual int countElemtDrop(Element element) const = 0;
    // Beads shown dark while the player cannot swipe.
    virtual void darken(bool dark) = 0;
};

}  // namespace Fenwaro::Scenes::Quest
