/*
 * Drives World through whole quests in virtual time and compares the calls it makes with exact
 * logs. The usual path is startQuest, which runs until the player may move, then playTurn for a
 * swipe, then run to let frames pass; dialogs are answered with view.choose. Each log entry
 * carries the time and both state numbers, so a changed delay or an extra frame fails a test as
 * surely as a missing call. Progress data is shared with World through its singleton, and tests
 * write HP and countdowns there directly to force deaths or strikes.
 */
#include <gtest/gtest.h>

#include "game/scenes/quest/world/WorldController.h"
#include "tests/game/quest/world/WorldHarness.h"

namespace world_test {
namespace {

using Strings = std::vector<std::string>;

// Pins the full timeline of an ordinary opening. State changes fall on 1/60 s frames, while
// scheduled calls are logged at their exact due time: the strike starts at 3.3167 and hits a
// quarter of 0.45 s later, at 3.4292, which is between two frames.
TEST_F(WorldTest, StageStartThenOneTurnWithAnEnemyStrike) {
    startQuest();
    EXPECT_EQ(progress().mProgressFlag, QuestProgressDataManager::Running);
    // The start of a battle hands the board its heart chance. The controller test below skips that
    // start and finds the value still 0.
    EXPECT_FLOAT_EQ(board.heart, progress().mBoostHealDropRate);
    playTurn();
    // Three seconds lead from 2.7833 to 5.7833, past the start of the second turn. That turn then
    // waits for a swipe nobody makes, so board.startPuzzle stays the last entry.
    run(3);
    // Compares the log from its first entry, so a call added to start-up or to the turn has to be
    // added here too. Only setAllyAttack is filtered out by the harness.
    EXPECT_EQ(logFrom(0), (Strings{
                              "0.0000 0/1 setBattleMapCount 3",
                              "0.0000 0/1 setCurrentBattleMap 1",
                              "0.0000 0/1 setPlayerHP 4400/4400",
                              "0.0000 0/1 setDungeonStageName d1 s2",
                              "0.0000 0/1 setPartyZelvakIcons 1 2 3 -1 -1 4",
                              "0.0000 0/1 resetEnemies 2",
                              "0.0000 1/1 runStageStartAnimation",
                              "1.0000 2/1 setEnemyHP 0 100",
                              "1.0000 2/1 setEnemyAttackInterval 0 2",
                              "1.0000 2/1 setEnemyHP 1 200",
                              "1.0000 2/1 setEnemyAttackInterval 1 1",
                              "1.0000 2/0 setupHelpMapInfo 1/3",
                              "1.0000 2/0 runBattleTransitionAnimation 1/3",
                              "2.0000 2/0 showEnemies",
                              // Enemies shown at 2.75: turn start, then the board starts.
                              "2.7667 2/3 board.startPuzzle",
                              // Player's move at 2.7833: no run, so no combo, attack or recovery; the
                              // death check 0.5 s after state 9.
                              "2.7833 2/9 finishCombo",
                              "2.7833 2/9 sound sound/se/se08_numrolling_end",
                              "3.3167 2/11 runEnemyAttackAnimation 1 30",
                              "3.4292 2/0 setPlayerHPWithAnimation 4370",
                              "3.4292 2/0 runDamageEffect 30",
                              // State 12 at 3.3167 + 0.45 + 0.75, then poison and the turn end.
                              "4.5500 2/14 setAllySkillTurn 0 4",
                              "4.5500 2/14 setAllySkillTurn 1 4",
                              "4.5500 2/14 setAllySkillTurn 2 4",
                              "4.5500 2/14 setAllySkillTurn 5 4",
                              "4.5500 2/14 setEnemyAttackInterval 0 1",
                              "4.5500 2/14 setEnemyAttackInterval 1 1",
                              // The longest wait 0.3 + 0.1: the next turn.
                              "4.9667 2/3 board.startPuzzle",
                          }));
    // One strike of 30 from the enemy whose countdown was 1: 4400 - 30 = 4370. The other enemy
    // only counts down from 2 to 1.
    EXPECT_EQ(progress().mCurPlayerHP, 4370);
}

// Strikes overlap in a fixed rhythm: the second starts 0.5 s after the first, and each takes its
// HP 0.1125 s after its own start.
TEST_F(WorldTest, TwoAttackersHitAQuarterIntoTheirStrikesHalfASecondApart) {
    startQuest();
    // This enemy starts with a countdown of 2 and would sit the turn out. Setting it to 1 makes
    // both strike.
    progress().getEnemyZelvakInfo(0)->setAttackCountdown(1);
    playTurn();
    // Marked after playTurn because the swipe itself already logs the end of the combo and its
    // sound.
    const size_t from = mark();
    run(3);
    const Strings got = logFrom(from);
    ASSERT_GE(got.size(), 6u);
    // HP falls strike by strike, 4400 to 4370 to 4340, rather than once by the sum of both.
    EXPECT_EQ(Strings(got.begin(), got.begin() + 6), (Strings{
                                                         "3.3167 2/11 runEnemyAttackAnimation 0 30",
                                                         "3.4292 2/0 setPlayerHPWithAnimation 4370",
                                                         "3.4292 2/0 runDamageEffect 30",
                                                         "3.8167 2/0 runEnemyAttackAnimation 1 30",
                                                         "3.9292 2/0 setPlayerHPWithAnimation 4340",
                                                         "3.9292 2/0 runDamageEffect 30",
                                                     }));
    // State 12 at the first start + 1.7 s: poison and the turn end take a frame each after it.
    EXPECT_EQ(got[6].substr(0, 12), "5.0500 2/14 ");
}

// A cancelled swipe costs the player nothing: the battle goes back to StartTurn, and the
// countdowns and strikes of a finished turn are not run.
TEST_F(WorldTest, CancelledSwipeRestartsTheTurnWithoutEnemyAction) {
    startQuest();
    const size_t from = mark();
    world.onPuzzleSwipeBegan();
    EXPECT_EQ(world.getBattleState(), Swiping);
    // The first argument marks the swipe as cancelled; playTurn passes false here.
    world.onPuzzleSwipeFinished(true, 2);
    EXPECT_EQ(world.getBattleState(), StartTurn);
    board.idle = true;
    world.onPuzzleFinished();  // the board's end of a cancelled swipe
    EXPECT_EQ(world.getBattleState(), StartTurn);
    // Five seconds is longer than a whole enemy phase, so a strike or turn end wrongly left
    // pending would show up in the log.
    run(5);
    EXPECT_EQ(logFrom(from), (Strings{"2.8167 2/3 board.startPuzzle"}));
    EXPECT_EQ(world.getBattleState(), PlayerMove);
    EXPECT_EQ(progress().mCurPlayerHP, progress().mMaxPlayerHP);
}

// Plays the quest to its end without fighting: the enemies' HP is set to 0 before each swipe, and
// the death check after the combo finds them dead.
TEST_F(WorldTest, ThreeWavesClearedEndInTheAdviceAndAWin) {
    startQuest();
    for (int wave = 0; wave < 3; ++wave) {
        EXPECT_EQ(progress().mCurBattle, wave);
        killWave();
        playTurn();
        // No player's move follows the last wave, so waiting for one would fail the harness's
        // assertion.
        if (wave < 2) runUntilPlayerMove();
    }
    run(5);
    // Deaths pay out and, with no enemy left, the turn ends at once without strikes.
    EXPECT_EQ(logFrom(0, "runEnemyAttackAnimation"), Strings{});
    // Each cleared wave takes the same 3.3167 s from one transition to the next: 1.0000, 4.3167,
    // 7.6333. The last wave is announced by a call of its own.
    EXPECT_EQ(logFrom(0, "Transition"), (Strings{
                                            "1.0000 2/0 runBattleTransitionAnimation 1/3",
                                            "4.3167 2/0 runBattleTransitionAnimation 2/3",
                                            "7.6333 2/0 runBossBattleTransitionAnimation",
                                        }));
    // Two enemies in wave 0 and one in each of the other two waves; a death reported twice would
    // raise the count.
    EXPECT_EQ(logFrom(0, "killEnemy").size(), 4u);
    ASSERT_EQ(view.dialog, "showAdviceDialogAndFinishQuest");
    EXPECT_EQ(world.getSequence(), World::StageClear);
    // Reward money 11 for each of the four enemies, and wave 0's drop of 40.
    EXPECT_EQ(progress().mCurGetCoinCount, 84);
    EXPECT_EQ(progress().mCurGetExp, 28);
    // The total on screen has to catch up with the stored one, although coins are credited some
    // time after the kill.
    EXPECT_EQ(view.coinsShown, 84);
    // Wave 1's enemy drops the talisman of species 5, drawn for its rarity in the master data (none).
    EXPECT_EQ(logFrom(0, "runAcquireDrop"), (Strings{
                                                "2.8167 2/10 runAcquireDropMoneyAnimation 1",
                                                "6.1333 2/10 runAcquireDropOfudaAnimation 0 rarity -1",
                                            }));
    EXPECT_EQ(progress().mOfudaZelvakIds, std::vector<int>{5});
    EXPECT_EQ(progress().mCurGetOfudaCount, 1);
    // Closing the advice dialog is what finishes the quest; until then the outer sequence stays at
    // StageClear.
    view.choose(0);
    EXPECT_EQ(lastCall(), "finishQuest");
    EXPECT_EQ(progress().mProgressFlag, QuestProgressDataManager::Won);
}

// Killing the whole wave skips the strikes but not the turn end, so the allies' skill turns still
// advance before the next wave loads. Rewards and turn end fall due together, 1.1 s after the
// deaths, and the order within that moment is part of the check.
TEST_F(WorldTest, LastEnemyKilledAtTheDeathCheckStillRunsTheTurnEnd) {
    startQuest();
    killWave();
    playTurn();
    const size_t from = mark();
    // Ends at 5.7833, after the next wave's enemies begin to show at 5.3167 but before its board
    // starts, so no board call belongs in the list.
    run(3);
    EXPECT_EQ(logFrom(from), (Strings{
                                 "2.8167 2/10 killEnemy 0",
                                 "2.8167 2/10 killEnemy 1",
                                 // The drop leaves while index 1 is still this enemy.
                                 "2.8167 2/10 runAcquireDropMoneyAnimation 1",
                                 // The rewards and, due at the same time, the turn end: allies' skill
                                 // turns, no enemy left.
                                 "3.9167 2/0 setCurrentBattleMap 1",
                                 "3.9167 2/0 setCurrentBattleMap 1",
                                 "3.9167 2/14 setAllySkillTurn 0 4",
                                 "3.9167 2/14 setAllySkillTurn 1 4",
                                 "3.9167 2/14 setAllySkillTurn 2 4",
                                 "3.9167 2/14 setAllySkillTurn 5 4",
                                 // 0.3 + 0.1 later the next wave, and its start in the same frame.
                                 "4.3167 2/1 resetEnemies 1",
                                 "4.3167 2/1 setCurrentBattleMap 2",
                                 "4.3167 2/1 setEnemyHP 0 300",
                                 "4.3167 2/1 setEnemyAttackInterval 0 3",
                                 "4.3167 2/0 setupHelpMapInfo 2/3",
                                 "4.3167 2/0 runBattleTransitionAnimation 2/3",
                                 // The coins arrive during the next wave's start and still count.
                                 "4.8167 2/0 setCurrentBattleMap 2",
                                 "5.3167 2/0 showEnemies",
                             }));
    // Two rewards of 11 and the drop of 40 make 62. The drop is credited 2 s after the kill, when
    // the next wave has already been loaded.
    EXPECT_EQ(progress().mCurGetCoinCount, 11 + 11 + 40);
}

// Covers the paid-for way back from a defeat: one request, then full HP against the same wave,
// with no new battle start and no transition.
TEST_F(WorldTest, GameOverThenContinueGoesOnAgainstTheSameWaveOneTurnOlder) {
    startQuest();
    // Less than the 30 of one strike, so the first hit ends the battle.
    progress().mCurPlayerHP = 10;
    playTurn();
    // Has to come after playTurn, which leaves the board marked idle; otherwise the stop would not
    // be exercised.
    board.idle = false;  // a board still busy is stopped before the defeat shows
    run(3);
    EXPECT_EQ(world.getSequence(), World::GameOver);
    EXPECT_EQ(view.dialog, "showContinueDialog");
    EXPECT_EQ(logFrom(0, "board.stopPuzzle").size(), 1u);
    EXPECT_EQ(logFrom(0, "runGameOverAnimation"), (Strings{"4.5667 4/12 runGameOverAnimation"}));
    // The defeat ages the living enemies once: countdowns 2 and 1 become 1 and 1.
    EXPECT_EQ(progress().getEnemyZelvakInfo(0)->getAttackCountdown(), 1);

    // The callback is copied before the choice so that it can be pressed again once the dialog has
    // been answered.
    const auto yes = view.dialogButtons.at(0);
    view.choose(0);
    yes();  // a second tap on the same button while the dialog hides
    // Asks a third time, past the dialog. The choice, the second tap and this call together may
    // send only one request.
    world.requestQuestContinue();
    EXPECT_EQ(continues.requests, 1);
    EXPECT_EQ(continues.lastTag, World::kContinueRequestTag);
    EXPECT_EQ(continues.lastListener, &world);

    const size_t from = mark();
    // The answer is matched by its tag, and the revival runs from here: the defeat is hidden after
    // 0.1 s, and the board and HP are refilled 0.5 s after that.
    world.onAPIRequestSucceeded(World::kContinueRequestTag, nullptr);
    run(2);
    EXPECT_EQ(logFrom(from), (Strings{
                                 // Granted at 5.7833.
                                 "5.8833 4/12 runHideGameOverAnimation",
                                 "6.3833 4/12 board.refillDrops",
                                 "6.3833 4/12 setPlayerHPWithAnimation 4400",
                                 "6.3833 4/12 resumeBackgroundMusic",
                                 // 0.5 s after the reshuffle: a new turn against the same wave.
                                 "6.9000 2/3 board.startPuzzle",
                             }));
    EXPECT_EQ(progress().mCurPlayerHP, progress().mMaxPlayerHP);
    // The continue must neither advance the wave nor reload it.
    EXPECT_EQ(progress().mCurBattle, 0);
    EXPECT_EQ(progress().getEnemyZelvakInfoList().size(), 2u);
    EXPECT_EQ(progress().mProgressFlag, QuestProgressDataManager::Running);
    EXPECT_EQ(view.dialog, "");
    EXPECT_EQ(world.getSequence(), World::Battle);
}

// No failure may strand the player: every refusal leads through a message back to the continue
// dialog, from which the request can be made again.
TEST_F(WorldTest, ContinueFailuresReturnToTheContinueDialogAndNoGivesUp) {
    startQuest();
    progress().mCurPlayerHP = 10;
    playTurn();
    run(3);
    ASSERT_EQ(view.dialog, "showContinueDialog");

    // Refused at once, failed, and refused as unauthorised: each shows the message, then the dialog.
    continues.sendable = false;
    // A request that cannot be sent shows its message immediately, without a frame passing. The
    // failed answers below are checked after 0.1 s of frames.
    view.choose(0);
    EXPECT_EQ(view.dialog, "showRequestFailedDialog");
    view.choose(0);
    EXPECT_EQ(view.dialog, "showContinueDialog");
    continues.sendable = true;
    for (const bool auth : {false, true}) {
        view.choose(0);
        // While the request is under way no dialog is open, so there is nothing to press twice.
        EXPECT_EQ(view.dialog, "");
        world.onAPIRequestSucceeded(3, nullptr);  // another request's answer changes nothing
        if (auth)
            world.onAPIRequestAuthFailed(World::kContinueRequestTag, nullptr);
        else
            world.onAPIRequestFailed(World::kContinueRequestTag, nullptr);
        run(0.1);
        EXPECT_EQ(view.dialog, "showRequestFailedDialog");
        view.choose(0);
        EXPECT_EQ(view.dialog, "showContinueDialog");
    }
    // The refused attempt counts as well: one that could not be sent plus two that were answered
    // with a failure.
    EXPECT_EQ(continues.requests, 3);

    // No, then back out of giving up, then No and give up.
    view.choose(1);
    // The 1 sets this apart from giving up through the help menu, which shows the same dialog with
    // 0. Here button 1 leads back to the continue dialog.
    EXPECT_EQ(view.dialog, "showGiveupDialog 1");
    view.choose(1);
    EXPECT_EQ(view.dialog, "showContinueDialog");
    view.choose(1);
    view.choose(0);
    // Looks at the last log entry only, so finishQuest must be the final call.
    EXPECT_EQ(logFrom(mark() - 1, "finishQuest").size(), 1u);
    EXPECT_EQ(progress().mProgressFlag, QuestProgressDataManager::Lost);
}

// startQuest cannot be used here: it waits for the player's move, which the open message holds
// back until it is answered.
TEST_F(WorldTest, CloggedBoardIsReshuffledAfterTheMessageAndStartsAgain) {
    Fenwaro::Data::Server::DataWriter::updateQuestData(questAnswer());
    // One clogged start only: the first board start leads to the message, the second to the
    // player's move.
    board.clogs = 1;
    ASSERT_TRUE(world.init());
    world.start();
    // 2.7667 s is 166 frames, ending exactly on the first board start. That makes the newest entry
    // the one from which the log is compared.
    run(2.7667);
    const size_t from = mark() - 1;
    run(1);
    ASSERT_EQ(view.dialog, "showPuzzleRefleshDialog");
    run(1);  // the battle waits for the player
    EXPECT_EQ(world.getBattleState(), Waiting);
    // Chosen at 4.7667. The refill follows at once, and the board starts again 0.75 s later, at
    // 5.5167.
    view.choose(0);
    run(1);
    EXPECT_EQ(logFrom(from), (Strings{
                                 "2.7667 2/3 board.startPuzzle",
                                 "2.8667 2/0 showPuzzleRefleshDialog",
                                 "4.7667 2/0 board.refillDrops",
                                 "5.5167 2/3 board.startPuzzle",
                             }));
    EXPECT_EQ(world.getBattleState(), PlayerMove);
}

// Sends the same taps in eight states. No frame runs between them, so World cannot leave the state
// that was set by itself, and only PlayerMove may let them through.
TEST_F(WorldTest, PlayerActionsActOnlyInThePlayersMove) {
    startQuest();
    const struct {
        BattleSequence state;
        bool acts;
    } cases[] = {{Waiting, false}, {StartTurn, false}, {StartPuzzle, false}, {PlayerMove, true},
                 {Swiping, false}, {Erasing, false},   {EnemyAttack, false}, {FinishTurn, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        world.setBattleState(c.state);
        // Cleared in every round, or a target locked during the PlayerMove round would carry over
        // into the later ones.
        progress().mCurTargetEnemyIdx = -1;
        const size_t from = mark();
        world.onTapHelp();
        world.onPartyIconTapped(0);
        view.choose(0);
        world.onEnemyTapped(1);
        world.onPartyIconLongTapped(3);  // an empty slot
        // Comes last because it opens the skill panel and moves the battle to Waiting, where the
        // taps before it would be ignored.
        world.onPartyIconLongTapped(5);
        const Strings expected =
            c.acts ? Strings{"help", "showSkillDialog waiting  / ", "runTargetEnemyAnimation 1",
                             "showAllySkillInfo 5 leader", "board.stopPuzzle"}
                   : Strings{};
        Strings got;
        // Cuts time and states off each line. The time fills six characters, so a search from
        // index 7 finds the second space: in "2.7833 2/9 finishCombo" it is at 10 and the call
        // begins at 11. This holds while the time stays below 10 s.
        for (const auto& line : logFrom(from))
            got.push_back(line.substr(line.find(' ', 7) + 1));
        if (c.acts) got[0] = got[0] == "showHelpDialog" ? "help" : got[0];
        EXPECT_EQ(got, expected);
        EXPECT_EQ(world.isSkillInfoShown(), c.acts);
        EXPECT_EQ(progress().mCurTargetEnemyIdx, c.acts ? 1 : -1);
        if (c.acts) {
            EXPECT_EQ(world.getBattleState(), Waiting);
            // Lifting the finger goes back to StartPuzzle instead of PlayerMove, since opening the
            // panel stopped the board and it has to be started again.
            world.onPartyIconTouchEnded(5);
            EXPECT_EQ(lastCall(), "hideAllySkillInfo");
            EXPECT_EQ(world.getBattleState(), StartPuzzle);
        }
        world.onPartyIconTouchEnded(5);  // nothing without the panel
        EXPECT_FALSE(world.isSkillInfoShown());
    }
}

TEST_F(WorldTest, BackDuringThePlayersMoveOpensHelpAndWinsNothing) {
    startQuest();
    world.onTapBack();
    EXPECT_EQ(lastCall(), "showHelpDialog");
    // Time passes with the help open to show that the back key triggers no delayed end of the
    // quest.
    run(5);
    EXPECT_EQ(world.getSequence(), World::Battle);
    EXPECT_EQ(progress().mProgressFlag, QuestProgressDataManager::Running);
}

// Retreating from a running battle counts as a loss, just like giving up after a defeat.
TEST_F(WorldTest, GiveUpFromTheHelpMenuRetreats) {
    startQuest();
    world.giveup();
    EXPECT_EQ(view.dialog, "showGiveupDialog 0");
    view.choose(0);
    EXPECT_EQ(lastCall(), "finishQuest");
    EXPECT_EQ(progress().mProgressFlag, QuestProgressDataManager::Lost);
}

// No quest data has been stored here, so init must refuse before it touches the view or the board.
TEST_F(WorldTest, InitFailsWithoutAQuestToSetUp) {
    EXPECT_FALSE(world.init());
    EXPECT_EQ(logFrom(0), Strings{});
}

TEST_F(WorldTest, PausedWorldDoesNothingInItsFrames) {
    Fenwaro::Data::Server::DataWriter::updateQuestData(questAnswer());
    ASSERT_TRUE(world.init());
    world.start();
    // Stops 0.1 s short of the moment at which setupHelpMapInfo is normally logged, so the pause
    // falls just before a visible step.
    run(0.9);
    world.pause();
    // The harness keeps advancing the scheduler and calling update, so it is World itself that has
    // to stand still.
    run(5);
    EXPECT_EQ(logFrom(0, "setupHelpMapInfo"), Strings{});
    world.resume();
    // The held-back step is made up for once after resuming, however long the pause was.
    run(0.1);
    EXPECT_EQ(logFrom(0, "setupHelpMapInfo").size(), 1u);
}

// Steers the battle as a scripted one would.
class ScriptedController final : public WorldController {
public:
    // Receives the state the battle is about to take and returns the one it shall take instead;
    // returning it unchanged leaves the battle alone. The count shows how often a battle start was
    // offered.
    BattleSequence hookStartBattle(BattleSequence next) override {
        ++startBattles;
        return skipStart ? StartTurn : next;
    }
    BattleSequence hookStartTurn(BattleSequence next) override { return holdTurn ? Waiting : next; }
    BattleSequence hookFinishTurn(BattleSequence next) override { return holdEnd ? Waiting : next; }
    // With all flags false the controller changes nothing, so a test switches on just the
    // redirection it needs.
    bool skipStart = false;
    bool holdTurn = false;
    bool holdEnd = false;
    int startBattles = 0;
};

// A hook replaces the step itself: whatever the skipped state would have done, such as showing
// enemies or ageing skill turns, does not happen.
TEST_F(WorldTest, ControllerHooksRedirectTheStartsAndTheTurnEnd) {
    ScriptedController controller;
    // Set before startQuest, because the first battle start already falls within it.
    world.setController(&controller);
    controller.skipStart = true;
    startQuest();
    // No battle transition, no enemy refresh, no heart chance.
    EXPECT_EQ(logFrom(0, "Transition"), Strings{});
    EXPECT_EQ(logFrom(0, "setEnemyHP"), Strings{});
    EXPECT_EQ(board.heart, 0);
    EXPECT_EQ(controller.startBattles, 1);

    // Returning Waiting parks the battle at the end of the turn; it stays there until a state is
    // set from outside, as is done below.
    controller.holdEnd = true;
    playTurn();
    run(3);
    EXPECT_EQ(logFrom(0, "setAllySkillTurn"), Strings{});
    EXPECT_EQ(world.getBattleState(), Waiting);
    world.setBattleState(StartTurn);
    // Switched on before any frame runs, so the turn just released is caught at its start and does
    // not reach the player's move.
    controller.holdTurn = true;
    run(1);
    EXPECT_EQ(world.getBattleState(), Waiting);
}

}  // namespace
}  // namespace world_test

namespace world_test {
namespace {

// When the next wave cannot be set up, the battle must leave the turn end and wait; staying there
// would run it again every frame and show the skill turns repeatedly.
TEST_F(WorldTest, RefusedNextWaveEndsTheQuestOnceInsteadOfLooping) {
    startQuest();
    killWave();
    Fenwaro::Data::Local::DungeonDataManager::getInstance()->clear();  // the stage is gone
    playTurn();
    run(5);
    ASSERT_EQ(view.dialog, "showRequestFailedDialog");
    // One turn end only: the skill turns were shown once, the battle waits for the message.
    EXPECT_EQ(logFrom(0, "setAllySkillTurn 0").size(), 1u);
    EXPECT_EQ(world.getBattleState(), Waiting);
    // Dismissing the message ends the quest as a loss, although the wave had been beaten.
    view.choose(0);
    EXPECT_EQ(lastCall(), "finishQuest");
    EXPECT_EQ(progress().mProgressFlag, QuestProgressDataManager::Lost);
}

}  // namespace
}  // namespace world_test
