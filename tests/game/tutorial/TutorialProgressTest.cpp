// The tutorial's progress tables: where a resumed or started battle goes, which page the tutorial menu
// opens on, how a sent result advances the value and how a lost quest rolls it back, with what is
// stored and flushed.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Fenwaro::Scenes::Tutorial;
using Battle = TutorialBattle;
using Page = TutorialMenuPage;

// Checks the pure mappings from a progress value to a battle or menu page, and the two writers
// that move the stored value forward or back. Each test gets its own settings file in a temporary
// directory, so no value leaks in from another. The writers are checked in three places: what they
// return, what the preference manager then holds, and what has reached the file, which
// flushedProgress reads as plain text without going through the settings store.
struct TutorialProgressTest : ::testing::Test {
    engine::testing::TestApp app;
    fwtest::TempDir dir{"fw-tutorial-progress"};

    void SetUp() override { engine::SettingsStore::getInstance().setFilePath(dir / "settings.json"); }
    static Fenwaro::Data::Local::PreferenceManager* prefs() {
        return Fenwaro::Data::Local::PreferenceManager::getInstance();
    }
    // The value written to the settings file, as another start of the app would read it.
    std::optional<int> flushedProgress() const {
        std::ifstream in(dir / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // The key must be spelled exactly as it is stored; with any other spelling the search
        // finds nothing and the checks on the file fail.
        const auto key = s.find("\"turorial_progress\"");
        // A missing key gives an empty optional and not 0, so a value that was never written
        // cannot be mistaken for a stored 0.
        if (key == std::string::npos) return std::nullopt;
        std::size_t at = s.find(':', key);
        if (at == std::string::npos) return std::nullopt;
        ++at;
        while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])))
            ++at;
        // stoi stops at the first character after the number, so the comma or brace behind it does
        // no harm, and it accepts the minus sign that the -1 case needs.
        return std::stoi(s.substr(at));
    }
};

TEST_F(TutorialProgressTest, BattlesResumeAndStartByTheStoredValue) {
    struct Case {
        int progress;
        std::optional<Battle> resumed;
        Battle started;
    };
    // The two columns part at 1 and 4: the interrupted battle is the one just fought, but a new
    // start is the next one. Values outside the table resume nothing, yet a start always has a
    // battle.
    const Case cases[] = {
        {0, Battle::Quest1, Battle::Quest1},
        {1, Battle::Quest1, Battle::Quest2},
        {2, Battle::Quest2, Battle::Quest2},
        {3, Battle::Quest2, Battle::Quest2},
        {4, Battle::Quest2, Battle::Quest3},
        {5, Battle::Quest3, Battle::Quest3},
        {6, Battle::Quest3, Battle::Quest3},
        {7, Battle::Quest3, Battle::Quest3},
        // The third result was sent: a resumed battle is an ordinary one, a new start the third.
        {8, Battle::Normal, Battle::Quest3},
        {9, Battle::Normal, Battle::Quest3},
        {12, std::nullopt, Battle::Quest3},
        {-1, std::nullopt, Battle::Quest3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resumedBattleFor(c.progress), c.resumed) << c.progress;
        EXPECT_EQ(startedBattleFor(c.progress), c.started) << c.progress;
    }
}

TEST_F(TutorialProgressTest, TheMenuOpensOnThePageOfTheValue) {
    // The values go round in threes up to 8: before a battle, its result, then the page to visit.
    // Only 6 breaks the dungeon list pattern with the reinforcement page.
    const std::pair<int, Page> cases[] = {
        {0, Page::QuestDungeon}, {1, Page::QuestResult}, {2, Page::ZelvakTop},       {3, Page::QuestDungeon},
        {4, Page::QuestResult},  {5, Page::ZelvakTop},   {6, Page::ZelvakReinforce}, {7, Page::QuestResult},
        {8, Page::GachaTop},     {9, Page::StoneGacha},  {10, Page::None},           {12, Page::None},
        {-1, Page::None},
    };
    for (const auto& [progress, page] : cases)
        EXPECT_EQ(menuPageFor(progress), page) << progress;
}

TEST_F(TutorialProgressTest, WritersStoreAndFlushTheNextValue) {
    struct Case {
        int stored;
        int afterResult;
        int afterRollback;
    };
    // Advancing goes to the next of 2, 5 and 8: 0 and 1 give 2, 2 to 4 give 5, 5 to 8 give 8.
    // Rolling back gives 0 up to 3, 3 for 4 to 6 and 6 for 7 to 9. 9 no longer advances, and 12
    // and -1 are left alone by both.
    const Case cases[] = {
        {0, 2, 0}, {1, 2, 0}, {2, 5, 0}, {3, 5, 0}, {4, 5, 3},    {5, 8, 3},
        {6, 8, 3}, {7, 8, 6}, {8, 8, 6}, {9, 9, 6}, {12, 12, 12}, {-1, -1, -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(prefs()->saveTutorialProgressFlag(c.stored));
        EXPECT_EQ(advanceProgressAfterQuestResult(), c.afterResult) << c.stored;
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), c.afterResult) << c.stored;
        EXPECT_EQ(flushedProgress(), c.afterResult) << c.stored;

        // Stored again because the advance above has changed the value; the rollback must start
        // from the same one.
        ASSERT_TRUE(prefs()->saveTutorialProgressFlag(c.stored));
        EXPECT_EQ(rollBackProgress(), c.afterRollback) << c.stored;
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), c.afterRollback) << c.stored;
        EXPECT_EQ(flushedProgress(), c.afterRollback) << c.stored;
    }
}

TEST_F(TutorialProgressTest, AFreshInstallStartsAtZero) {
    // Nothing has been saved in this test, so the 0 is the default of an empty settings file, and
    // the advance from it must write the key for the first time.
    EXPECT_EQ(storedProgress(), 0);
    EXPECT_EQ(advanceProgressAfterQuestResult(), 2);
    EXPECT_EQ(flushedProgress(), 2);
}

}  // namespace
