#pragma once

#include "game/scenes/quest/board/BoardRandom.h"
#include "game/scenes/quest/board/BoardTypes.h"
#include "game/scenes/quest/board/SwipeChain.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Fenwaro::Scenes::Quest {

class PuzzleController;

// A chain step: what one drag move did to the chain, for the node layer to animate.
struct ChainStep {
    enum class Kind : std::uint8_t {
        NotSwiping,       // the board is not in the swiping state
        Rejected,         // the controller refused the move (the swipe timer stays where it was)
        TimedOut,         // the time limit ran out: report it, then call releaseSwipe
        Missed,           // no bead under the hit zone
        Ignored,          // a bead was hit (nudge it) but the chain did not change
        Selected,         // `added[0]` appended
        BackTracked,      // `removed` taken off the end
        OneBeadFix,       // the chain restarted: `removed` dropped, `added[0]` selected
        ColourChangeFix,  // the last bead `removed` replaced by `added[0]`
        MissTouchFix,     // the last bead `removed` replaced by `added[0]`
        SkippedBeadFix,   // `added[0]` (the skipped bead) and then `added[1]` appended
    };

    Kind kind = Kind::NotSwiping;
    int removed = -1;
    std::array<int, 2> added{-1, -1};
    int addedCount = 0;

    // A bead was under the finger: the node nudges it toward the touch.
    bool beadHit() const { return kind >= Kind::Ignored; }
    // Every change plays the chain sound except the one-bead restart and back-tracking.
    bool playsChainSound() const {
        return kind == Kind::Selected || kind == Kind::ColourChangeFix || kind == Kind::MissTouchFix ||
               kind == Kind::SkippedBeadFix;
    }
};

enum class SwipeBegin : std::uint8_t {
    Ignored,    // nothing happens
    NudgeOnly,  // off the forced path: the bead only follows the finger a little
    Began,      // the bead is selected and the swipe runs
};

enum class StartResult : std::uint8_t {
    Refused,   // not idle or stopped
    Started,   // waiting for the first touch
    Clogging,  // no group of three: report it, the state is unchanged
};

// One bead that the release took from the chain, in chain order.
struct ErasedDrop {
    int cell = -1;
    Element element = kElementNone;
    bool heart = false;
};

// A run of one element inside the erased chain: drops [first, first + length).
struct ErasedRun {
    Element element = kElementNone;
    int first = 0;
    int length = 0;
};

// Result of a release. `drops` holds the whole chain as it was; the first `erasedLength` of them are
// erased, the rest were trimmed off the end (remove them from last to first).
struct SwipeRelease {
    bool released = false;  // false when the board was not swiping: nothing happened
    bool cancelled = true;
    int chainLength = 0;  // before trimming: the length the listener is told
    int erasedLength = 0;
    std::array<ErasedDrop, kBoardCells> drops{};
    std::array<ErasedRun, kBoardCells / 3> runs{};
    int runCount = 0;  // the combo count

    std::span<const ErasedDrop> chain() const {
        return {drops.data(), static_cast<std::size_t>(chainLength)};
    }
    std::span<const ErasedDrop> erased() const {
        return {drops.data(), static_cast<std::size_t>(erasedLength)};
    }
    std::span<const ErasedRun> runList() const { return {runs.data(), static_cast<std::size_t>(runCount)}; }
};

// A bead falling from one cell to a lower one of its column.
struct DropMove {
    int from = -1;
    int to = -1;
};

// A new bead: created `startRow` (its row + 15 on the first fill, + 5 otherwise) and falling to `cell`.
struct NewDrop {
    int cell = -1;
    int startRow = 0;
    Element element = kElementNone;
    bool heart = false;
};

// What a fill did, in the order the node layer should apply it: moves by ascending source cell (so no
// tag is taken twice), then the new beads by ascending cell.
struct FillResult {
    std::array<DropMove, kBoardCells> moves{};
    int moveCount = 0;
    std::array<NewDrop, kBoardCells> newDrops{};
    int newDropCount = 0;
    // The two cells seeded with an element copied from a neighbour, -1 when none was seeded.
    std::array<int, 2> seedCells{-1, -1};
    Element seedElement = kElementNone;

    std::span<const DropMove> moveList() const { return {moves.data(), static_cast<std::size_t>(moveCount)}; }
    std::span<const NewDrop> newDropList() const {
        return {newDrops.data(), static_cast<std::size_t>(newDropCount)};
    }
};

// The rules of the 6 × 5 bead board without any node: the cells, the board state, the swipe chain
// with its fixes, back-tracking, forced path and time limit, the release into runs, gravity, refill
// with seeding, the reshuffle and the heart roll. PuzzleLayer drives it: it maps touches to cells,
// passes a monotonic millisecond time, reports to its listener and animates the lists returned here.
// Cells always hold the board as it will stand once falling beads land.
class PuzzleBoard {
public:
    enum class State : int {
        SetUp = 0,
        Idle = 1,
        Waiting = 2,
        Swiping = 3,
        Erasing = 4,
        Filling = 5,
        Petrified = 6,
        Stopped = 7,
    };

    static constexpr std::int64_t kDefaultTimeLimitMs = 3000;
    static constexpr float kDefaultHeartChance = 0.09f;
    static constexpr int kFirstFillRows = 15;
    static constexpr int kRefillRows = 5;

    explicit PuzzleBoard(BoardRandom random = {});

    // --- State and cells -------------------------------------------------------------------------
    State state() const { return mState; }
    // The battle treats idle, petrified and stopped alike.
    bool isIdle() const {
        return mState == State::Idle || mState == State::Petrified || mState == State::Stopped;
    }
    const DropState& drop(int cell) const;
    const DropState* getDrop(int x, int y) const;
    ElementGrid getElementListWithConsideredFallen() const;
    CellMask voidCells() const;
    int countElemtDrop(Element element) const;

    // --- Set-up and battle operations ------------------------------------------------------------
    // First fill of an empty board (state SetUp): 30 new beads from 15 rows above; then Idle.
    FillResult setUp();
    // Replaces every cell (elements outside 0-4 leave the cell empty; no hearts); then Idle with no
    // swipe. For preset boards.
    void resetBoard(const ElementGrid& elements);
    StartResult startPuzzle();
    // False in Erasing and Filling; true and unchanged when petrified or stopped; otherwise the swipe
    // and the chain are dropped and the board stops.
    bool stopPuzzle();
    // Only when idle or stopped: every bead petrified, state Petrified.
    bool petrifyAll();
    // Refused (nullopt) while swiping; otherwise the cells whose bead changed (none when `to` is
    // not 0-4, as a bead cannot carry it).
    std::optional<CellMask> changeDropElement(Element from, Element to);
    // Refused while swiping, for an empty or off-board cell, or when `to` is not 0-4.
    bool changeDropElement(int x, int y, Element to);
    // Option 0 is the heart, option 1 a flag without effect; others are ignored (false).
    bool setDropOption(int x, int y, int option, bool on);
    // Forced path (tutorial): swipes must follow these cells, given as (column, row), in order; an
    // empty list lifts it. A list with a cell off the board is refused and the path kept.
    bool setSwipeDropsRestriction(std::span<const std::array<int, 2>> cells);
    std::span<const int> swipeDropsRestriction() const { return mForcedPath; }

    // --- Swipe -----------------------------------------------------------------------------------
    // First touch, with the cell under the touch (plain rectangle, -1 off the board). A move while
    // waiting starts the same way and, once Began, goes on as continueSwipe with the hit-zone cell.
    SwipeBegin beginSwipe(int cell, std::int64_t nowMs);
    // A move while swiping, with the cell under the hit zone (-1 when none).
    ChainStep continueSwipe(int hitCell, std::int64_t nowMs);
    // The per-frame check while swiping: true once the time limit is reached (report the time-out,
    // then call releaseSwipe).
    bool isSwipeTimedOut(std::int64_t nowMs) const;
    // Remaining swipe time in [0, limit]; 0 when no swipe runs (as when it has run out).
    std::int64_t swipeRemainingMs(std::int64_t nowMs) const;
    bool isSwipeRunning() const { return mSwipeStartMs.has_value(); }
    // Touch ended or cancelled while swiping, or after a time-out.
    SwipeRelease releaseSwipe();

    const SwipeChain& chain() const { return mChain; }
    // Element of the chain's last bead while swiping; kElementNone otherwise.
    Element chainElement() const;
    // Length of the run that ends the chain.
    int lastRunLength() const;

    // --- After the release -----------------------------------------------------------------------
    // Lowest row of the erased chain in each column, 5 where the chain has no cell: beads below it
    // snap back to their cell centres when the runs are erased.
    std::array<int, kBoardColumns> settleRows() const;
    // The turn's refill, only while erasing: state Filling; beads fall into the empty cells, new beads
    // come from 5 rows above. Call finishFillDrops when the fill has played.
    std::optional<FillResult> fillDrops();
    // End of the turn on the board: Idle, chain emptied. Only after fillDrops.
    bool finishFillDrops();
    // Reshuffle, only when idle or petrified: every bead leaves (the returned cells); state Filling.
    // Call completeRefillDrops when they have gone.
    std::optional<CellMask> refillDrops();
    // Fills the emptied board and returns to Idle. Only after refillDrops.
    FillResult completeRefillDrops();

    // --- Settings --------------------------------------------------------------------------------
    void setController(PuzzleController* controller) { mController = controller; }
    PuzzleController* controller() const { return mController; }
    void setHeartMultiplier(float multiplier) { mHeartMultiplier = multiplier; }
    float heartMultiplier() const { return mHeartMultiplier; }
    float heartChance() const { return mHeartChance; }
    std::int64_t timeLimitMs() const { return mTimeLimitMs; }

private:
    enum class FillKind : std::uint8_t { None, Turn, Reshuffle };

    Element elementAt(int cell) const { return mCells[cell].element; }
    int randInt(int a, int b);
    double rand01();
    bool rollHeart();
    Element newDropElement(int cell, Element chosen);
    bool hasNeighbourOutsideChain(int cell, Element element) const;
    int trimmedLength() const;
    ChainStep trySkippedBeadFix(int hit);
    // Gravity into the empty cells, new beads for the empty groups, then every bead moved.
    FillResult updateDropsOnBoard(int fallRows);

    std::array<DropState, kBoardCells> mCells{};
    State mState = State::SetUp;
    SwipeChain mChain;
    std::optional<std::int64_t> mSwipeStartMs;
    std::int64_t mTimeLimitMs = kDefaultTimeLimitMs;
    std::vector<int> mForcedPath;
    FillKind mPendingFill = FillKind::None;
    float mHeartChance = kDefaultHeartChance;
    float mHeartMultiplier = 1.0f;
    PuzzleController* mController = nullptr;
    bool mReportedBadElement = false;
    BoardRandom mRandom;
};

}  // namespace Fenwaro::Scenes::Quest
