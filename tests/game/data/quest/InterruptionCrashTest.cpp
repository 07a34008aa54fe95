#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "tests/game/data/quest/QuestTestSupport.h"

namespace {

using Fenwaro::Data::Local::QuestProgressDataManager;
namespace Path = Fenwaro::InterruptionDataPath;
namespace File = Fenwaro::Data::InterruptionFile;
using namespace quest_test;

class InterruptionCrashTest : public QuestDataTest {
protected:
    // Two versions of each file, of different lengths, so that a mix of both cannot pass as either.
    std::string mQuest[2] = {pack(questAnswer(500)), pack(questAnswer(501, 103))};
    std::string mHelpers[2] = {pack(helperListAnswer()),
                               pack(ValueMap{{"data", ValueMap{{"user_friends", 0}}}})};

    void writeVersion(int v) const {
        QuestProgressDataManager& progress = *QuestProgressDataManager::getInstance();
        progress.mProgressFlag = v + 1;
        progress.mCurGetCoinCount = v * 123456;
        const bool ok =
            File::saveBody(Path::QuestDataPath, mQuest[v].data(), mQuest[v].size()) &&
            File::saveBody(Path::QuestHelperListDataPath, mHelpers[v].data(), mHelpers[v].size()) &&
            progress.serialize();
        if (!ok) ::_exit(3);
    }

    // Which version the file holds, whole; -1 when it is neither.
    static int versionOf(const char* path, const std::string (&versions)[2]) {
        std::vector<std::uint8_t> data;
        if (!Keltra::FileUtils::getInstance()->readDataFromFileInWDWithBlowfish(path, Path::getBFKey(), data))
            return -1;
        const std::string bytes(data.begin(), data.end());
        engine::ValueMap decoded;
        if (!File::decodeBody(bytes.data(), bytes.size(), decoded)) return -1;
        for (int v = 0; v < 2; ++v)
            if (bytes == versions[v]) return v;
        return -1;
    }
};

// A writer killed at any moment leaves every file as it was before or after the save, never torn.
TEST_F(InterruptionCrashTest, FilesDecodeWholeAfterAKillAtAnyMoment) {
    writeVersion(0);
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int sawNew = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                writeVersion(i % 2);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        const int quest = versionOf(Path::QuestDataPath, mQuest);
        const int helpers = versionOf(Path::QuestHelperListDataPath, mHelpers);
        EXPECT_NE(quest, -1) << "round " << round;
        EXPECT_NE(helpers, -1) << "round " << round;
        QuestProgressDataManager& progress = *QuestProgressDataManager::getInstance();
        progress.mProgressFlag = -1;
        EXPECT_TRUE(progress.deserialize()) << "round " << round;
        EXPECT_TRUE(progress.mProgressFlag == 1 || progress.mProgressFlag == 2) << "round " << round;
        sawNew += quest == 1;
    }
    // Not a timing claim: only that the writer got through a save now and then, so the kills hit saves.
    RecordProperty("rounds_with_the_second_version", sawNew);
}

}  // namespace
