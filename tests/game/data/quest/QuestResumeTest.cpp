/*
 * Checks what a start of the game does with the files of an interrupted quest. Each case lays down
 * some of the three files, calls resumeInterruptedQuest on a memory that holds only master data
 * and owned creatures, and looks at the action, the files and the stores. The files stand or fall
 * together: if one is absent or unreadable, or the flag calls for nothing, all are removed.
 */
#include "game/data/quest/QuestResume.h"

#include <string>

#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "tests/game/data/quest/QuestTestSupport.h"

namespace {

using Fenwaro::Data::Local::QuestProgressDataManager;
using Fenwaro::Data::Local::QuestResumeAction;
namespace Path = Fenwaro::InterruptionDataPath;
namespace File = Fenwaro::Data::InterruptionFile;
using namespace quest_test;

class QuestResumeTest : public QuestDataTest {};

TEST_F(QuestResumeTest, RunningBattleResumesEndedOneShowsItsResultElseFilesGo) {
    const auto& files = *Keltra::FileUtils::getInstance();
    const std::string quest = pack(questAnswer(502));
    const std::string helpers = pack(helperListAnswer());
    // Flag 1 leads back into the battle, 2 and 3 lead to the result, and other values lead
    // nowhere. A flag that is absent reads as 0 and ends the same way as a quest that was only set
    // up.
    const struct {
        const char* name;
        bool questFile;
        bool helperFile;
        std::string progress;  // "" for no file
        QuestResumeAction action;
    } cases[] = {
        {"running", true, true, R"({"progress_flag":1})", QuestResumeAction::Battle},
        {"won", true, true, R"({"progress_flag":2})", QuestResumeAction::QuestResult},
        {"lost", true, true, R"({"progress_flag":3})", QuestResumeAction::QuestResult},
        {"set up only", true, true, R"({"progress_flag":0})", QuestResumeAction::None},
        {"flag missing", true, true, R"({"cur_battle":1})", QuestResumeAction::None},
        {"unknown flag", true, true, R"({"progress_flag":4})", QuestResumeAction::None},
        {"progress unreadable", true, true, "{\"progress_flag\":1", QuestResumeAction::None},
        {"no progress", true, true, "", QuestResumeAction::None},
        {"no quest file", false, true, R"({"progress_flag":1})", QuestResumeAction::None},
        {"no helper list", true, false, R"({"progress_flag":1})", QuestResumeAction::None},
    };
    for (const auto& c : cases) {
        // The friend list is left empty on purpose here, so the helper has to come from the saved
        // list.
        engine::ProcessState::resetAll();
        loadMaster();
        loadOwned();
        // A file the case does not want counts as saved, so one result covers all three.
        const bool saved =
            (!c.questFile || File::saveBody(Path::QuestDataPath, quest.data(), quest.size())) &&
            (!c.helperFile ||
             File::saveBody(Path::QuestHelperListDataPath, helpers.data(), helpers.size())) &&
            (c.progress.empty() ||
             files.saveStringToFileWithBlowfish(Path::ProgressDataPath, Path::getBFKey(), c.progress));
        ASSERT_TRUE(saved) << c.name;

        EXPECT_EQ(Fenwaro::Data::Local::resumeInterruptedQuest(), c.action) << c.name;
        const bool kept = c.action != QuestResumeAction::None;
        EXPECT_EQ(files.isExistFileInWD(Path::QuestDataPath), kept) << c.name;
        EXPECT_EQ(files.isExistFileInWD(Path::QuestHelperListDataPath), kept) << c.name;
        EXPECT_EQ(files.isExistFileInWD(Path::ProgressDataPath), kept) << c.name;
        if (kept) {
            // The helper came back with the helper list, so the battle sets up again from the start.
            ASSERT_TRUE(QuestProgressDataManager::getInstance()->init()) << c.name;
            EXPECT_EQ(QuestProgressDataManager::getInstance()->mCurBattle, 0);
            EXPECT_TRUE(Fenwaro::Data::Local::removeAllInterruptionData());
        } else {
            // The quest body is readable in several of these cases, yet nothing of it may stay in
            // memory once the resume is given up.
            EXPECT_EQ(Fenwaro::Data::Server::QuestDataManager::getInstance()->getQuestInfo(), nullptr)
                << c.name;
        }
        // Leaves no files for the next case. It must also succeed when they are already gone, as
        // they are here in a passing round.
        EXPECT_TRUE(Fenwaro::Data::Local::removeAllInterruptionData()) << c.name;
    }
}

}  // namespace
