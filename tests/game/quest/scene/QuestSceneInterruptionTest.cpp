// A battle killed at random moments: a child process plays the stage against its own local server and
// is killed at a chosen frame; the interruption files it leaves must decode whole, and the next start
// resumes the battle, opens the quest result or clears them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestHelperListManager.h"
#include "game/data/quest/QuestResume.h"
#include "tests/game/quest/scene/QuestSceneTestSupport.h"

// The process environment as POSIX defines it, declared by hand because the standard leaves that
// to the program. runChild copies it for the child.
extern char** environ;

namespace questscene_test {
namespace {

namespace Path = Fenwaro::InterruptionDataPath;
using Fenwaro::Data::Local::QuestResumeAction;

// Doubles as the switch: while it is unset, the child's body is skipped in SetUp.
constexpr const char* kChildDir = "FENWARO_BATTLE_CHILD_DIR";
constexpr const char* kChildFrame = "FENWARO_BATTLE_CHILD_FRAME";

// Not a test of its own: the body the parent runs in a child process.
class QuestSceneChild : public QuestSceneTest {
protected:
    // The skip comes before the base SetUp, so an ordinary run of the whole binary neither logs in
    // nor starts a stage here.
    void SetUp() override {
        if (!std::getenv(kChildDir)) GTEST_SKIP() << "runs only as the child of the interruption test";
        QuestSceneTest::SetUp();
    }
};

// Has no normal end: it dies by SIGKILL at the chosen frame or after the loop. A failed assertion
// instead exits with an ordinary code, which the parent tells apart from the kill.
TEST_F(QuestSceneChild, PlaysTheStageUntilKilled) {
    // The stage is started again so that its files land where the parent looks.
    engine::Files::getInstance().setWritablePath(std::getenv(kChildDir));
    // The base SetUp stored the downloads under the previous writable path, so the new folder
    // needs its own copy before the battle opens.
    ASSERT_NO_FATAL_FAILURE(writeDownloads());
    endpoint_test::Recorder r;
    ASSERT_TRUE(Fenwaro::API::FriendsAvailable::getInstance()->request(&r, 1, kDungeon, kStage));
    ASSERT_TRUE(waitFor(r, 1));
    const int helper = mirror().getUserFriendInfoList()[0]->getUserId();
    ASSERT_TRUE(Fenwaro::API::QuestStage::getInstance()->request(&r, 2, kDungeon, kStage,
                                                                 mirror().getPartyId(), helper));
    ASSERT_TRUE(waitFor(r, 2));
    // Compared with mApp.frame(), the app's own count, so frames spent opening the battle count
    // too. A number already passed by then kills at the first step.
    const long killAt = std::atol(std::getenv(kChildFrame));
    ASSERT_NE(open(), nullptr);
    const auto step = [&] {
        mApp.step();
        // SIGKILL cannot be caught, so no destructor or exit handler gets to finish a file. The
        // test is >= because the count may move on outside this lambda, in open() or during a
        // drag.
        if (static_cast<long>(mApp.frame()) >= killAt) ::raise(SIGKILL);
    };
    // 3600 steps against a killAt of at most 2400: each pass steps at least one frame, so the kill
    // comes before the loop runs out.
    for (int f = 0; f < 60 * 60; ++f) {
        if (world().isAllowUserAction()) {
            // With the living enemies at 1 HP one drag is enough to clear a wave, which moves the
            // battle through its stages and lets the kill land in different ones.
            for (auto* enemy : progress().getEnemyZelvakInfoList())
                if (!enemy->isDead()) enemy->setCurrentHP(1);
            dealFiveOfLeader();
            dragFive();
        }
        // A message dialog is tapped away so that play goes on behind it.
        if (auto* tip = dialog<Keltra::MessageDialog>())
            mApp.tap(engine::testing::TestApp::centerOf(tip->getButton()));
        step();
    }
    ::raise(SIGKILL);
}

class QuestSceneInterruptionTest : public QuestSceneTest {
protected:
    // Runs the child until it is killed at `frame`; its exit status.
    int runChild(const std::string& dir, long frame) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back(std::string(kChildDir) + "=" + dir);
        env.push_back(std::string(kChildFrame) + "=" + std::to_string(frame));
        std::vector<char*> envp;
        // Pointers are taken after the last push_back, since a growing vector moves its strings
        // and would leave earlier pointers dangling. The array must end in a null.
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // The child is this same test binary, found through Linux's /proc and narrowed by the
        // filter to the one body above.
        std::string self = "/proc/self/exe", filter = "--gtest_filter=QuestSceneChild.*";
        char* argv[] = {self.data(), filter.data(), nullptr};
        // The child's own report is not this test's.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns the error number itself and leaves errno out of it. The -1 returned
        // on failure does not count as death by a signal, so the caller's check fails.
        const int spawned = posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) return -1;
        // Waiting both reaps the child and makes sure it has stopped writing before its files are
        // read.
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(QuestSceneInterruptionTest, KilledAtRandomMomentsTheFilesDecodeWholeAndTheNextStartResumesOrClears) {
    // A fixed seed, so a failing frame comes up again on the next run with the same standard
    // library.
    std::mt19937 random(16);
    std::uniform_int_distribution<long> frames(1, 60 * 40);
    const auto& files = *Keltra::FileUtils::getInstance();
    int resumed = 0;
    for (int run = 0; run < 10; ++run) {
        const long frame = frames(random);
        SCOPED_TRACE("killed at frame " + std::to_string(frame));
        // A folder per run, so files left by one kill cannot be taken for those of the next.
        const std::string dir = mDir / ("run" + std::to_string(run));
        ASSERT_TRUE(engine::Files::getInstance().createDirectories(dir));
        const int status = runChild(dir, frame);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // From here the parent's own managers read and clear the files the child left.
        engine::Files::getInstance().setWritablePath(dir);
        ASSERT_TRUE(files.isExistFileInWD(Path::QuestDataPath));
        ASSERT_TRUE(files.isExistFileInWD(Path::QuestHelperListDataPath));
        // The progress file may be absent, but the two files checked above must exist however
        // early the kill came. When present it has to parse, and the range check relies on the
        // flags being numbered in order from SetUp to Lost.
        if (files.isExistFileInWD(Path::ProgressDataPath)) {
            int flag = -1;
            EXPECT_TRUE(QuestProgressDataManager::parseProgressFlag(savedBody(Path::ProgressDataPath), flag));
            EXPECT_GE(flag, QuestProgressDataManager::SetUp);
            EXPECT_LE(flag, QuestProgressDataManager::Lost);
        }
        // As data sync does at the next start.
        const QuestResumeAction action = Fenwaro::Data::Local::resumeInterruptedQuest();
        // Read after the resume, from the manager in memory, so it shows what the next start would
        // work with.
        const int flag = progress().mProgressFlag;
        switch (action) {
            case QuestResumeAction::Battle:
                ++resumed;
                EXPECT_EQ(flag, QuestProgressDataManager::Running);
                EXPECT_GT(Fenwaro::Data::Server::QuestDataManager::getInstance()->getStageChallengeId(), 0);
                break;
            case QuestResumeAction::QuestResult:
                EXPECT_TRUE(flag == QuestProgressDataManager::Won || flag == QuestProgressDataManager::Lost);
                break;
            // Nothing to resume means all three files are gone, so a later start cannot pick up
            // half a battle.
            case QuestResumeAction::None:
                EXPECT_FALSE(files.isExistFileInWD(Path::QuestDataPath));
                EXPECT_FALSE(files.isExistFileInWD(Path::ProgressDataPath));
                EXPECT_FALSE(files.isExistFileInWD(Path::QuestHelperListDataPath));
                break;
        }
    }
    // Without this the loop could pass with ten cleared battles and never check a resumed one.
    EXPECT_GT(resumed, 0) << "most moments fall inside the running battle";
}

}  // namespace
}  // namespace questscene_test
