// A battle killed at random moments: a child process plays a scripted quest (the endpoints' bodies
// saved, World's progress saved at set-up, start and end, the files removed when the result is
// answered) and is killed with SIGKILL at a random moment of it, many times. At each next start the files
// that are there decode whole, and data sync resumes the battle, opens its result or clears them all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ProcessState.h"
#include "engine/storage/Files.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/quest/QuestResume.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/quest/world/World.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/data/quest/QuestTestSupport.h"
#include "tests/game/quest/world/BattleFakes.h"

namespace {

namespace Paths = Fenwaro::InterruptionDataPath;
using Fenwaro::Data::Local::QuestProgressDataManager;
using Fenwaro::Data::Local::QuestResumeAction;
using Fenwaro::Scenes::Quest::World;

// At least this many kills, and more (up to the cap) until every outcome and flag has been met, so a
// slow or busy machine still covers them all.
constexpr int kMinKills = 60;
constexpr int kMaxKills = 400;
// Each stage of a quest lasts a little, as it does on a phone, so that every mix of files is met.
constexpr auto kStagePause = std::chrono::microseconds(300);

class KilledBattleTest : public quest_test::QuestDataTest {
protected:
    // One quest to its end, as the game plays it: the quest start's bodies saved by the endpoints,
    // World set up and started, the three waves won (or the quest given up), the files removed when
    // the quest result is answered.
    static void playQuest(bool win) {
        using namespace world_test;
        auto quiet = [](const std::string&) {};
        ManualScheduler scheduler;
        FakeBattleView view{scheduler, quiet};
        FakeBoard board{quiet};
        FakeContinueRequester continues;
        World world{view, &board, scheduler, continues};
        board.listener = &world;
        long frame = 0;
        auto run = [&](double seconds) {
            for (long i = 0; i < std::lround(seconds * 60); ++i) {
                scheduler.advanceTo(static_cast<double>(++frame) / 60);
                world.update(1.0f / 60);
            }
        };
        auto runUntilPlayerMove = [&] {
            for (int i = 0; i < 60 * 30 && !world.isAllowUserAction(); ++i)
                run(1.0 / 60);
        };

        const std::string helpers = pack(helperListAnswer());
        const std::string quest = pack(questAnswer());
        Fenwaro::Data::InterruptionFile::saveBody(Paths::QuestHelperListDataPath, helpers.data(),
                                                  helpers.size());
        Fenwaro::Data::Server::DataWriter::updateUserFriendDataForFriendAvailable(helperListAnswer());
        std::this_thread::sleep_for(kStagePause);
        Fenwaro::Data::InterruptionFile::saveBody(Paths::QuestDataPath, quest.data(), quest.size());
        Fenwaro::Data::Server::DataWriter::updateQuestData(questAnswer());
        std::this_thread::sleep_for(kStagePause);
        if (!world.init()) ::_exit(3);
        std::this_thread::sleep_for(kStagePause);
        world.start();
        runUntilPlayerMove();
        std::this_thread::sleep_for(kStagePause);
        if (win) {
            for (int wave = 0; wave < 3; ++wave) {
                for (auto* enemy : QuestProgressDataManager::getInstance()->getEnemyZelvakInfoList())
                    enemy->setCurrentHP(0);
                world.onPuzzleSwipeBegan();
                world.onPuzzleSwipeFinished(false, 3);
                world.onPuzzleEvalBegan();
                world.onPuzzleFinished();
                board.idle = true;
                if (wave < 2) runUntilPlayerMove();
            }
            run(5);
        } else {
            world.giveup();
        }
        view.choose(0);  // the advice, or the give-up question
        std::this_thread::sleep_for(kStagePause);
        Fenwaro::Data::Local::removeAllInterruptionData();
        std::this_thread::sleep_for(kStagePause);
    }

    // A child playing one quest, won or given up. It says when it has begun.
    static pid_t startChild(bool win) {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(4);
            playQuest(win);
            ::_exit(0);
        }
        ::close(ready[1]);
        char go = 0;
        const bool started = pid > 0 && ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        return started ? pid : -1;
    }

    // The microseconds a quest takes to play through on this machine and build.
    static long questLength(bool win) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = startChild(win);
        int status = 0;
        if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return -1;
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count());
    }

    static bool readDecrypted(const char* path, std::vector<std::uint8_t>& bytes) {
        return Keltra::FileUtils::getInstance()->readDataFromFileInWDWithBlowfish(path, Paths::getBFKey(),
                                                                                  bytes);
    }

    // The progress file whole: its padding intact and the compact JSON of all ten keys, in order.
    static bool progressWhole(const std::vector<std::uint8_t>& bytes, int& flag) {
        if (bytes.empty() || bytes.size() % 8 != 0) return false;
        const std::uint8_t pad = bytes.back();
        if (pad < 1 || pad > 8) return false;
        for (std::size_t i = bytes.size() - pad; i < bytes.size(); ++i)
            if (bytes[i] != pad) return false;
        const std::string text(bytes.begin(), bytes.end() - pad);
        static const std::regex kWhole(
            R"(\{"progress_flag":(-?\d+),"cur_battle":-?\d+,"cur_get_coin_count":-?\d+,"cur_get_ofuda_count":)"
            R"(-?\d+,"cur_get_exp":-?\d+,"cur_target_enemy_idx":-?\d+,"max_player_hp":-?\d+,"cur_player_hp":)"
            R"(-?\d+,"withstand_count":-?\d+,"boost_heal_drop_rate":-?\d+(\.\d+)?\})");
        std::smatch match;
        if (!std::regex_match(text, match, kWhole)) return false;
        flag = std::stoi(match[1]);
        return true;
    }
};

TEST_F(KilledBattleTest, FilesDecodeWholeAndDataSyncResumesOrClearsThem) {
    const std::string root = engine::Files::getInstance().getWritablePath();
    const std::string helpers = pack(helperListAnswer());
    const std::string quest = pack(questAnswer());
    const std::set<std::string> known = {"qd.dat", "qhld.dat", "pd.dat"};
    std::mt19937 random(20261227);
    // The kills fall all over a quest, however fast this machine and build play it.
    const long longest = std::max(questLength(true), questLength(false));
    ASSERT_GT(longest, 0) << "a quest does not play through";
    ASSERT_TRUE(Fenwaro::Data::Local::removeAllInterruptionData());
    std::map<QuestResumeAction, int> outcomes;
    std::map<int, int> flags;

    const auto covered = [&] {
        return outcomes[QuestResumeAction::Battle] > 0 && outcomes[QuestResumeAction::QuestResult] > 0 &&
               outcomes[QuestResumeAction::None] > 0 && flags[QuestProgressDataManager::SetUp] > 0 &&
               flags[QuestProgressDataManager::Running] > 0 && flags[QuestProgressDataManager::Won] > 0 &&
               flags[QuestProgressDataManager::Lost] > 0;
    };
    for (int kill = 0; kill < kMaxKills && (kill < kMinKills || !covered()); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t child = startChild(kill % 2 == 0);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, longest)(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Killed, or through before the kill came.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

        // The next start: a fresh process over the same directory, with the master data and the
        // player's creatures loaded before data sync looks at the files.
        engine::ProcessState::resetAll();
        engine::Files::getInstance().setWritablePath(root);
        loadMaster();
        loadOwned();

        using Fenwaro::Data::InterruptionFile::exists;
        const bool hasHelpers = exists(Paths::QuestHelperListDataPath);
        const bool hasQuest = exists(Paths::QuestDataPath);
        const bool hasProgress = exists(Paths::ProgressDataPath);
        std::vector<std::uint8_t> bytes;
        if (hasHelpers) {
            ASSERT_TRUE(readDecrypted(Paths::QuestHelperListDataPath, bytes));
            ASSERT_EQ(std::string(bytes.begin(), bytes.end()), helpers) << "the helper list is torn";
        }
        if (hasQuest) {
            ASSERT_TRUE(readDecrypted(Paths::QuestDataPath, bytes));
            ASSERT_EQ(std::string(bytes.begin(), bytes.end()), quest) << "the quest is torn";
        }
        int flag = -1;
        if (hasProgress) {
            ASSERT_TRUE(readDecrypted(Paths::ProgressDataPath, bytes));
            ASSERT_TRUE(progressWhole(bytes, flag))
                << "the progress is torn: " << std::string(bytes.begin(), bytes.end());
            ++flags[flag];
        }

        const bool all = hasHelpers && hasQuest && hasProgress;
        const QuestResumeAction expected = !all                     ? QuestResumeAction::None
                                           : flag == 1              ? QuestResumeAction::Battle
                                           : flag == 2 || flag == 3 ? QuestResumeAction::QuestResult
                                                                    : QuestResumeAction::None;
        const QuestResumeAction action = Fenwaro::Data::Local::resumeInterruptedQuest();
        EXPECT_EQ(action, expected) << "files " << hasHelpers << hasQuest << hasProgress << " flag " << flag;
        ++outcomes[action];
        auto& restored = *Fenwaro::Data::Server::QuestDataManager::getInstance();
        if (action == QuestResumeAction::None) {
            EXPECT_FALSE(exists(Paths::QuestHelperListDataPath));
            EXPECT_FALSE(exists(Paths::QuestDataPath));
            EXPECT_FALSE(exists(Paths::ProgressDataPath));
        } else {
            EXPECT_EQ(restored.getStageChallengeId(), 777);
            ASSERT_NE(restored.getHelperInfo(), nullptr);
            EXPECT_EQ(restored.getHelperInfo()->getUserId(), 500) << "the helper comes back with the quest";
        }
        // Nothing half-written is left beside them once the directory has been opened.
        if (std::filesystem::exists(root + "/idp")) {
            for (const auto& entry : std::filesystem::directory_iterator(root + "/idp")) {
                EXPECT_TRUE(known.count(entry.path().filename().string())) << entry.path();
            }
        }

        ASSERT_TRUE(Fenwaro::Data::Local::removeAllInterruptionData());
    }

    // Every way out was met: resumed, sent to the result, cleared; and every saved flag was found.
    EXPECT_GT(outcomes[QuestResumeAction::Battle], 0);
    EXPECT_GT(outcomes[QuestResumeAction::QuestResult], 0);
    EXPECT_GT(outcomes[QuestResumeAction::None], 0);
    for (int f : {QuestProgressDataManager::SetUp, QuestProgressDataManager::Running,
                  QuestProgressDataManager::Won, QuestProgressDataManager::Lost})
        EXPECT_GT(flags[f], 0) << "flag " << f;
}

}  // namespace
