/*
 * Plays turns on a PuzzleBoard with scripted draws and checks the state, the grid and the returned
 * results. A turn goes from Idle through startPuzzle (Waiting), beginSwipe (Swiping), releaseSwipe
 * (Erasing, or back to Idle when cancelled) and fillDrops (Filling) to finishFillDrops, which
 * returns the board to Idle. A reshuffle uses its own pair of calls, refillDrops and
 * completeRefillDrops, and passes through the same Filling state. Fixture holds the board together
 * with the script that feeds it, and its swipe helper covers the steps up to the release.
 */
#include "engine/base/Log.h"
#include "game/scenes/quest/board/PuzzleBoard.h"
#include "game/scenes/quest/board/PuzzleController.h"

#include "tests/game/quest/board/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fenwaro::Scenes::Quest {
namespace {

using testing::C;
using testing::gridFromRows;
using testing::noGroupGrid;
using testing::ScriptedRandom;
using State = PuzzleBoard::State;
using Rows = std::array<std::string, kBoardRows>;

// A board with a scripted random source.
struct Fixture {
    // Declared before board because members are initialised in declaration order and board's
    // initialiser binds this pointer. The bound functions share ownership, so a test can still add
    // draws or read the counters here once the board exists.
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    PuzzleBoard board{ScriptedRandom::bind(random)};

    explicit Fixture(const ElementGrid& grid) { board.resetBoard(grid); }
    explicit Fixture(const Rows& rows) : Fixture(gridFromRows(rows)) {}
    Fixture() = default;

    // Starts a swipe and drags over the cells; returns the release.
    SwipeRelease swipe(const std::vector<std::pair<int, int>>& cells) {
        EXPECT_EQ(board.startPuzzle(), StartResult::Started);
        EXPECT_EQ(board.beginSwipe(C(cells[0].first, cells[0].second), 0), SwipeBegin::Began);
        for (std::size_t i = 1; i < cells.size(); ++i) {
            // The touch number doubles as the time in milliseconds, so even nine cells end at 8,
            // far below the 3000 ms limit. The step results are dropped, so a touch the board did
            // not accept shows up only in the release.
            board.continueSwipe(C(cells[i].first, cells[i].second), static_cast<std::int64_t>(i));
        }
        return board.releaseSwipe();
    }
};

std::vector<int> cellsOf(std::span<const ErasedDrop> drops) {
    std::vector<int> out;
    for (const ErasedDrop& d : drops) {
        out.push_back(d.cell);
    }
    return out;
}

// ----- release ----------------------------------------------------------------------------------

TEST(Release, ShortChainIsCancelledAndChangesNothing) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    const ElementGrid before = f.board.getElementListWithConsideredFallen();
    const SwipeRelease r = f.swipe({{0, 0}, {1, 0}});
    EXPECT_TRUE(r.released);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.chainLength, 2);
    EXPECT_EQ(cellsOf(r.chain()), (std::vector<int>{C(0, 0), C(1, 0)}));  // to deselect
    EXPECT_EQ(r.erasedLength, 0);
    EXPECT_EQ(r.runCount, 0);
    EXPECT_EQ(f.board.state(), State::Idle);
    EXPECT_TRUE(f.board.chain().empty());
    EXPECT_EQ(f.board.getElementListWithConsideredFallen(), before);
}

TEST(Release, TrailingShortRunIsTrimmed) {
    // Three fire beads, then two water beads. Only the last run is too short, so the chain of 5 is
    // cut back to 3 instead of being cancelled.
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRBBR"});
    const SwipeRelease r = f.swipe({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    ASSERT_FALSE(r.cancelled);
    EXPECT_EQ(r.chainLength, 5);
    EXPECT_EQ(r.erasedLength, 3);
    EXPECT_EQ(cellsOf(r.erased()), (std::vector<int>{C(0, 0), C(1, 0), C(2, 0)}));
    ASSERT_EQ(r.runCount, 1);
    EXPECT_EQ(r.runs[0].element, 0);
    EXPECT_EQ(r.runs[0].length, 3);
    // The trimmed water beads stay; the fire beads are gone from the grid.
    EXPECT_EQ(f.board.drop(C(3, 0)).element, 1);
    EXPECT_EQ(f.board.drop(C(4, 0)).element, 1);
    EXPECT_EQ(f.board.voidCells(), cellBit(C(0, 0)) | cellBit(C(1, 0)) | cellBit(C(2, 0)));
    EXPECT_EQ(f.board.state(), State::Erasing);
    EXPECT_EQ(f.board.chain().size(), 3);
    EXPECT_EQ(f.board.chainElement(), kElementNone);
}

TEST(Release, RunsComeInChainOrderWithTheirHearts) {
    // The path runs right along the bottom row and back left along row 1: fire at chain positions
    // 0-2, water at 3-5, earth at 6-8. The hearts on (1,0) and (4,1) are at positions 1 and 7, one
    // in the first run and one in the last.
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPGGG", "RRRBBB"});
    ASSERT_TRUE(f.board.setDropOption(1, 0, 0, true));
    ASSERT_TRUE(f.board.setDropOption(4, 1, 0, true));
    const SwipeRelease r = f.swipe({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {4, 1}, {3, 1}});
    ASSERT_FALSE(r.cancelled);
    EXPECT_EQ(r.erasedLength, 9);
    ASSERT_EQ(r.runCount, 3);
    const std::pair<Element, int> expected[] = {{0, 0}, {1, 3}, {2, 6}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r.runs[k].element, expected[k].first);
        EXPECT_EQ(r.runs[k].first, expected[k].second);
        EXPECT_EQ(r.runs[k].length, 3);
    }
    std::vector<int> hearts;
    for (const ErasedDrop& d : r.erased()) {
        if (d.heart) hearts.push_back(d.cell);
    }
    EXPECT_EQ(hearts, (std::vector<int>{C(1, 0), C(4, 1)}));
    // settleRows gives the lowest empty row of a column. Columns 0-2 lost row 0 and columns 3-5
    // lost rows 0 and 1, so the answer is 0 in all six.
    EXPECT_EQ(f.board.settleRows(), (std::array<int, kBoardColumns>{0, 0, 0, 0, 0, 0}));
}

TEST(Release, NothingHappensUnlessSwiping) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    EXPECT_FALSE(f.board.releaseSwipe().released);
    ASSERT_EQ(f.board.startPuzzle(), StartResult::Started);
    EXPECT_FALSE(f.board.releaseSwipe().released);
    EXPECT_EQ(f.board.state(), State::Waiting);
}

// ----- refill -----------------------------------------------------------------------------------

TEST(Fill, BeadsAboveAnErasedRunFallAndNewBeadsStartFiveRowsUp) {
    // A vertical fire run at (0,1)-(0,3); the earth row at the bottom keeps a group on the board.
    Fixture f({"YPRBGY", "RGYPRB", "RRBGYP", "RYPRBG", "RBGGGG"});
    const SwipeRelease r = f.swipe({{0, 3}, {0, 2}, {0, 1}});
    ASSERT_FALSE(r.cancelled);
    // Column 0 still has its bead at row 0, so its lowest gap is row 1. An untouched column
    // answers 5, one past the top row.
    EXPECT_EQ(f.board.settleRows(), (std::array<int, kBoardColumns>{1, 5, 5, 5, 5, 5}));

    f.random->ints = {1, 3, 4};
    const std::optional<FillResult> fill = f.board.fillDrops();
    ASSERT_TRUE(fill);
    EXPECT_EQ(f.board.state(), State::Filling);
    // The light bead at (0,4) is the only one above the gap and drops three rows to (0,1). That
    // leaves rows 2-4 for the new beads, which take the draws from the bottom up and start at row
    // + 5.
    ASSERT_EQ(fill->moveCount, 1);
    EXPECT_EQ(fill->moves[0].from, C(0, 4));
    EXPECT_EQ(fill->moves[0].to, C(0, 1));
    ASSERT_EQ(fill->newDropCount, 3);
    const int cells[] = {C(0, 2), C(0, 3), C(0, 4)};
    const int rows[] = {7, 8, 9};
    const Element elements[] = {1, 3, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fill->newDrops[i].cell, cells[i]);
        EXPECT_EQ(fill->newDrops[i].startRow, rows[i]);
        EXPECT_EQ(fill->newDrops[i].element, elements[i]);
    }
    EXPECT_EQ(fill->seedElement, kElementNone);
    EXPECT_EQ(f.board.drop(C(0, 1)).element, 3);  // the light bead that fell
    EXPECT_EQ(f.board.voidCells(), 0u);

    EXPECT_TRUE(f.board.finishFillDrops());
    EXPECT_EQ(f.board.state(), State::Idle);
    EXPECT_TRUE(f.board.chain().empty());
    EXPECT_FALSE(f.board.finishFillDrops());
}

TEST(Fill, MovesKeepTheBeadsOwnState) {
    Fixture f({"YPRBGY", "RGYPRB", "RRBGYP", "RYPRBG", "RBGGGG"});
    // The heart goes on the bead that will fall to (0,1). A fall that moved only the element would
    // lose it, and a source cell that kept its old state would show a second heart at (0,4).
    ASSERT_TRUE(f.board.setDropOption(0, 4, 0, true));
    f.swipe({{0, 3}, {0, 2}, {0, 1}});
    const std::optional<FillResult> fill = f.board.fillDrops();
    ASSERT_TRUE(fill);
    EXPECT_TRUE(f.board.drop(C(0, 1)).heart);
    EXPECT_FALSE(f.board.drop(C(0, 4)).heart);
}

TEST(Fill, SeedsFromTheBeadBelowWhenNoGroupIsLeft) {
    // An earth run along the top left; afterwards the board has no group, and (1,3) is fire.
    ElementGrid grid = noGroupGrid();
    // These three earth beads are the board's only group and make the start possible. By the
    // helper's formula (1,3) would be (1 + 6) mod 5 = 2, also earth, so it is overwritten with
    // fire to stay out of the run and give the seed another colour.
    grid[C(0, 4)] = grid[C(1, 4)] = grid[C(2, 4)] = 2;
    grid[C(1, 3)] = 0;
    Fixture f(grid);
    ASSERT_FALSE(f.swipe({{0, 4}, {1, 4}, {2, 4}}).cancelled);
    // The erased beads were in the top row, so nothing falls. (0,4) and (1,4) take fire from (1,3)
    // and form a group with it, which leaves the scripted 3 for (2,4).
    f.random->ints = {3};
    const std::optional<FillResult> fill = f.board.fillDrops();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->moveCount, 0);
    EXPECT_EQ(fill->seedCells, (std::array<int, 2>{C(0, 4), C(1, 4)}));
    ASSERT_EQ(fill->newDropCount, 3);
    EXPECT_EQ(fill->newDrops[0].element, 0);
    EXPECT_EQ(fill->newDrops[1].element, 0);
    EXPECT_EQ(fill->newDrops[2].element, 3);
    EXPECT_EQ(f.random->intDraws, 1);  // only the unseeded bead is drawn
}

TEST(Fill, OnlyWhileErasing) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    EXPECT_FALSE(f.board.fillDrops());
    EXPECT_EQ(f.board.state(), State::Idle);
}

TEST(Fill, FirstFillDropsThirtyBeadsFromFifteenRowsAbove) {
    Fixture f;
    // With this pattern equal elements line up on diagonals: cells 2, 7 and 12, at (2,0), (1,1)
    // and (0,2), are earth. The board therefore has groups already, and each bead can be compared
    // directly with its draw.
    for (int i = 0; i < kBoardCells; ++i) {
        f.random->ints.push_back(i % kDropElementCount);
    }
    ASSERT_EQ(f.board.state(), State::SetUp);
    const FillResult fill = f.board.setUp();
    EXPECT_EQ(f.board.state(), State::Idle);
    ASSERT_EQ(fill.newDropCount, kBoardCells);
    for (int i = 0; i < kBoardCells; ++i) {
        EXPECT_EQ(fill.newDrops[i].cell, i);
        EXPECT_EQ(fill.newDrops[i].startRow, cellRow(i) + 15);
        EXPECT_EQ(fill.newDrops[i].element, i % kDropElementCount);
    }
    EXPECT_EQ(f.board.setUp().newDropCount, 0);  // once only
}

TEST(Reshuffle, AllBeadsLeaveAndThirtyRandomOnesComeIn) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    // The reshuffle has two halves so that the old beads can leave before new ones exist:
    // refillDrops empties the grid and returns the leaving cells, and completeRefillDrops draws
    // the new beads.
    const std::optional<CellMask> leaving = f.board.refillDrops();
    ASSERT_TRUE(leaving);
    EXPECT_EQ(*leaving, kAllCells);
    EXPECT_EQ(f.board.state(), State::Filling);
    EXPECT_EQ(f.board.voidCells(), kAllCells);
    EXPECT_FALSE(f.board.finishFillDrops());  // not a turn's fill

    const FillResult fill = f.board.completeRefillDrops();
    EXPECT_EQ(f.board.state(), State::Idle);
    EXPECT_EQ(fill.moveCount, 0);
    EXPECT_EQ(fill.newDropCount, kBoardCells);
    EXPECT_EQ(fill.newDrops[29].startRow, 4 + 5);
    EXPECT_EQ(fill.seedElement, kElementNone);
    // One draw per cell and no seed. The script is empty, so the beads all take the low end of the
    // range and form a group by themselves.
    EXPECT_EQ(f.random->intDraws, kBoardCells);
    EXPECT_EQ(f.board.completeRefillDrops().newDropCount, 0);
}

TEST(Reshuffle, ReplacesAPetrifiedBoard) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    ASSERT_TRUE(f.board.petrifyAll());
    EXPECT_TRUE(f.board.drop(C(3, 3)).petrified);
    ASSERT_TRUE(f.board.refillDrops());
    f.board.completeRefillDrops();
    for (int i = 0; i < kBoardCells; ++i) {
        EXPECT_FALSE(f.board.drop(i).petrified);
    }
}

struct HeartCase {
    float multiplier;
    double draw;
    bool heart;
    int draws;  // over the 30 beads of a first fill
};

TEST(HeartRoll, HeartWhenTheChanceReachesTheDraw) {
    // The chance is 0.09 times the multiplier, and a draw equal to it still wins: 2.0 gives 0.18,
    // so 0.18 is a heart and 0.1801 is not. With a multiplier of 0 or less no fraction is drawn at
    // all; otherwise a draw of 0.0 would reach a chance of 0 and give a heart.
    const HeartCase cases[] = {
        {1.0f, 0.0, true, 30},  {1.0f, 0.09, true, 30},    {1.0f, 0.0900001, false, 30},
        {2.0f, 0.18, true, 30}, {2.0f, 0.1801, false, 30}, {0.0f, 0.0, false, 0},
        {-1.0f, 0.0, false, 0},
    };
    for (const HeartCase& c : cases) {
        Fixture f;
        f.board.setHeartMultiplier(c.multiplier);
        f.random->fractions = {c.draw};
        const FillResult fill = f.board.setUp();
        EXPECT_EQ(fill.newDrops[0].heart, c.heart) << c.multiplier << " " << c.draw;
        EXPECT_EQ(f.board.drop(0).heart, c.heart);
        EXPECT_FALSE(fill.newDrops[1].heart);
        EXPECT_EQ(f.random->fractionDraws, c.draws);
    }
}

class FixedElementController : public PuzzleController {
public:
    explicit FixedElementController(Element e) : mElement(e) {}
    std::vector<std::array<int, 3>> asked;  // x, y, element offered
    Element rewriteCreateDropElement(int x, int y, Element element) override {
        asked.push_back({x, y, element});
        return mElement;
    }

private:
    Element mElement;
};

TEST(Controller, ChoosesNewBeadsAndAnInvalidChoiceKeepsTheBoards) {
    std::vector<std::string> warnings;
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    // Pairs of controller answer and expected bead. Elements run from 0 to 4, so 2 is used, while
    // -1, 5, 6 and 7 give way to the drawn 3.
    const std::pair<Element, Element> cases[] = {{2, 2}, {-1, 3}, {5, 3}, {6, 3}, {7, 3}};
    for (const auto& [answer, expected] : cases) {
        // A fresh board per answer, so the one warning per board adds up: four invalid answers on
        // four boards give four warnings, the last about 7.
        Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
        FixedElementController controller(answer);
        f.board.setController(&controller);
        ASSERT_TRUE(f.board.refillDrops());
        f.random->ints.assign(kBoardCells, 3);
        const FillResult fill = f.board.completeRefillDrops();
        for (int i = 0; i < kBoardCells; ++i) {
            EXPECT_EQ(fill.newDrops[i].element, expected) << answer;
            EXPECT_EQ(f.board.drop(i).element, expected);
        }
        ASSERT_EQ(controller.asked.size(), 30u);
        EXPECT_EQ(controller.asked[7], (std::array<int, 3>{1, 1, 3}));
    }
    engine::setLogSink(nullptr);
    // Reported once per board, not once per bead.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[3].find("element 7"), std::string::npos) << warnings[3];
}

TEST(Controller, RewritesSeededBeadsToo) {
    ElementGrid grid = noGroupGrid();
    grid[C(0, 4)] = grid[C(1, 4)] = grid[C(2, 4)] = 2;
    grid[C(1, 3)] = 0;
    Fixture f(grid);
    ASSERT_FALSE(f.swipe({{0, 4}, {1, 4}, {2, 4}}).cancelled);
    // The controller is asked after the seed is chosen and its answer wins: (0,4) is offered fire
    // and becomes darkness. A rewrite can therefore undo the group the seed was making.
    FixedElementController controller(4);
    f.board.setController(&controller);
    const std::optional<FillResult> fill = f.board.fillDrops();
    ASSERT_TRUE(fill);
    ASSERT_EQ(controller.asked.size(), 3u);
    EXPECT_EQ(controller.asked[0], (std::array<int, 3>{0, 4, 0}));  // offered the seed
    EXPECT_EQ(fill->newDrops[0].element, 4);
}

TEST(Random, OutOfRangeDrawsStillGiveBeads) {
    Fixture f;
    // ScriptedRandom hands these out without regard to the range asked for. The board wraps them
    // into 0-4 modulo 5, negatives included: 7 gives 2, -1 gives 4 and 12 gives 2.
    f.random->ints = {7, -1, 12};
    const FillResult fill = f.board.setUp();
    EXPECT_EQ(fill.newDrops[0].element, 2);
    EXPECT_EQ(fill.newDrops[1].element, 4);
    EXPECT_EQ(fill.newDrops[2].element, 2);
}

// ----- board states -----------------------------------------------------------------------------

TEST(BoardState, StartNeedsAGroupAndAnIdleOrStoppedBoard) {
    Fixture clogged(noGroupGrid());
    EXPECT_EQ(clogged.board.startPuzzle(), StartResult::Clogging);
    EXPECT_EQ(clogged.board.state(), State::Idle);

    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    Fixture fresh;
    EXPECT_EQ(fresh.board.startPuzzle(), StartResult::Refused);
    EXPECT_EQ(fresh.board.beginSwipe(C(0, 0), 0), SwipeBegin::Ignored);
    EXPECT_EQ(f.board.beginSwipe(C(0, 0), 0), SwipeBegin::Ignored);  // idle, not waiting
    ASSERT_EQ(f.board.startPuzzle(), StartResult::Started);
    EXPECT_EQ(f.board.startPuzzle(), StartResult::Refused);
    EXPECT_EQ(f.board.continueSwipe(C(0, 0), 0).kind, ChainStep::Kind::NotSwiping);
}

TEST(BoardState, WaitingRefusesPetrifyAndReshuffle) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    ASSERT_EQ(f.board.startPuzzle(), StartResult::Started);
    EXPECT_FALSE(f.board.petrifyAll());
    EXPECT_FALSE(f.board.refillDrops());
    EXPECT_EQ(f.board.state(), State::Waiting);
    EXPECT_TRUE(f.board.stopPuzzle());
    EXPECT_EQ(f.board.state(), State::Stopped);
    EXPECT_FALSE(f.board.refillDrops());  // a stopped board is not reshuffled
    EXPECT_EQ(f.board.startPuzzle(), StartResult::Started);
}

TEST(BoardState, SwipingRefusesElementChangesAndStopDropsTheSwipe) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    ASSERT_EQ(f.board.startPuzzle(), StartResult::Started);
    ASSERT_EQ(f.board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);
    f.board.continueSwipe(C(1, 0), 1);
    const ElementGrid before = f.board.getElementListWithConsideredFallen();
    // Two overloads: by element, fire to water on the whole board, and by position, (0,0) to
    // water. Both would hit beads of the running chain, so the grid is compared afterwards.
    EXPECT_FALSE(f.board.changeDropElement(0, 1));
    EXPECT_FALSE(f.board.changeDropElement(0, 0, 1));
    EXPECT_EQ(f.board.getElementListWithConsideredFallen(), before);
    EXPECT_FALSE(f.board.refillDrops());

    EXPECT_TRUE(f.board.stopPuzzle());
    EXPECT_EQ(f.board.state(), State::Stopped);
    EXPECT_TRUE(f.board.chain().empty());
    EXPECT_FALSE(f.board.isSwipeRunning());
    EXPECT_FALSE(f.board.releaseSwipe().released);
}

TEST(BoardState, ErasingAndFillingRefuseStopPetrifyAndReshuffle) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    ASSERT_FALSE(f.swipe({{0, 0}, {1, 0}, {2, 0}}).cancelled);
    // The same refusals are checked in two states: the first pass sees Erasing and ends with
    // fillDrops, which moves the board to Filling for the second.
    for (int phase = 0; phase < 2; ++phase) {
        const State state = f.board.state();
        EXPECT_EQ(state, phase == 0 ? State::Erasing : State::Filling);
        EXPECT_FALSE(f.board.stopPuzzle());
        EXPECT_FALSE(f.board.petrifyAll());
        EXPECT_FALSE(f.board.refillDrops());
        EXPECT_EQ(f.board.startPuzzle(), StartResult::Refused);
        EXPECT_EQ(f.board.state(), state);
        if (phase == 0) {
            ASSERT_TRUE(f.board.fillDrops());
        }
    }
    EXPECT_FALSE(f.board.fillDrops());
}

TEST(BoardState, PetrifiedBoardStaysAsItIs) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    ASSERT_TRUE(f.board.petrifyAll());
    // A petrified board counts as idle, and stopPuzzle reports success, yet the state stays
    // Petrified. Success from stopPuzzle therefore does not imply Stopped.
    EXPECT_TRUE(f.board.isIdle());
    EXPECT_TRUE(f.board.stopPuzzle());
    EXPECT_EQ(f.board.state(), State::Petrified);
    EXPECT_EQ(f.board.startPuzzle(), StartResult::Refused);
    EXPECT_FALSE(f.board.petrifyAll());
}

TEST(ElementChange, ChangesEveryBeadOfAnElementOrOneCell) {
    Fixture f({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    // Four fire beads in the bottom row and one in each of the other four. With six darkness beads
    // already there, the change gives 6 + 8 = 14.
    EXPECT_EQ(f.board.countElemtDrop(0), 8);
    const std::optional<CellMask> changed = f.board.changeDropElement(0, 4);
    ASSERT_TRUE(changed);
    EXPECT_EQ(std::popcount(*changed), 8);
    EXPECT_EQ(f.board.countElemtDrop(0), 0);
    EXPECT_EQ(f.board.countElemtDrop(4), 14);
    // An invalid target gives a mask with no cells, not the empty optional that a refusal during a
    // swipe gives.
    EXPECT_EQ(f.board.changeDropElement(4, 6), CellMask{0});  // no bead can be element 6

    EXPECT_TRUE(f.board.changeDropElement(5, 4, 1));
    EXPECT_EQ(f.board.drop(C(5, 4)).element, 1);
    EXPECT_FALSE(f.board.changeDropElement(6, 0, 1));
    EXPECT_FALSE(f.board.changeDropElement(0, 0, 5));
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
