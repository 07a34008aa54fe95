/*
 * Feeds touches with explicit times to a waiting PuzzleBoard and checks the resulting chain and
 * the kind of step that comes back. beginSwipe sets the first bead and the start time,
 * continueSwipe adds, replaces, removes or ignores beads, and releaseSwipe ends the swipe. The
 * parameter table covers the selection rules and the corrections for imprecise touches. The
 * separate tests take up what a step reports, the time limit, a forced path and a controller that
 * can refuse touches or the finished chain. No test here goes on to a fill, so the boards get no
 * scripted random source.
 */
#include "game/scenes/quest/board/PuzzleBoard.h"
#include "game/scenes/quest/board/PuzzleController.h"

#include "tests/game/quest/board/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Fenwaro::Scenes::Quest {
namespace {

using testing::C;
using testing::gridFromRows;
using Kind = ChainStep::Kind;
using Rows = std::array<std::string, kBoardRows>;

// Copies the chain's cells into a vector so that they compare with, and print beside, an expected
// list written with C().
std::vector<int> chainOf(const PuzzleBoard& board) {
    return {board.chain().cells().begin(), board.chain().cells().end()};
}

// A board that is waiting for the first touch.
PuzzleBoard waitingBoard(const Rows& rows) {
    PuzzleBoard board;
    board.resetBoard(gridFromRows(rows));
    // A start needs a group, so each picture must hold one even when the touches avoid it; where
    // the swiped beads make none, a YYY top row supplies it. EXPECT is used because gtest's fatal
    // ASSERT macros return without a value and do not compile in a function that returns one.
    EXPECT_EQ(board.startPuzzle(), StartResult::Started);
    return board;
}

// One swipe and its outcome. A case needs at least two touches, because lastStep is compared with
// the result of the last continueSwipe, and the first touch goes through beginSwipe.
struct ChainCase {
    // Becomes the end of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    Rows rows;
    std::vector<std::pair<int, int>> touches;  // first touch, then moves
    // Expected cells in chain order, including a bead that a fix put in. Touches (0,0), (1,0) and
    // (3,0) on a bottom row "RRRRPR" give four cells, with the skipped (2,0) third.
    std::vector<int> chain;
    // Kind of the last move alone. In miss_touch_fix the touch on (3,0) is an ordinary addition
    // and only the one on (3,1) is the fix: the earth bead there lies beside both water at (3,0)
    // and fire at (2,0), so it takes the water bead's place.
    Kind lastStep;
};

// gtest finds this overload through the argument's namespace and prints the case by name when it
// fails, instead of dumping the bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

// Some cases come in pairs whose pictures differ by a single bead, so one changed letter can make
// a case test another rule. The first two colour-change cases both go from fire to water at (3,0)
// and then touch water at (2,1). With fire at (3,1) the new bead replaces (3,0) and the chain
// stays at 4; with water at (3,1) it is added as a fifth bead.
class ChainBuilder : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainBuilder, BuildsTheChainFromTouches) {
    const ChainCase& c = GetParam();
    PuzzleBoard board = waitingBoard(c.rows);
    ASSERT_EQ(board.beginSwipe(C(c.touches[0].first, c.touches[0].second), 0), SwipeBegin::Began);
    ChainStep step;
    for (std::size_t i = 1; i < c.touches.size(); ++i) {
        // At 100 ms per move the longest case, with seven moves, ends at 700. That is well inside
        // the 3000 ms limit, so no case can time out.
        step = board.continueSwipe(C(c.touches[i].first, c.touches[i].second), 100 * static_cast<int>(i));
    }
    EXPECT_EQ(chainOf(board), c.chain);
    EXPECT_EQ(step.kind, c.lastStep);
    // None of these steps ends the swipe, ignored moves included; that is left to releaseSwipe or
    // stopPuzzle.
    EXPECT_EQ(board.state(), PuzzleBoard::State::Swiping);
}

// Rows are listed top (y = 4) first; touches are (column, row).
INSTANTIATE_TEST_SUITE_P(
    Table, ChainBuilder,
    ::testing::Values(ChainCase{"three_in_a_row",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"},
                                {{0, 0}, {1, 0}, {2, 0}},
                                {C(0, 0), C(1, 0), C(2, 0)},
                                Kind::Selected},
                      ChainCase{"diagonals_are_neighbours",
                                {"YPRBGY", "BGYPRB", "PRRGYP", "GRPRBG", "RBGYPR"},
                                {{0, 0}, {1, 1}, {2, 2}},
                                {C(0, 0), C(1, 1), C(2, 2)},
                                Kind::Selected},
                      ChainCase{"back_onto_second_to_last_drops_the_last",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {1, 0}},
                                {C(0, 0), C(1, 0)},
                                Kind::BackTracked},
                      ChainCase{"last_bead_again_does_nothing",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"},
                                {{0, 0}, {1, 0}, {1, 0}},
                                {C(0, 0), C(1, 0)},
                                Kind::Ignored},
                      ChainCase{"earlier_chain_bead_does_nothing",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GRPRBG", "RRGYPR"},
                                {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
                                {C(0, 0), C(1, 0), C(1, 1)},
                                Kind::Ignored},
                      ChainCase{"new_colour_only_after_three",
                                {"YYYBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRBYPR"},
                                {{0, 0}, {1, 0}, {2, 0}},  // the top row is there so the board can start
                                {C(0, 0), C(1, 0)},
                                Kind::Ignored},
                      ChainCase{"new_colour_after_three",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRBPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0)},
                                Kind::Selected},
                      // One-bead fix: a lone bead gives way to another colour or to a bead that is not beside
                      // it, before the skipped-bead fix could fill the gap.
                      ChainCase{"one_bead_fix_other_colour",
                                {"YYYBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RBGYPR"},
                                {{0, 0}, {1, 0}},
                                {C(1, 0)},
                                Kind::OneBeadFix},
                      ChainCase{"one_bead_fix_same_colour_two_away",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"},
                                {{0, 0}, {2, 0}},
                                {C(2, 0)},
                                Kind::OneBeadFix},
                      // Colour-change fix: more than 3 beads, the touched bead beside the second-to-last, of
                      // the last bead's colour, with none of that colour around it outside the chain.
                      ChainCase{"colour_change_fix",
                                {"YPRBGY", "BGYPRB", "PRGGYP", "GYBRRG", "RRRBPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}},
                                {C(0, 0), C(1, 0), C(2, 0), C(2, 1)},
                                Kind::ColourChangeFix},
                      ChainCase{"colour_change_fix_not_with_same_colour_nearby",
                                {"YPRBGY", "BGYPRB", "PRGGYP", "GYBBRG", "RRRBPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0), C(2, 1)},
                                Kind::Selected},
                      // Miss-touch fix: a third colour beside both the last and the second-to-last bead
                      // replaces the last one while its run is short.
                      ChainCase{"miss_touch_fix",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPGBG", "RRRBPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 1)},
                                Kind::MissTouchFix},
                      ChainCase{"miss_touch_fix_needs_second_to_last_beside",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRGG", "RRRBPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0)},
                                Kind::Ignored},
                      ChainCase{"miss_touch_fix_not_within_a_run",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRGG", "RRRBBR"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0), C(4, 0)},
                                Kind::Ignored},
                      // Skipped-bead fix: two cells from the last bead, a bead of the last colour in between.
                      ChainCase{"skipped_bead_fix",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRRPR"},
                                {{0, 0}, {1, 0}, {3, 0}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_into_other_colour",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRBPR"},
                                {{0, 0}, {1, 0}, {3, 0}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_same_colour_after_colour_change",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRYG", "RRRBBB"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0), C(4, 0), C(5, 0)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_needs_last_colour_touched_or_before",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GYPRYG", "RRRBBG"},
                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}},
                                {C(0, 0), C(1, 0), C(2, 0), C(3, 0)},
                                Kind::Ignored},
                      // Neighbours of the last bead are tried (0,1) before (-1,1) before (1,1).
                      ChainCase{"skipped_bead_fix_order_straight_first",
                                {"YPRBGY", "BRRRRB", "PRRGYP", "GYRRBG", "RBRYPR"},
                                {{2, 0}, {2, 1}, {2, 2}, {2, 4}},
                                {C(2, 0), C(2, 1), C(2, 2), C(2, 3), C(2, 4)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_order_left_before_right",
                                {"YPRBGY", "BRYRRB", "PRRGYP", "GYRRBG", "RBRYPR"},
                                {{2, 0}, {2, 1}, {2, 2}, {2, 4}},
                                {C(2, 0), C(2, 1), C(2, 2), C(1, 3), C(2, 4)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_order_right_last",
                                {"YPRBGY", "BGYRRB", "PRRGYP", "GYRRBG", "RBRYPR"},
                                {{2, 0}, {2, 1}, {2, 2}, {2, 4}},
                                {C(2, 0), C(2, 1), C(2, 2), C(3, 3), C(2, 4)},
                                Kind::SkippedBeadFix},
                      // The same for two cells to the right, to the left and below: straight on, then the
                      // lower (or left) diagonal, then the other.
                      ChainCase{"skipped_bead_fix_order_right",
                                {"YPRBGY", "BGYRRB", "PRRRRP", "GYRRBG", "RBRYPR"},
                                {{2, 0}, {2, 1}, {2, 2}, {4, 2}},
                                {C(2, 0), C(2, 1), C(2, 2), C(3, 2), C(4, 2)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_order_right_lower_diagonal",
                                {"YPRBGY", "BGYRRB", "PRRGRP", "GYRRBG", "RBRYPR"},
                                {{2, 0}, {2, 1}, {2, 2}, {4, 2}},
                                {C(2, 0), C(2, 1), C(2, 2), C(3, 1), C(4, 2)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_order_left",
                                {"YPRBGY", "BRYPRB", "RRRGYP", "GRRRBG", "RBRYPR"},
                                {{2, 0}, {2, 1}, {2, 2}, {0, 2}},
                                {C(2, 0), C(2, 1), C(2, 2), C(1, 2), C(0, 2)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_order_left_lower_diagonal",
                                {"YPRBGY", "BRYPRB", "RGRGYP", "GRRRBG", "RBRYPR"},
                                {{2, 0}, {2, 1}, {2, 2}, {0, 2}},
                                {C(2, 0), C(2, 1), C(2, 2), C(1, 1), C(0, 2)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_order_down",
                                {"YPRBGY", "BGRPRB", "PRRGYP", "GRRRBG", "RBRYPR"},
                                {{2, 4}, {2, 3}, {2, 2}, {2, 0}},
                                {C(2, 4), C(2, 3), C(2, 2), C(2, 1), C(2, 0)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_order_down_left_diagonal",
                                {"YPRBGY", "BGRPRB", "PRRGYP", "GRPRBG", "RBRYPR"},
                                {{2, 4}, {2, 3}, {2, 2}, {2, 0}},
                                {C(2, 4), C(2, 3), C(2, 2), C(1, 1), C(2, 0)},
                                Kind::SkippedBeadFix},
                      ChainCase{"skipped_bead_fix_not_through_the_chain",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GRPRBG", "RRRYPR"},
                                {{2, 0}, {1, 0}, {1, 1}, {3, 1}},
                                {C(2, 0), C(1, 0), C(1, 1)},
                                Kind::Ignored},
                      // No fix may add a bead that is already in the chain (it would be erased twice).
                      ChainCase{"skipped_bead_fix_not_onto_the_chain",
                                {"YPRBGY", "BGYPRB", "PRBGYP", "GRPRBG", "RRRYPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {0, 0}},
                                {C(0, 0), C(1, 0), C(2, 0)},
                                Kind::Ignored},
                      ChainCase{"colour_change_fix_not_onto_the_chain",
                                {"YPRBGY", "BGYPRB", "BRBGYP", "RRRRBG", "BBBYPR"},
                                {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 0}},
                                {C(0, 0), C(1, 0), C(2, 0), C(2, 1), C(1, 1), C(0, 1), C(0, 2)},
                                Kind::Ignored}),
    [](const ::testing::TestParamInfo<ChainCase>& p) { return std::string(p.param.name); });

TEST(ChainBuilder, StepsSayWhatToAnimate) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GYPGBG", "RRRBPR"});
    ASSERT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);
    ChainStep step = board.continueSwipe(C(1, 0), 1);
    EXPECT_EQ(step.added[0], C(1, 0));
    EXPECT_EQ(step.addedCount, 1);
    EXPECT_TRUE(step.playsChainSound());

    step = board.continueSwipe(C(0, 0), 2);
    EXPECT_EQ(step.kind, Kind::BackTracked);
    EXPECT_EQ(step.removed, C(1, 0));
    EXPECT_FALSE(step.playsChainSound());

    // Touching (1,0) again is a plain addition, since back-tracking took it off the chain. The
    // chain then grows to three fire beads and one water bead, the short last run that the fix
    // needs.
    board.continueSwipe(C(1, 0), 3);
    board.continueSwipe(C(2, 0), 4);
    board.continueSwipe(C(3, 0), 5);
    step = board.continueSwipe(C(3, 1), 6);  // miss-touch fix
    // This step takes one bead off and adds another, so a view has to handle removed and added
    // together. The water bead at (3,0) gives way to earth, and the chain's current element
    // becomes 2 with it.
    EXPECT_EQ(step.removed, C(3, 0));
    EXPECT_EQ(step.added[0], C(3, 1));
    EXPECT_TRUE(step.playsChainSound());
    EXPECT_EQ(board.chainElement(), 2);

    EXPECT_EQ(board.continueSwipe(-1, 7).kind, Kind::Missed);
    EXPECT_FALSE(board.continueSwipe(-1, 7).beadHit());
}

TEST(ChainBuilder, OneBeadFixPlaysNoSound) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    ASSERT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);
    // (0,1) is earth, so it takes the place of the lone fire bead at (0,0). The miss-touch fix
    // also swaps one bead for another but does play the sound, so a view has to ask
    // playsChainSound and cannot infer it from a removed bead.
    const ChainStep step = board.continueSwipe(C(0, 1), 1);
    EXPECT_EQ(step.kind, Kind::OneBeadFix);
    EXPECT_EQ(step.removed, C(0, 0));
    EXPECT_FALSE(step.playsChainSound());
    EXPECT_TRUE(step.beadHit());
}

TEST(SwipeTime, LimitCountsFromTheFirstTouch) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    // Waiting has no limit, and a first touch at time 0 is a real start.
    EXPECT_EQ(board.swipeRemainingMs(50'000), 0);
    ASSERT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);
    EXPECT_EQ(board.swipeRemainingMs(0), 3000);
    EXPECT_EQ(board.swipeRemainingMs(1900), 1100);
    // The limit is exclusive: a move at 2999 is still taken, one at 3000 is not.
    EXPECT_FALSE(board.isSwipeTimedOut(2999));
    EXPECT_EQ(board.continueSwipe(C(1, 0), 2999).kind, Kind::Selected);

    EXPECT_TRUE(board.isSwipeTimedOut(3000));
    // Clamped at zero rather than 3000 - 3500 = -500. Zero is also the answer while the board
    // waits, so it does not prove a timeout; isSwipeTimedOut tells the two apart.
    EXPECT_EQ(board.swipeRemainingMs(3500), 0);
    // A timed-out move leaves the chain at two beads and does not end the swipe, so the caller
    // still has to release it.
    EXPECT_EQ(board.continueSwipe(C(2, 0), 3000).kind, Kind::TimedOut);
    EXPECT_EQ(board.chain().size(), 2);

    const SwipeRelease r = board.releaseSwipe();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.chainLength, 2);
    EXPECT_FALSE(board.isSwipeRunning());
    // With the swipe over, this is false even at 10000, long past the old limit, because the start
    // time no longer counts.
    EXPECT_FALSE(board.isSwipeTimedOut(10'000));
}

TEST(SwipeTime, LateFirstTouchStartsAFullSwipe) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRYPR"});
    // The clock starts with this touch and not with startPuzzle, so the limit falls at 1000000 +
    // 3000 and a long wait costs nothing.
    ASSERT_EQ(board.beginSwipe(C(0, 0), 1'000'000), SwipeBegin::Began);
    EXPECT_FALSE(board.isSwipeTimedOut(1'002'999));
    EXPECT_TRUE(board.isSwipeTimedOut(1'003'000));
}

TEST(ForcedPath, SwipesFollowThePathCellByCell) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GRPRBG", "RRRYPR"});
    // Entries are {column, row}, in the order in which the cells have to be touched.
    const std::array<std::array<int, 2>, 3> path{{{0, 0}, {1, 0}, {2, 0}}};
    ASSERT_TRUE(board.setSwipeDropsRestriction(path));

    // A bead other than the path's first gives NudgeOnly, while a touch on no cell is Ignored.
    // Neither starts the swipe, so the board goes on waiting for (0,0).
    EXPECT_EQ(board.beginSwipe(C(1, 0), 0), SwipeBegin::NudgeOnly);
    EXPECT_EQ(board.beginSwipe(-1, 0), SwipeBegin::Ignored);
    EXPECT_EQ(board.state(), PuzzleBoard::State::Waiting);
    ASSERT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);

    // Without the path this would be added, since (1,1) is a diagonal neighbour of (0,0) with the
    // same colour. An ignored touch does not use up a path cell, so (1,0) is still the one
    // expected next.
    EXPECT_EQ(board.continueSwipe(C(1, 1), 1).kind, Kind::Ignored);  // a fire bead, but off the path
    EXPECT_EQ(board.continueSwipe(C(1, 0), 2).kind, Kind::Selected);
    EXPECT_EQ(board.continueSwipe(C(0, 0), 3).kind, Kind::Ignored);  // no back-tracking off the path
    EXPECT_EQ(board.continueSwipe(C(2, 0), 4).kind, Kind::Selected);
    // Once the last path cell is taken there is no next one to match, so even a fire bead beside
    // (2,0) is not added.
    EXPECT_EQ(board.continueSwipe(C(1, 1), 5).kind, Kind::Ignored);  // the path is done
    EXPECT_EQ(chainOf(board), (std::vector<int>{C(0, 0), C(1, 0), C(2, 0)}));
}

TEST(ForcedPath, OffBoardCellIsRefusedAndEmptyListLiftsIt) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GRPRBG", "RRRYPR"});
    const std::array<std::array<int, 2>, 2> path{{{0, 0}, {1, 0}}};
    ASSERT_TRUE(board.setSwipeDropsRestriction(path));
    // (2,0) is on the board, but (6,0) is one column past the right edge. The list is refused as a
    // whole and the earlier path stays in force, read back as cell numbers.
    const std::array<std::array<int, 2>, 2> bad{{{2, 0}, {6, 0}}};
    EXPECT_FALSE(board.setSwipeDropsRestriction(bad));
    EXPECT_EQ(std::vector<int>(board.swipeDropsRestriction().begin(), board.swipeDropsRestriction().end()),
              (std::vector<int>{C(0, 0), C(1, 0)}));

    // An empty list is accepted and removes the path, so (2,0), which was not on it, can begin a
    // swipe.
    EXPECT_TRUE(board.setSwipeDropsRestriction({}));
    EXPECT_EQ(board.beginSwipe(C(2, 0), 0), SwipeBegin::Began);
}

// Records what the board asks and answers as told.
class ScriptedController : public PuzzleController {
public:
    // The answers start out as yes, so a test switches off only the one it is about.
    bool allowStart = true;
    bool allowContinue = true;
    bool allowFinish = true;
    // Cells arrive as (column, row) vectors, not as cell numbers; a touch on no cell comes as (-1,
    // -1).
    std::vector<engine::Vec2> startCells;
    std::vector<engine::Vec2> continueCells;
    std::vector<std::vector<engine::Vec2>> finishedChains;

    // Records before answering, so refused touches are listed too, which the veto test relies on.
    bool onSwipeStart(const engine::Vec2& cell) override {
        startCells.push_back(cell);
        return allowStart;
    }
    bool onSwipeContinue(const engine::Vec2& cell) override {
        continueCells.push_back(cell);
        return allowContinue;
    }
    bool onSwipeFinished(const std::vector<engine::Vec2>& cells) override {
        finishedChains.push_back(cells);
        return allowFinish;
    }
};

TEST(Controller, VetoesTouchesWithTheCellsItIsShown) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRBBR"});
    ScriptedController controller;
    board.setController(&controller);

    controller.allowStart = false;
    // To the caller a vetoed start looks like any other Ignored touch, and the board stays
    // waiting, so a later touch can still begin. The hook is asked even about a touch on no cell.
    EXPECT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Ignored);
    EXPECT_EQ(board.beginSwipe(-1, 0), SwipeBegin::Ignored);
    EXPECT_EQ(board.state(), PuzzleBoard::State::Waiting);
    EXPECT_EQ(controller.startCells, (std::vector<engine::Vec2>{{0, 0}, {-1, -1}}));

    controller.allowStart = true;
    ASSERT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);
    controller.allowContinue = false;
    // A vetoed move has a kind of its own, Rejected, where a vetoed start is Ignored. (1,0) is a
    // fire bead that would otherwise be added, so the chain stays at one bead.
    EXPECT_EQ(board.continueSwipe(C(1, 0), 1).kind, Kind::Rejected);
    // A refused move does not end the swipe even past the limit: the time step comes after the hook.
    EXPECT_EQ(board.continueSwipe(-1, 5000).kind, Kind::Rejected);
    EXPECT_EQ(controller.continueCells, (std::vector<engine::Vec2>{{1, 0}, {-1, -1}}));
    EXPECT_EQ(board.chain().size(), 1);
}

TEST(Controller, SeesTheWholeChainOnReleaseAndMayCancelIt) {
    for (const bool allow : {true, false}) {
        PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRBBR"});
        ScriptedController controller;
        controller.allowFinish = allow;
        board.setController(&controller);
        ASSERT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);
        for (int x = 1; x < 5; ++x) {
            board.continueSwipe(C(x, 0), x);
        }
        const SwipeRelease r = board.releaseSwipe();
        ASSERT_EQ(controller.finishedChains.size(), 1u);
        // Before trimming: the two water beads are still there.
        EXPECT_EQ(controller.finishedChains[0],
                  (std::vector<engine::Vec2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
        // When the controller agrees, the board goes on to Erasing; when it refuses, the release
        // counts as cancelled and the board returns to Idle. chainLength is 5 either way, because
        // it counts the chain before trimming.
        EXPECT_EQ(r.cancelled, !allow);
        EXPECT_EQ(r.chainLength, 5);
        EXPECT_EQ(board.state(), allow ? PuzzleBoard::State::Erasing : PuzzleBoard::State::Idle);
    }
}

TEST(Controller, NotAskedAboutAChainTooShortToErase) {
    PuzzleBoard board = waitingBoard({"YPRBGY", "BGYPRB", "PRBGYP", "GYPRBG", "RRRBBR"});
    ScriptedController controller;
    board.setController(&controller);
    ASSERT_EQ(board.beginSwipe(C(0, 0), 0), SwipeBegin::Began);
    board.continueSwipe(C(1, 0), 1);
    // allowFinish is still true, so this cancel comes from the length of two alone. The length is
    // checked before the hook is called, so a controller that counts swipes through
    // onSwipeFinished does not see the short ones.
    EXPECT_TRUE(board.releaseSwipe().cancelled);
    EXPECT_TRUE(controller.finishedChains.empty());
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
