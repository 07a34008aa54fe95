/*
 * Runs the rules of the bead board as a state machine over one array of cells and one chain of
 * cell indices. A turn goes from Idle through startPuzzle, beginSwipe, continueSwipe and
 * releaseSwipe to Erasing, then through fillDrops and finishFillDrops back to Idle; a call made in
 * the wrong state is refused by its return value. The cells hold the final layout as soon as a
 * method returns, and the results list the moves and new beads needed to show it. An optional
 * controller can veto swipe steps and replace the elements of new beads.
 */
#include "game/scenes/quest/board/PuzzleBoard.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/scenes/quest/board/BoardSearch.h"
#include "game/scenes/quest/board/PuzzleController.h"

#include <algorithm>
#include <string>

namespace Fenwaro::Scenes::Quest {

namespace {

// The controller is asked about touches off the board as well, and those reach it as (-1, -1).
engine::Vec2 cellVec(int cell) {
    if (!isCell(cell)) return {-1, -1};
    return {static_cast<float>(cellColumn(cell)), static_cast<float>(cellRow(cell))};
}

// Neighbour offsets (column, row) that the skipped-bead fix tries around the last bead.
constexpr std::array<std::array<int, 2>, 8> kSkipOffsets{{
    {-1, 0},
    {0, -1},
    {0, 1},
    {1, 0},
    {-1, -1},
    {-1, 1},
    {1, -1},
    {1, 1},
}};

// Unbiased draw from the engine's random-device seam, for a board built without a random source.
int fallbackRandInt(int a, int b) {
    // Splits the 32-bit range into equal buckets and redraws the rest. For 0 to 4 the span is 5
    // and the bucket 858993459, so only the draw 4294967295 is rejected. Bounds are widened to 64
    // bits because b - a can overflow an int.
    const std::int64_t lo = a;
    const std::int64_t hi = std::max(a, b);
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    if (span > 0xffffffffULL) return static_cast<int>(lo + engine::randomDeviceNext());
    const std::uint32_t bucket = static_cast<std::uint32_t>(0xffffffffULL / span);
    std::uint32_t v = 0;
    do {
        v = engine::randomDeviceNext();
    } while (v >= span * bucket);
    return static_cast<int>(lo + v / bucket);
}

double fallbackRand01() {
    const double d1 = engine::randomDeviceNext();
    const double d2 = engine::randomDeviceNext();
    // Two draws form one 64-bit number. Near the top it rounds up to 2^64 as a double and would
    // give exactly 1.0, which the next line turns into 0 to keep the range half open.
    const double r = (d1 + d2 * 4294967296.0) / 18446744073709551616.0;
    return r < 1.0 ? r : 0.0;
}

}  // namespace

PuzzleBoard::PuzzleBoard(BoardRandom random) : mRandom(std::move(random)) {}

// ----- cells ------------------------------------------------------------------------------------

const DropState& PuzzleBoard::drop(int cell) const {
    // An index off the board yields a shared empty bead, so the returned reference is valid for
    // any argument.
    static const DropState kNone{};
    return isCell(cell) ? mCells[cell] : kNone;
}

// The pointer names the cell, not the bead: after a fall it shows whatever landed there.
const DropState* PuzzleBoard::getDrop(int x, int y) const {
    const int cell = cellIndex(x, y);
    return (cell >= 0 && !mCells[cell].empty()) ? &mCells[cell] : nullptr;
}

// Copies the cells as they stand and applies no fall; updateDropsOnBoard builds its own fallen
// grid.
ElementGrid PuzzleBoard::getElementListWithConsideredFallen() const {
    ElementGrid grid;
    for (int i = 0; i < kBoardCells; ++i) {
        grid[i] = mCells[i].element;
    }
    return grid;
}

CellMask PuzzleBoard::voidCells() const {
    CellMask mask = 0;
    for (int i = 0; i < kBoardCells; ++i) {
        if (mCells[i].empty()) mask |= cellBit(i);
    }
    return mask;
}

int PuzzleBoard::countElemtDrop(Element element) const {
    if (!isDropElement(element)) return 0;
    int n = 0;
    for (const DropState& d : mCells) {
        n += d.element == element ? 1 : 0;
    }
    return n;
}

// ----- set-up and battle operations -------------------------------------------------------------

FillResult PuzzleBoard::setUp() {
    // Works once, since no transition leads back to SetUp. On an empty board all 30 cells form one
    // empty group, so each gets a bead, and none is seeded because there is no bead to copy.
    if (mState != State::SetUp) return {};
    FillResult result = updateDropsOnBoard(kFirstFillRows);
    mState = State::Idle;
    return result;
}

// Accepted in every state, dropping a swipe or refill in progress. Codes outside 0-4 leave the
// cell empty, and bead flags are lost. The forced path stays in force.
void PuzzleBoard::resetBoard(const ElementGrid& elements) {
    for (int i = 0; i < kBoardCells; ++i) {
        mCells[i] = DropState{};
        if (isDropElement(elements[i])) mCells[i].element = elements[i];
    }
    mChain.clear();
    mSwipeStartMs.reset();
    mPendingFill = FillKind::None;
    mState = State::Idle;
}

StartResult PuzzleBoard::startPuzzle() {
    if (mState != State::Idle && mState != State::Stopped) return StartResult::Refused;
    // Clogging leaves the state alone, so from Idle the caller can go on to refillDrops.
    if (!hasDropGroup(getElementListWithConsideredFallen())) return StartResult::Clogging;
    mState = State::Waiting;
    return StartResult::Started;
}

bool PuzzleBoard::stopPuzzle() {
    // While erasing or filling, the chain is still needed by settleRows and the pending fill has
    // to be completed, so a stop is refused. Petrified is kept as it is, because turning it into
    // Stopped would let startPuzzle run on petrified beads.
    if (mState == State::Erasing || mState == State::Filling) return false;
    if (mState == State::Petrified || mState == State::Stopped) return true;
    mSwipeStartMs.reset();
    mChain.clear();
    mState = State::Stopped;
    return true;
}

bool PuzzleBoard::petrifyAll() {
    if (mState != State::Idle && mState != State::Stopped) return false;
    for (DropState& d : mCells) {
        if (!d.empty()) d.petrified = true;
    }
    // startPuzzle refuses this state; refillDrops accepts it and clears the flags by replacing
    // each bead.
    mState = State::Petrified;
    return true;
}

std::optional<CellMask> PuzzleBoard::changeDropElement(Element from, Element to) {
    // The chain's runs are read from the cells, so recolouring during a swipe would change runs
    // already built. A refusal is nullopt; an empty mask means that nothing matched.
    if (mState == State::Swiping) return std::nullopt;
    CellMask changed = 0;
    if (!isDropElement(to) || !isDropElement(from)) return changed;
    for (int i = 0; i < kBoardCells; ++i) {
        if (mCells[i].element == from) {
            mCells[i].element = to;
            changed |= cellBit(i);
        }
    }
    return changed;
}

bool PuzzleBoard::changeDropElement(int x, int y, Element to) {
    const int cell = cellIndex(x, y);
    if (mState == State::Swiping || cell < 0 || mCells[cell].empty() || !isDropElement(to)) return false;
    mCells[cell].element = to;
    return true;
}

// Allowed during a swipe too, as the chain rules look at elements only; releaseSwipe reports the
// heart flag as it is at the release.
bool PuzzleBoard::setDropOption(int x, int y, int option, bool on) {
    const int cell = cellIndex(x, y);
    if (cell < 0 || mCells[cell].empty()) return false;
    if (option == 0) {
        mCells[cell].heart = on;
    } else if (option == 1) {
        mCells[cell].option1 = on;
    } else {
        return false;
    }
    return true;
}

bool PuzzleBoard::setSwipeDropsRestriction(std::span<const std::array<int, 2>> cells) {
    std::vector<int> path;
    path.reserve(cells.size());
    for (const auto& c : cells) {
        const int cell = cellIndex(c[0], c[1]);
        if (cell < 0) {
            // A path entry no bead can match would leave the player unable to swipe at all.
            engine::log(engine::LogLevel::Warning, "board: forced path refused, cell (" +
                                                       std::to_string(c[0]) + ", " + std::to_string(c[1]) +
                                                       ") is off the board");
            return false;
        }
        path.push_back(cell);
    }
    // Assigned only after the whole list has passed, so a refused path leaves the earlier one in
    // force. An empty list lifts the restriction.
    mForcedPath = std::move(path);
    return true;
}

// ----- swipe ------------------------------------------------------------------------------------

SwipeBegin PuzzleBoard::beginSwipe(int cell, std::int64_t nowMs) {
    if (mState != State::Waiting) return SwipeBegin::Ignored;
    if (!isCell(cell)) cell = -1;
    if (mController != nullptr && !mController->onSwipeStart(cellVec(cell))) return SwipeBegin::Ignored;
    const bool hasBead = cell >= 0 && !mCells[cell].empty();
    // A forced path has to begin on its first cell. Any other bead gives NudgeOnly, and the state
    // stays Waiting so the player can try again.
    if (!mForcedPath.empty() && cell != mForcedPath.front()) {
        return hasBead ? SwipeBegin::NudgeOnly : SwipeBegin::Ignored;
    }
    if (!hasBead) return SwipeBegin::Ignored;
    mChain.clear();
    mChain.push(cell);
    mState = State::Swiping;
    mSwipeStartMs = nowMs;
    return SwipeBegin::Began;
}

bool PuzzleBoard::isSwipeTimedOut(std::int64_t nowMs) const {
    return mState == State::Swiping && mSwipeStartMs && nowMs - *mSwipeStartMs >= mTimeLimitMs;
}

std::int64_t PuzzleBoard::swipeRemainingMs(std::int64_t nowMs) const {
    if (!mSwipeStartMs) return 0;
    // With a limit of 8000, a start at 1000 and now at 4000, 5000 remain. The upper bound covers a
    // clock reading before the start; the limit must not be negative, as std::clamp needs ordered
    // bounds.
    return std::clamp<std::int64_t>(mTimeLimitMs + *mSwipeStartMs - nowMs, 0, mTimeLimitMs);
}

Element PuzzleBoard::chainElement() const {
    return (mState == State::Swiping && !mChain.empty()) ? elementAt(mChain.last()) : kElementNone;
}

int PuzzleBoard::lastRunLength() const {
    if (mChain.empty()) return 0;
    const Element e = elementAt(mChain.last());
    int n = 0;
    // Counts back from the end: elements 0, 0, 0, 1, 1 give 2.
    for (int i = mChain.size() - 1; i >= 0 && elementAt(mChain[i]) == e; --i) {
        ++n;
    }
    return n;
}

bool PuzzleBoard::hasNeighbourOutsideChain(int cell, Element element) const {
    const int x = cellColumn(cell);
    const int y = cellRow(cell);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int n = cellIndex(x + dx, y + dy);
            if (n < 0 || n == cell || mChain.contains(n)) continue;
            if (elementAt(n) == element) return true;
        }
    }
    return false;
}

// Applies at most one edit to the chain per touch, and the order of the tests decides which. The
// returned step names the removed and added cells so that the caller can mirror the edit.
ChainStep PuzzleBoard::continueSwipe(int hit, std::int64_t nowMs) {
    using Kind = ChainStep::Kind;
    ChainStep step;
    if (mState != State::Swiping) return step;
    if (!isCell(hit)) hit = -1;
    if (mController != nullptr && !mController->onSwipeContinue(cellVec(hit))) {
        step.kind = Kind::Rejected;
        return step;
    }
    if (isSwipeTimedOut(nowMs)) {
        // The chain and the state stay as they are; the swipe still has to be ended, for example
        // by releaseSwipe.
        step.kind = Kind::TimedOut;
        return step;
    }
    if (hit < 0 || mCells[hit].empty()) {
        step.kind = Kind::Missed;
        return step;
    }
    step.kind = Kind::Ignored;
    const int size = mChain.size();
    if (!mForcedPath.empty()) {
        // The chain's length is the index of the next path entry. With path 7, 8, 9 and chain 7, 8
        // only cell 9 passes, so touching 7 does not step back.
        if (size >= static_cast<int>(mForcedPath.size()) || mForcedPath[size] != hit) return step;
    }
    auto select = [&](int cell) {
        mChain.push(cell);
        step.added[step.addedCount++] = cell;
    };
    if (size == 0) {
        select(hit);
        step.kind = Kind::Selected;
        return step;
    }
    // Has to come before the tests on the chain's content, which ignore a bead already in it.
    if (size >= 2 && hit == mChain.secondToLast()) {
        step.removed = mChain.pop();
        step.kind = Kind::BackTracked;
        return step;
    }
    const int last = mChain[size - 1];
    if (hit == last) return step;

    const Element eHit = elementAt(hit);
    const Element eLast = elementAt(last);
    const bool nextToLast = isNeighbour(hit, last);

    // One-bead fix: a lone first bead gives way to a bead it cannot chain with.
    if (size == 1 && (eHit != eLast || !nextToLast)) {
        // A bead of the same colour two cells away also lands here, since trySkippedBeadFix needs
        // two beads in the chain.
        step.removed = mChain.pop();
        select(hit);
        step.kind = Kind::OneBeadFix;
        return step;
    }
    // The fixes never take a bead that is already in the chain: it would be erased twice.
    const bool inChain = mChain.contains(hit);
    // With one bead this is -1, which isNeighbour would count as next to cell 0 (column -1, row
    // 0). The uses below therefore test the size first.
    const int second = size >= 2 ? mChain[size - 2] : -1;
    // Colour-change fix: the new run's first bead swapped for a same-coloured bead beside the run
    // before it, when nothing of that colour around it could be meant instead.
    if (size > 3 && !inChain && isNeighbour(hit, second) && eHit == eLast && elementAt(second) != eLast &&
        !hasNeighbourOutsideChain(hit, eLast)) {
        // Example: the chain holds elements 0, 0, 0, 1 and the finger reaches another 1 beside the
        // third bead; it replaces the first 1. The neighbour search ran before this pop, so the
        // bead being replaced did not count as an alternative.
        step.removed = mChain.pop();
        select(hit);
        step.kind = Kind::ColourChangeFix;
        return step;
    }
    if (nextToLast) {
        if (inChain) return step;
        // The element may change only after a run of 3, which trimmedLength relies on.
        if (eHit != eLast && lastRunLength() < 3) {
            // Miss-touch fix: the finger brushed a bead of a third colour on its way.
            if (size > 2 && isNeighbour(hit, second) && eLast != eHit && eLast != elementAt(second)) {
                // Example: with elements 0, 0, 0, 1 and a hit of 2, or of another 0, beside the
                // third bead, the lone 1 makes way for the hit.
                step.removed = mChain.pop();
                select(hit);
                step.kind = Kind::MissTouchFix;
            }
            return step;
        }
        select(hit);
        step.kind = Kind::Selected;
        return step;
    }
    // Touching an older chain bead does nothing; stepping back goes one bead at a time.
    return inChain ? step : trySkippedBeadFix(hit);
}

// A fast drag can jump over a cell: fill in a bead of the last bead's element lying between.
ChainStep PuzzleBoard::trySkippedBeadFix(int hit) {
    ChainStep step;
    step.kind = ChainStep::Kind::Ignored;
    const int last = mChain.last();
    if (mChain.size() < 2 || cellDistance(hit, last) != 2) return step;
    const Element eLast = elementAt(last);
    // Keeps the run rule without calling lastRunLength: if the hit has another element, the last
    // two beads must match, so that the middle one completes three. Elements 0, 0 become 0, 0, 0,
    // 1.
    if (elementAt(hit) != eLast && elementAt(mChain.secondToLast()) != eLast) return step;
    // The first match wins, so straight neighbours go before diagonal ones. From cell 14 to cell
    // 16, cell 15 is tried before 9 and 21.
    for (const auto& offset : kSkipOffsets) {
        const int middle = cellIndex(cellColumn(last) + offset[0], cellRow(last) + offset[1]);
        if (middle < 0 || mChain.contains(middle) || cellDistance(middle, hit) != 1) continue;
        if (elementAt(middle) != eLast) continue;
        mChain.push(middle);
        mChain.push(hit);
        step.added = {middle, hit};
        step.addedCount = 2;
        step.kind = ChainStep::Kind::SkippedBeadFix;
        return step;
    }
    return step;
}

// Keeps the chain up to its first run shorter than 3. The chain builder only lets the element change
// after a run of 3, so in practice this drops a short run at the end.
int PuzzleBoard::trimmedLength() const {
    const int n = mChain.size();
    int runStart = 0;
    for (int i = 1; i <= n; ++i) {
        // Testing i == n first closes the last run without reading past the chain. For elements 0,
        // 0, 0, 1, 1 the run starting at 3 has length 2, so 3 is returned.
        if (i == n || elementAt(mChain[i]) != elementAt(mChain[i - 1])) {
            if (i - runStart < 3) return runStart;
            runStart = i;
        }
    }
    return n;
}

SwipeRelease PuzzleBoard::releaseSwipe() {
    SwipeRelease r;
    if (mState != State::Swiping) return r;
    r.released = true;
    mSwipeStartMs.reset();
    r.chainLength = mChain.size();
    // Copied before any cell is emptied, and for the whole chain, so beads trimmed off later are
    // listed too.
    for (int i = 0; i < r.chainLength; ++i) {
        const DropState& d = mCells[mChain[i]];
        r.drops[i] = {mChain[i], d.element, d.heart};
    }
    bool cancelled = r.chainLength < 3;
    if (!cancelled && mController != nullptr) {
        // The controller sees the chain before trimming, and is not asked about chains shorter
        // than 3.
        std::vector<engine::Vec2> cells;
        cells.reserve(static_cast<std::size_t>(r.chainLength));
        for (int i = 0; i < r.chainLength; ++i) {
            cells.push_back(cellVec(mChain[i]));
        }
        cancelled = !mController->onSwipeFinished(cells);
    }
    const int kept = cancelled ? 0 : trimmedLength();
    if (kept == 0) {
        mChain.clear();
        // A cancelled swipe leaves the beads in place and ends in Idle, so another swipe needs
        // startPuzzle first.
        mState = State::Idle;
        return r;
    }
    r.cancelled = false;
    r.erasedLength = kept;
    // The trimmed chain is kept after the release because settleRows reads it; finishFillDrops
    // clears it.
    mChain.truncate(kept);
    for (int i = 0; i < kept; ++i) {
        // Compares the copies, as the cells are emptied in this same loop. Elements 0, 0, 0, 1, 1,
        // 1 give the runs (0, start 0, length 3) and (1, start 3, length 3).
        if (i == 0 || r.drops[i].element != r.drops[i - 1].element) {
            r.runs[r.runCount++] = {r.drops[i].element, i, 0};
        }
        ++r.runs[r.runCount - 1].length;
        mCells[mChain[i]] = DropState{};
    }
    mState = State::Erasing;
    return r;
}

// ----- after the release ------------------------------------------------------------------------

std::array<int, kBoardColumns> PuzzleBoard::settleRows() const {
    std::array<int, kBoardColumns> rows;
    // Columns without an erased bead keep 5, one above the top row. Erased cells 8, 14 and 15 give
    // 5, 5, 1, 2, 5, 5.
    rows.fill(kBoardRows);
    for (int i = 0; i < mChain.size(); ++i) {
        const int cell = mChain[i];
        rows[cellColumn(cell)] = std::min(rows[cellColumn(cell)], cellRow(cell));
    }
    return rows;
}

std::optional<FillResult> PuzzleBoard::fillDrops() {
    if (mState != State::Erasing) return std::nullopt;
    mState = State::Filling;
    mPendingFill = FillKind::Turn;
    return updateDropsOnBoard(kRefillRows);
}

bool PuzzleBoard::finishFillDrops() {
    // The fill kind keeps this call from ending a reshuffle, whose cells are still empty.
    if (mState != State::Filling || mPendingFill != FillKind::Turn) return false;
    mPendingFill = FillKind::None;
    mChain.clear();
    mState = State::Idle;
    return true;
}

std::optional<CellMask> PuzzleBoard::refillDrops() {
    if (mState != State::Idle && mState != State::Petrified) return std::nullopt;
    // Taken before the cells are cleared; the mask with kAllCells removes the two bits beyond cell
    // 29. The board then stays empty until completeRefillDrops.
    const CellMask leaving = ~voidCells() & kAllCells;
    for (DropState& d : mCells) {
        d = DropState{};
    }
    mChain.clear();
    mState = State::Filling;
    mPendingFill = FillKind::Reshuffle;
    return leaving;
}

FillResult PuzzleBoard::completeRefillDrops() {
    if (mState != State::Filling || mPendingFill != FillKind::Reshuffle) return {};
    FillResult result = updateDropsOnBoard(kRefillRows);
    mPendingFill = FillKind::None;
    mState = State::Idle;
    return result;
}

// ----- refill -----------------------------------------------------------------------------------

int PuzzleBoard::randInt(int a, int b) {
    return mRandom.randInt ? mRandom.randInt(a, b) : fallbackRandInt(a, b);
}

double PuzzleBoard::rand01() {
    return mRandom.rand01 ? mRandom.rand01() : fallbackRand01();
}

bool PuzzleBoard::rollHeart() {
    const float c = mHeartChance * mHeartMultiplier;
    // Also catches NaN, and uses up no draw when hearts are off. A chance of 1 or more always
    // succeeds, since draws stay below 1.
    if (!(c > 0)) return false;
    return static_cast<double>(c) >= rand01();
}

Element PuzzleBoard::newDropElement(int cell, Element chosen) {
    if (mController == nullptr) return chosen;
    // The controller is given the cell where the bead comes to rest, not the row it falls from.
    const Element e = mController->rewriteCreateDropElement(cellColumn(cell), cellRow(cell), chosen);
    if (isDropElement(e)) return e;
    // Once per board: a faulty controller would otherwise log every bead of every refill.
    if (!mReportedBadElement) {
        mReportedBadElement = true;
        engine::log(engine::LogLevel::Warning, "board: controller gave element " + std::to_string(e) +
                                                   " for a new bead; the board's choice is kept");
    }
    return chosen;
}

FillResult PuzzleBoard::updateDropsOnBoard(int fallRows) {
    FillResult result;

    // Gravity: each bead falls by the number of empty cells below it in its column.
    std::array<int, kBoardCells> target;
    target.fill(-1);
    ElementGrid grid;
    grid.fill(kElementNone);
    for (int x = 0; x < kBoardColumns; ++x) {
        int below = 0;
        for (int y = 0; y < kBoardRows; ++y) {
            const int cell = cellIndex(x, y);
            if (mCells[cell].empty()) {
                ++below;
                continue;
            }
            // Beads in rows 0, 2 and 4 of a column end in rows 0, 1 and 2, their order unchanged.
            target[cell] = cellIndex(x, y - below);
            grid[target[cell]] = mCells[cell].element;
        }
    }

    // Planned on the fallen grid, where the gaps have gathered at the top of each column. Empty
    // groups of fewer than 3 cells are not in the plan and stay empty.
    const RefillPlan plan = planExchangeDrops(grid);
    result.seedCells = plan.seedCells;
    result.seedElement = plan.seedElement;

    // Moves in ascending source order, then the new cells.
    std::array<DropState, kBoardCells> next{};
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (target[cell] < 0) continue;
        // Written to a second array because sources and targets overlap; the whole state moves, so
        // flags travel with the bead.
        next[target[cell]] = mCells[cell];
        // In this order a move never lands on a bead that has yet to move, so the list can be
        // applied one by one.
        if (target[cell] != cell) result.moves[result.moveCount++] = {cell, target[cell]};
    }
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if ((plan.cells & cellBit(cell)) == 0) continue;
        Element chosen;
        // Without a seed both entries are -1 and match no cell.
        if (cell == result.seedCells[0] || cell == result.seedCells[1]) {
            chosen = result.seedElement;
        } else {
            // Seeded cells skip this draw, which matters for fixed sequences: the element is drawn
            // first, then the heart. Out-of-range results wrap, so -3 and 7 both become 2.
            chosen = randInt(0, kDropElementCount - 1);
            // A faulty source must not give a bead without pictures.
            if (!isDropElement(chosen))
                chosen = ((chosen % kDropElementCount) + kDropElementCount) % kDropElementCount;
        }
        DropState d;
        d.element = newDropElement(cell, chosen);
        d.heart = rollHeart();
        next[cell] = d;
        // The start row lies fallRows above the resting row and is only reported; the bead is
        // already stored in its final cell.
        result.newDrops[result.newDropCount++] = {cell, cellRow(cell) + fallRows, d.element, d.heart};
    }
    mCells = next;
    return result;
}

}  // namespace Fenwaro::Scenes::Quest
