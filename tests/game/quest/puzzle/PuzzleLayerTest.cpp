/*
 * These tests play the puzzle board frame by frame: a known grid is dealt, a swipe is fed in as
 * touches, and the listener's log is compared with the expected events and the exact frame of
 * each. A turn goes from waiting through swiping, erasing and filling back to idle; a chain that
 * is too short or refused by the controller skips erasing and filling. The last part brings the
 * board into each of seven states and checks which calls that state accepts. Times are written as
 * frames at 60 a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/scenes/quest/board/PuzzleController.h"
#include "tests/game/quest/puzzle/PuzzleTestSupport.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

using State = PuzzleLayer::State;

// Red, blue and earth runs of three along the bottom two rows; light and darkness elsewhere.
const std::array<std::string, kBoardRows> kThreeRuns = {
    "YPYPYP", "PYPYPY", "YPYPYP", "PYPGGG", "RRRBBB",
};
// Cells are (x, y) with y = 0 at the bottom, which is the last string of the grid. The path runs
// along the red and blue beads, steps up at the right edge and comes back over the earth beads, so
// each step goes to a neighbouring cell and the nine cells make three runs of three.
const std::vector<Cell> kThreeRunPath = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0},
                                         {5, 0}, {5, 1}, {4, 1}, {3, 1}};

// No two equal neighbours anywhere: no group of three.
const std::array<std::string, kBoardRows> kClogged = {
    "RBGYPR", "YPRBGY", "RBGYPR", "YPRBGY", "RBGYPR",
};

using PuzzleLayerTest = BoardFixture;

// The whole board agrees with its rules: one bead per cell at rest on its centre, the grid the
// nodes show equal to the model's, no bead left over from erasing or leaving.
void expectSettledBoard(const BoardFixture& f) {
    // The board builds one grid from its bead nodes and the model holds another. They are changed
    // separately, so a mismatch means that one of them missed a change.
    EXPECT_EQ(f.board->getElementListWithConsideredFallen(),
              f.board->getBoard().getElementListWithConsideredFallen());
    EXPECT_TRUE(f.board->getVoidCellTagList().empty());
    const std::vector<Drop*> drops = f.allDrops();
    // One bead for each cell; together with the tag and position checks below, this also catches
    // beads that are still on their way out.
    EXPECT_EQ(drops.size(), static_cast<std::size_t>(kBoardCells));
    for (Drop* d : drops) {
        const int cell = cellOfDropTag(d->getTag());
        ASSERT_GE(cell, 0) << "stray bead tag " << d->getTag();
        EXPECT_TRUE(isDropElement(d->getElement()));
        EXPECT_LT(d->getPosition().distance(f.board->convertDropTagToPosition(d->getTag())), 0.01f)
            << "bead " << d->getTag() << " is not at rest";
    }
}

TEST_F(PuzzleLayerTest, TwoBeadsAreACancelledSwipe) {
    deal(kThreeRuns);
    // A swipe spends one frame on each cell and one on the release, so the first touch lands in
    // the next frame and the release here comes two frames after it.
    const auto began = app.frame() + 1;
    swipe({{0, 0}, {1, 0}});
    const auto released = app.frame();
    // A cancelled swipe reports its end and the end of the turn in the same frame, with no
    // evaluation between them.
    EXPECT_EQ(listener.log, (std::vector<std::string>{entry("SwipeBegan", began),
                                                      entry("SwipeFinished(cancelled,2)", released),
                                                      entry("Finished", released)}));
    // The turn is over although nothing was erased: the board is idle, not waiting for another
    // swipe.
    EXPECT_EQ(board->getState(), State::Idle);
    EXPECT_TRUE(board->getChainTags().empty());
    EXPECT_EQ(board->getChainElement(), kElementNone);
    EXPECT_FALSE(board->isDropGlobalZOrderEnabled());
    EXPECT_EQ(board->getDrop(0, 0)->getTrackBeam()->getOpacity(), 0);
}

TEST_F(PuzzleLayerTest, ThreeRunsAreErasedAsCombosAtTheirTimes) {
    deal(kThreeRuns);
    swipe(kThreeRunPath);
    const auto r = app.frame();
    EXPECT_EQ(board->getState(), State::Erasing);

    // Erased beads leave their cells at once, so the cells count as empty.
    EXPECT_EQ(board->getDrop(0, 0), nullptr);
    // The bead node is still there to be animated and is found under its cell's tag only by the
    // lookup that includes removed beads.
    EXPECT_NE(board->getDropIncludeRemoved(PuzzleLayer::convertPointToDropTag(0, 0)), nullptr);

    std::set<std::string> textsSeen;
    std::vector<std::string> textsAtRun2, textsAtRun3;
    // The last event is due at r + 95, so 100 frames cover the whole turn.
    while (app.frame() < r + 100) {
        app.step();
        // Texts are gathered in every frame, so a "1" that showed only briefly would still be
        // caught.
        for (const std::string& t : app.texts())
            textsSeen.insert(t);
        // The second run starts 27 frames after the release and the third after 54, so frames 40
        // and 70 each fall while that run's number is up.
        if (app.frame() == r + 40) textsAtRun2 = app.texts();
        if (app.frame() == r + 70) textsAtRun3 = app.texts();
    }
    // Runs start 0.45 s apart, which is 27 frames, and each is reported 18 frames after its start:
    // 18, 45 and 72. The evaluation ends in the same frame as the last run.
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{
                  entry("SwipeBegan", r - kThreeRunPath.size()), entry("SwipeFinished(kept,9)", r),
                  entry("EvalBegan", r), entry("EvalDropChain(0,3)", r + 18),  // 0.3 s
                  entry("EvalDropChain(1,3)", r + 45),                         // 0.75 s
                  entry("EvalDropChain(2,3)", r + 72),                         // 1.2 s
                  entry("EvalFinished(3)", r + 72),
                  entry("Finished", r + 72 + 23),  // the first frame 0.375 s after the fill
              }));
    // Combo numbers for the second and third runs only.
    EXPECT_NE(std::find(textsAtRun2.begin(), textsAtRun2.end(), "2"), textsAtRun2.end());
    EXPECT_NE(std::find(textsAtRun2.begin(), textsAtRun2.end(), "コンボ"), textsAtRun2.end());
    EXPECT_NE(std::find(textsAtRun3.begin(), textsAtRun3.end(), "3"), textsAtRun3.end());
    EXPECT_EQ(textsSeen.count("1"), 0u);

    EXPECT_EQ(board->getState(), State::Idle);
    EXPECT_FALSE(board->isDropGlobalZOrderEnabled());
    expectSettledBoard(*this);
}

TEST_F(PuzzleLayerTest, TrailingShortRunIsTrimmedAndStays) {
    deal(kThreeRuns);
    // Three red beads and then only two blue ones, so the second run is too short to be erased.
    swipe({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    const auto r = app.frame();
    for (const Cell& c : std::vector<Cell>{{3, 0}, {4, 0}}) {
        Drop* kept = board->getDrop(c.first, c.second);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getTrackBeam()->getOpacity(), 0);
    }
    EXPECT_EQ(board->getDrop(2, 0), nullptr);
    app.advance(1);
    // The swipe is reported with all five beads although only three are erased. The trimmed run
    // gives no event of its own, and the evaluation counts one run.
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{entry("SwipeBegan", r - 5), entry("SwipeFinished(kept,5)", r),
                                        entry("EvalBegan", r), entry("EvalDropChain(0,3)", r + 18),
                                        entry("EvalFinished(1)", r + 18), entry("Finished", r + 18 + 23)}));
    expectSettledBoard(*this);
}

TEST_F(PuzzleLayerTest, TimeLimitEndsTheSwipeAtExactly3000msOnTheMonotonicClock) {
    deal(kThreeRuns);
    swipe({{0, 0}, {1, 0}, {2, 0}}, /*release=*/false);
    // Three cells were touched in three successive frames, so the swipe began two frames before
    // the current one.
    const auto began = app.frame() - 2;
    SwipeTimer* timer = board->getSwipeTimer();
    // A change of the wall clock must neither end nor stretch the swipe.
    app.clock().setEpochMilliseconds(app.clock().epochMilliseconds() - 3600 * 1000);
    // 113 frames are 1883 ms. The timer appears only at frame 114, which is 1900 ms.
    while (app.frame() < began + 113) {
        app.step();
        ASSERT_FALSE(timer->isVisible()) << "shown at frame +" << app.frame() - began;
    }
    app.step();  // 1900 ms in: 1100 ms left
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(board->getState(), State::Swiping);
    // Frame 179 is 2983 ms, still inside the limit; the next step reaches 3000 ms exactly.
    while (app.frame() < began + 179)
        app.step();
    EXPECT_EQ(board->getState(), State::Swiping);
    app.step();
    // Running out of time does not cancel the chain. Its three beads are kept and evaluation
    // starts in the same frame as the timeout.
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{entry("SwipeBegan", began), entry("SwipeTimeOut", began + 180),
                                        entry("SwipeFinished(kept,3)", began + 180),
                                        entry("EvalBegan", began + 180)}));
    // The finger lifting afterwards changes nothing.
    app.touchEnded(at(2, 0));
    EXPECT_EQ(listener.log.size(), 4u);
}

TEST_F(PuzzleLayerTest, SecondFingerNeverRestartsOrSplitsTheChain) {
    deal(kThreeRuns);
    swipe({{0, 0}, {1, 0}}, /*release=*/false, /*finger=*/0);
    // A copy taken before the second finger touches the board, to be compared once that finger has
    // come and gone.
    const std::vector<int> chain = board->getChainTags();
    swipe({{2, 0}, {3, 0}, {4, 0}}, /*release=*/true, /*finger=*/1);
    EXPECT_EQ(board->getChainTags(), chain);
    EXPECT_EQ(board->getState(), State::Swiping);

    // The first finger is still in charge: it adds the third bead and its release ends the swipe.
    app.touchMoved(at(2, 0), 0);
    app.touchEnded(at(2, 0), 0);
    // SwipeBegan, SwipeFinished and the EvalBegan that follows a kept chain in the same frame.
    ASSERT_EQ(listener.log.size(), 3u);
    EXPECT_EQ(std::count_if(listener.log.begin(), listener.log.end(),
                            [](const std::string& l) { return l.starts_with("SwipeBegan"); }),
              1);
    EXPECT_TRUE(listener.log[1].starts_with("SwipeFinished(kept,3)"));
}

TEST_F(PuzzleLayerTest, BackTrackingDropsTheLastBeadAndItsBeam) {
    deal(kThreeRuns);
    swipe({{0, 0}, {1, 0}, {2, 0}}, /*release=*/false);
    app.step(2);  // the beams fade in over 0.0175 s
    EXPECT_EQ(board->getChainTags(), tagsOf({{0, 0}, {1, 0}, {2, 0}}));
    // A beam belongs to the bead it starts from and points to the next one, so a chain of three
    // shows two beams and its last bead has none.
    EXPECT_EQ(board->getDrop(0, 0)->getTrackBeam()->getOpacity(), 255);
    EXPECT_EQ(board->getDrop(1, 0)->getTrackBeam()->getOpacity(), 255);
    EXPECT_EQ(board->getDrop(2, 0)->getTrackBeam()->getOpacity(), 0);
    EXPECT_FALSE(app.quadsNamed("eff_quest_trackbeam.png").empty());

    // Moving back to the last bead but one takes the last bead off the chain. Bead 1 is now the
    // end, so its own beam goes out at once.
    app.touchMoved(at(1, 0));
    EXPECT_EQ(board->getChainTags(), tagsOf({{0, 0}, {1, 0}}));
    EXPECT_EQ(board->getDrop(1, 0)->getTrackBeam()->getOpacity(), 0);
    EXPECT_EQ(board->getDrop(0, 0)->getTrackBeam()->getOpacity(), 255);
    app.touchMoved(at(1, 0));  // the last bead again: nothing
    EXPECT_EQ(board->getChainTags(), tagsOf({{0, 0}, {1, 0}}));

    app.touchEnded(at(1, 0));
    // Two beads are left, too few to keep, so the turn ends right at the release.
    EXPECT_TRUE(listener.log.back().starts_with("Finished"));
    EXPECT_EQ(board->getDrop(0, 0)->getTrackBeam()->getOpacity(), 0);
}

TEST_F(PuzzleLayerTest, HeartBeadsReportWhenTheirRunStarts) {
    deal(kThreeRuns);
    // One heart sits in the first run and one in the second, so that the two reports fall at
    // different times.
    board->getDrop(1, 0)->setValidOption(Drop::kOptionHeart, true);
    board->getDrop(4, 0)->setValidOption(Drop::kOptionHeart, true);
    listener.refillAfterRuns = false;
    swipe(kThreeRunPath);
    const auto r = app.frame();
    // 30 frames, just past the start of the second run at frame 27.
    app.advance(0.5);
    std::vector<std::string> hearts;
    for (const std::string& l : listener.log)
        if (l.starts_with("Heart") || l.starts_with("EvalBegan")) hearts.push_back(l);
    // Hearts are reported when their run starts, at r and r + 27, ahead of the reports of the runs
    // themselves at r + 18 and r + 45.
    EXPECT_EQ(hearts,
              (std::vector<std::string>{entry("EvalBegan", r), entry("Heart", r), entry("Heart", r + 27)}));
    ASSERT_EQ(listener.hearts.size(), 2u);
    // An erased bead keeps its cell in its tag: (1, 0) is 1001 and the offset is added on top, so
    // a listener can still tell where the bead was.
    EXPECT_EQ(listener.hearts[0]->getTag(), PuzzleLayer::convertPointToDropTag(1, 0) + kErasingTagOffset);
}

TEST_F(PuzzleLayerTest, BoardWithoutAGroupReportsCloggingAndKeepsItsState) {
    deal(kClogged, /*start=*/false);
    // The turn does not start: the call answers false and reports the clogging in the same frame.
    EXPECT_FALSE(board->startPuzzle());
    EXPECT_EQ(listener.log, std::vector<std::string>{entry("Clogging", app.frame())});
    EXPECT_EQ(board->getState(), State::Idle);
}

TEST_F(PuzzleLayerTest, ReshuffleReportsAfter0_4sWithThirtyNewBeads) {
    deal(kClogged, /*start=*/false);
    ASSERT_EQ(board->petrifyAll(nullptr), 2.4f);
    // Petrifying takes 2.4 s; the refill starts once that is over.
    app.advance(2.5);
    const auto start = app.frame();
    board->refillDrops();
    EXPECT_EQ(board->getState(), State::Filling);
    // The old beads are retagged during the call and no new one has been added yet.
    for (Drop* d : allDrops())
        EXPECT_EQ(d->getTag(), kLeavingDropTag);
    // The limit of 60 frames turns a missing report into a failed check instead of an endless
    // loop.
    while (listener.log.empty() && app.frame() < start + 60)
        app.step();
    // 0.4 s at 60 frames a second is 24 frames.
    EXPECT_EQ(listener.log, std::vector<std::string>{entry("RefillFinished", start + 24)});
    EXPECT_EQ(board->getState(), State::Idle);
    app.advance(0.4);  // the new beads are still falling when it is reported
    expectSettledBoard(*this);
    for (Drop* d : allDrops())
        EXPECT_FALSE(d->isPetrified());
}

// A controller whose every new bead is an element no bead can carry.
struct BrokenController : PuzzleController {
    // The answer to a released chain; false makes the board treat it as cancelled.
    bool finish = true;
    Element rewriteCreateDropElement(int, int, Element) override { return 9; }
    bool onSwipeFinished(const std::vector<engine::Vec2>& cells) override {
        // Both tests that use this controller swipe exactly three cells, and it must be told of
        // all of them.
        EXPECT_EQ(cells.size(), 3u);
        return finish;
    }
};

TEST_F(PuzzleLayerTest, ControllerElementOutsideTheBeadsFallsBackToAValidBead) {
    BrokenController controller;
    deal(kThreeRuns);
    // Set after the deal, so the test's own board stays as written and the beads that fill the
    // erased cells go through the controller.
    board->setController(&controller);
    swipe({{0, 0}, {1, 0}, {2, 0}});
    app.advance(1);
    ASSERT_TRUE(listener.log.back().starts_with("Finished"));
    // This includes the check that each bead carries a valid element, which a 9 taken over from
    // the controller would fail.
    expectSettledBoard(*this);
    // The controller is a local of this test and the board belongs to the fixture, so it is
    // detached before it goes out of scope.
    board->setController(nullptr);
}

TEST_F(PuzzleLayerTest, ControllerCanCancelAReleasedChain) {
    BrokenController controller;
    controller.finish = false;
    deal(kThreeRuns);
    board->setController(&controller);
    swipe({{0, 0}, {1, 0}, {2, 0}});
    // The report still counts all three beads, and the turn ends without an evaluation.
    EXPECT_TRUE(listener.log[1].starts_with("SwipeFinished(cancelled,3)"));
    EXPECT_TRUE(listener.log[2].starts_with("Finished"));
    EXPECT_NE(board->getDrop(0, 0), nullptr);
    board->setController(nullptr);
}

TEST_F(PuzzleLayerTest, ForcedPathOnlyLetsItsFirstCellStart) {
    deal(kThreeRuns);
    board->setSwipeDropsRestriction({{0, 0}, {1, 0}, {2, 0}});
    // 40 points to the right of the centre is still inside the cell, which is 110 wide. This cell
    // is not the start of the forced path, so no swipe begins.
    app.touchBegan(at(3, 0) + engine::Vec2(40, 0));
    EXPECT_EQ(board->getState(), State::Waiting);
    // Nudged toward the finger all the same, but never past 10 points (and already pulled back a little).
    const float off = board->getDrop(3, 0)->getPosition().distance(board->convertPointToPosition(3, 0));
    EXPECT_GT(off, 8.0f);
    EXPECT_LE(off, 10.0f);
    app.touchEnded(at(3, 0));
    // The refused touch must leave no trace in the log, which is why the swipe below can be read
    // from index 1.
    EXPECT_TRUE(listener.log.empty());
    swipe({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(listener.log[1].starts_with("SwipeFinished(kept,3)"));
}

TEST_F(PuzzleLayerTest, GlobalZLayeringFollowsTheTurn) {
    deal(kThreeRuns, /*start=*/false);
    // This bead is not on the swiped path, so the pointer stays good after the turn even though
    // the beads below it are erased.
    Drop* d = board->getDrop(5, 4);
    // Setting the base places the timer at once; the beads rise only when the turn starts.
    board->setDropGlobalZOrder(2);
    // The layers stack up from the base: bead parts take base to base + 3, the timer base + 4 and
    // the combo label base + 5. A base of 2 puts the timer at 6; a base of 1 puts it at 5 and the
    // label at 6.
    EXPECT_EQ(board->getSwipeTimer()->getFrameSprite()->getGlobalZOrder(), 6);
    EXPECT_EQ(d->getBaseSprite()->getGlobalZOrder(), 0);
    board->setDropGlobalZOrder(1);
    ASSERT_TRUE(board->startPuzzle());
    EXPECT_EQ(d->getBaseSprite()->getGlobalZOrder(), 1);
    EXPECT_EQ(d->getTrackBeam()->getGlobalZOrder(), 2);
    EXPECT_EQ(d->getOverlaySprite()->getGlobalZOrder(), 3);
    EXPECT_EQ(board->getSwipeTimer()->getFrameSprite()->getGlobalZOrder(), 5);
    EXPECT_EQ(board->getComboLabelGlobalZOrder(), 6);
    swipe(kThreeRunPath);
    // Two seconds outlast the three runs and the fill, after which the layering is taken off
    // again.
    app.advance(2);
    EXPECT_EQ(d->getBaseSprite()->getGlobalZOrder(), 0);
    EXPECT_EQ(board->getSwipeTimer()->getFrameSprite()->getGlobalZOrder(), 0);
    // The new beads that came in were raised with the rest while the layering was on, and lowered after.
    for (Drop* drop : allDrops())
        EXPECT_EQ(drop->getOverlaySprite()->getGlobalZOrder(), 0);
}

TEST_F(PuzzleLayerTest, CellConversions) {
    struct Case {
        engine::Vec2 point;
        int tag;
    };
    // A tag is 1000 + 6 * y + x, with fractions cut off: (5, 4) gives 1029 and (2.7, 1.2) counts
    // as (2, 1), which gives 1008. A negative x is refused before the cut, or -0.5 would become
    // column 0.
    const Case cases[] = {
        {{0, 0}, 1000}, {{5, 4}, 1029}, {{2.7f, 1.2f}, 1008}, {{-0.5f, 0}, -1},
        {{6, 0}, -1},   {{0, 5}, -1},   {{NAN, 1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PuzzleLayer::convertPointToDropTag(c.point), c.tag) << c.point.x << "," << c.point.y;
    EXPECT_EQ(PuzzleLayer::convertDropTagToPoint(1029), engine::Vec2(5, 4));
    EXPECT_EQ(PuzzleLayer::convertDropTagToPoint(-1), engine::Vec2(-1, -1));
    // The last valid tag is 1029; a tag beyond it answers (-1, -1) just as -1 does.
    EXPECT_EQ(PuzzleLayer::convertDropTagToPoint(1100), engine::Vec2(-1, -1));
    // Cell centres sit 2 points above the geometric centre; the far edges belong to no cell.
    EXPECT_EQ(board->convertPointToPosition(1, 2), engine::Vec2(165, 252));
    EXPECT_EQ(board->convertPositionToDropTag({659.9f, 499.9f}), 1029);
    EXPECT_EQ(board->convertPositionToDropTag({660, 10}), -1);
    EXPECT_EQ(board->convertPositionToPoint({-1, 10}), engine::Vec2(-1, -1));
    // A failed conversion can be passed straight to the lookup, which answers null for it.
    EXPECT_EQ(board->getDrop(-1), nullptr);
}

// ----- state guards -------------------------------------------------------------------------------

struct GuardCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    State state;
};

class PuzzleLayerGuardTest : public BoardFixture, public ::testing::WithParamInterface<GuardCase> {
protected:
    // Brings the board into the case's state.
    void reach(State state) {
        deal(kThreeRuns, /*start=*/false);
        switch (state) {
            case State::Idle:
                break;
            case State::Waiting:
                ASSERT_TRUE(board->startPuzzle());
                break;
            case State::Swiping:
                ASSERT_TRUE(board->startPuzzle());
                // A single touch on a bead starts the swipe, and the finger stays down.
                app.touchBegan(at(0, 0));
                break;
            case State::Erasing:
                ASSERT_TRUE(board->startPuzzle());
                swipe({{0, 0}, {1, 0}, {2, 0}});
                break;
            case State::Filling:
                ASSERT_TRUE(board->startPuzzle());
                swipe({{0, 0}, {1, 0}, {2, 0}});
                // The only run is done 18 frames after the release, and the board starts filling
                // in that frame.
                app.step(18);
                break;
            case State::Petrified:
                ASSERT_GT(board->petrifyAll(nullptr), 0);
                break;
            case State::Stopped:
                ASSERT_TRUE(board->startPuzzle());
                ASSERT_TRUE(board->stopPuzzle());
                break;
            default:
                FAIL();
        }
        ASSERT_EQ(board->getState(), state);
        // Reaching the state leaves events and sounds behind; clearing them lets a test see just
        // what its own calls cause.
        listener.log.clear();
        app.audio().clearCalls();
    }
};

TEST_P(PuzzleLayerGuardTest, StopPuzzle) {
    const State s = GetParam().state;
    reach(s);
    const bool refused = s == State::Erasing || s == State::Filling;
    EXPECT_EQ(board->stopPuzzle(), !refused);
    // A petrified board accepts the call but stays petrified, so a true answer does not always
    // mean that the state is now Stopped.
    const State expected = refused || s == State::Petrified ? s : State::Stopped;
    EXPECT_EQ(board->getState(), expected);
    if (!refused) {
        // Stopping in the middle of a swipe has to drop the chain and hide its timer.
        EXPECT_TRUE(board->getChainTags().empty());
        EXPECT_FALSE(board->getSwipeTimer()->isVisible());
    }
    // A stopped board starts again from the turn start.
    if (expected == State::Stopped) {
        EXPECT_TRUE(board->startPuzzle());
    }
}

TEST_P(PuzzleLayerGuardTest, PetrifyAll) {
    const State s = GetParam().state;
    reach(s);
    int calls = 0;
    // Only a board at rest can be petrified. Elsewhere the call answers 0 and leaves the state as
    // it was.
    const bool allowed = s == State::Idle || s == State::Stopped;
    EXPECT_EQ(board->petrifyAll([&] { ++calls; }), allowed ? 2.4f : 0.0f);
    if (!allowed) {
        EXPECT_EQ(board->getState(), s);
        return;
    }
    EXPECT_EQ(board->getState(), State::Petrified);
    // One frame before the 2.4 s are up the callback must not have run; the next frame runs it
    // exactly once.
    app.advance(2.4 - 1.0 / 60);
    EXPECT_EQ(calls, 0);
    app.step();
    EXPECT_EQ(calls, 1);
    for (Drop* d : allDrops()) {
        EXPECT_TRUE(d->isPetrified());
        EXPECT_EQ(d->getStoneSprite()->getOpacity(), 255);
    }
}

TEST_P(PuzzleLayerGuardTest, ChangeDropElement) {
    const State s = GetParam().state;
    reach(s);
    // A copy of the model's grid, so it keeps the values from before the two calls.
    const ElementGrid before = board->getBoard().getElementListWithConsideredFallen();
    const float seconds = board->changeDropElement(3, 4);  // light to darkness
    const float one = board->changeDropElement(5, 4, 0);
    // Swiping is the one state that refuses a change, and then neither the grid nor the sound may
    // show a trace of the call.
    if (s == State::Swiping) {
        EXPECT_EQ(seconds, 0);
        EXPECT_EQ(one, 0);
        EXPECT_EQ(board->getBoard().getElementListWithConsideredFallen(), before);
        EXPECT_TRUE(app.audio().callsNamed("playEffect").empty());
        return;
    }
    EXPECT_EQ(seconds, 0.25f);
    EXPECT_EQ(one, 0.25f);
    // Counted without stepping a frame: the elements change at the call, not when the pictures
    // swap.
    EXPECT_EQ(board->countElemtDrop(3), 0);
    EXPECT_EQ(board->getDrop(5, 4)->getElement(), 0);
    // Both calls together play the change sound just once.
    EXPECT_EQ(app.audio().callsNamed("playEffect").size(), 1u);
    EXPECT_NE(app.audio().calls().front().find("sound/se/se23_change.ogg"), std::string::npos);
    // Node grid and model must agree in each of these states, including those where beads are
    // being erased or are falling in.
    EXPECT_EQ(board->getElementListWithConsideredFallen(),
              board->getBoard().getElementListWithConsideredFallen());
}

TEST_P(PuzzleLayerGuardTest, RefillDrops) {
    const State s = GetParam().state;
    reach(s);
    const bool allowed = s == State::Idle || s == State::Petrified;
    board->refillDrops();
    if (!allowed) {
        EXPECT_EQ(board->getState(), s);
        for (Drop* d : allDrops())
            EXPECT_NE(d->getTag(), kLeavingDropTag);
        // Longer than the 0.4 s after which an accepted refill reports, so a late report would be
        // seen.
        app.advance(0.5);
        // A turn that was already running may log events of its own in this time, so only refill
        // reports are counted.
        EXPECT_EQ(std::count_if(listener.log.begin(), listener.log.end(),
                                [](const std::string& l) { return l.starts_with("RefillFinished"); }),
                  0);
        return;
    }
    EXPECT_EQ(board->getState(), State::Filling);
    app.advance(0.5);
    // The refill reports exactly once and logs nothing else.
    EXPECT_EQ(listener.log.size(), 1u);
    EXPECT_EQ(board->getState(), State::Idle);
}

// A state added to this list also needs its own case in reach, whose default branch fails the
// test.
INSTANTIATE_TEST_SUITE_P(
    States, PuzzleLayerGuardTest,
    ::testing::Values(GuardCase{"Idle", State::Idle}, GuardCase{"Waiting", State::Waiting},
                      GuardCase{"Swiping", State::Swiping}, GuardCase{"Erasing", State::Erasing},
                      GuardCase{"Filling", State::Filling}, GuardCase{"Petrified", State::Petrified},
                      GuardCase{"Stopped", State::Stopped}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
