// A new player's run killed by the system at chosen moments: a child process plays from the fresh install
// and is killed (SIGKILL) the frame the moment comes; the game then starts again over the same folder and
// the same server, as the phone would start it, and the player finds the run where the stored state says.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/Quest2Scene.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/services/FileUtils.h"
#include "tests/flows/FlowTest.h"
#include "tests/flows/support/Roads.h"

namespace {

// Exit codes of a child that was not killed.
constexpr int kMomentNeverCame = 3;
constexpr int kRoadFailed = 4;

class KilledRunTest : public flows::FlowTest {
protected:
    // Plays `road` in a child process that dies the frame `moment` holds; true when it died so.
    bool killedAt(const std::function<bool()>& road, const std::function<bool()>& moment) {
        // No thread may be running when the process forks (a lock held by one would stay held in the
        // child): the server and the client's worker stop here, and each side starts its own over the
        // server's players on disk.
        mInstall.stop();
        const pid_t child = ::fork();
        if (child == 0) {
            if (!mInstall.start()) ::_exit(kRoadFailed);
            static int token;
            engine::Director::getInstance()->getScheduler()->scheduleUpdate(&token, 0, [&](float) {
                if (moment()) ::raise(SIGKILL);
            });
            const bool played = road();
            ::_exit(played ? kMomentNeverCame : kRoadFailed);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
        EXPECT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        // The app starts again over what the killed one left on disk, against the server started again.
        EXPECT_TRUE(mInstall.start());
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // The game started again, through the title: the stored account goes to its data sync.
    bool restart() {
        if (!mGame.applicationDidFinishLaunching()) return false;
        return mPlayer.startAtTitle();
    }
};

TEST_F(KilledRunTest, AFirstStageKilledMidBattleResumesTheBattleAndIsWonAndPaidOnce) {
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    ASSERT_TRUE(killedAt(
        [&] {
            return mGame.applicationDidFinishLaunching() && flows::playOpening(mPlayer, "たびびと", 1) &&
                   mPlayer.settleMenu() && flows::playFirstNormalStage(mPlayer);
        },
        [&] { return mPlayer.battle() && mPlayer.dragsMade() >= 2; }));
    ASSERT_TRUE(
        Keltra::FileUtils::getInstance()->isExistFileInWD(Fenwaro::InterruptionDataPath::QuestDataPath))
        << "the started quest is on disk";
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND open = 1"), 1);

    ASSERT_TRUE(restart()) << trail();
    ASSERT_TRUE(mPlayer.syncThrough()) << trail();
    ASSERT_NE(mPlayer.battle(), nullptr) << "the battle resumes, not the menu";
    ASSERT_TRUE(mPlayer.winBattle()) << trail();
    ASSERT_TRUE(mPlayer.waitFor([&] { return mPlayer.pageId() == 0; })) << trail();
    ASSERT_TRUE(mPlayer.leaveQuestResult()) << trail();
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ?"), 1) << "one quest, started once";
    EXPECT_EQ(record("SELECT open FROM challenges WHERE user_id = ?"), 0) << "and paid out";
    EXPECT_FALSE(
        Keltra::FileUtils::getInstance()->isExistFileInWD(Fenwaro::InterruptionDataPath::QuestDataPath));
}

// The tutorial killed at chosen moments resumes where its stored progress says: a battle in the tutorial
// battle of its value, a page on the tutorial menu's first page for the value.
struct TutorialMoment {
    const char* name;
    // Reads what the killed run's player sees.
    bool (*at)(const flows::ScriptedPlayer& player, int progress);
    int progress;
    bool (*resumed)(const flows::ScriptedPlayer& player);
};

namespace Tutorial = Fenwaro::Scenes::Tutorial;

// The second battle once its first drag has been made (the drags of the first battle counted out).
bool inTheSecondBattleAfterADrag(const flows::ScriptedPlayer& p, int) {
    static int dragsBefore = -1;
    if (!dynamic_cast<Tutorial::Quest2Scene*>(p.battle())) return false;
    if (dragsBefore < 0) dragsBefore = p.dragsMade();
    return p.dragsMade() > dragsBefore;
}

bool onTutorialPage(const flows::ScriptedPlayer& p, int page) {
    return dynamic_cast<Tutorial::MenuScene*>(p.menu()) && p.pageId() == page;
}

const TutorialMoment kMoments[] = {
    {"DuringTheFirstBattle",
     [](const flows::ScriptedPlayer& p, int) {
         return dynamic_cast<Tutorial::Quest1Scene*>(p.battle()) && p.dragsMade() >= 1;
     },
     1,
     [](const flows::ScriptedPlayer& p) {
         return dynamic_cast<Tutorial::Quest1Scene*>(p.battle()) != nullptr;
     }},
    {"AfterTheFirstResultBeforeThePartyEdit",
     [](const flows::ScriptedPlayer& p, int progress) { return progress == 2 && p.pageId() == 23; }, 2,
     [](const flows::ScriptedPlayer& p) { return onTutorialPage(p, 23); }},
    {"DuringTheSecondBattle", inTheSecondBattleAfterADrag, 4,
     [](const flows::ScriptedPlayer& p) {
         return dynamic_cast<Tutorial::Quest2Scene*>(p.battle()) != nullptr;
     }},
    // Back from the reinforce result scene on the reinforce page: the same page again.
    {"AfterTheReinforce",
     [](const flows::ScriptedPlayer& p, int progress) { return progress == 6 && onTutorialPage(p, 26); }, 6,
     [](const flows::ScriptedPlayer& p) { return onTutorialPage(p, 26); }},
    // The third result taken, its guide to the gacha tab on screen: the gacha top next time.
    {"AfterTheThirdResult",
     [](const flows::ScriptedPlayer& p, int progress) { return progress == 8 && onTutorialPage(p, 0); }, 8,
     [](const flows::ScriptedPlayer& p) { return onTutorialPage(p, 42); }},
};

class KilledTutorialTest : public KilledRunTest, public ::testing::WithParamInterface<TutorialMoment> {};

TEST_P(KilledTutorialTest, ResumesWhereTheStoredProgressSays) {
    const TutorialMoment& moment = GetParam();
    ASSERT_TRUE(killedAt(
        [&] {
            return mGame.applicationDidFinishLaunching() && flows::playOpening(mPlayer, "たびびと", 1) &&
                   flows::playTutorial(mPlayer);
        },
        [&] { return moment.at(mPlayer, prefs()->getTutorialProgressFlag()); }));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), moment.progress);
    ASSERT_TRUE(restart()) << trail();
    ASSERT_TRUE(mPlayer.syncThrough()) << trail();
    EXPECT_TRUE(mPlayer.waitFor([&] { return moment.resumed(mPlayer); }, 30)) << trail();
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledTutorialTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<TutorialMoment>& moment) {
                             return moment.param.name;
                         });

}  // namespace
