// The tutorial dungeon of the local server's master data: the tutorial's list finds it, the normal
// dungeon lists never show it.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/scenes/menu/quest/QuestDungeonContents.h"
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
namespace Dungeon = Fenwaro::Constants::Dungeon;
using Fenwaro::Scenes::Menu::QuestDungeonContents;

// Looks at one dungeon from two sides, as player 2 with the status loaded. The id comes from the
// tutorial page's own lookup and must lead to a dungeon of the tutorial category with a single
// stage. The same id is then searched for in what the normal quest page would list.
struct TutorialDungeonListTest : menutest::MenuPageTest {};

TEST_F(TutorialDungeonListTest, TheTutorialListsItsDungeonAndTheNormalListsLeaveItOut) {
    loginAs(2);
    loadStatus();
    const int tutorial = Tutorial::QuestDungeonContents::tutorialDungeonId();
    const auto* dungeon = Fenwaro::Data::Local::DungeonDataManager::getInstance()->getDungeonInfo(tutorial);
    ASSERT_NE(dungeon, nullptr) << "the master data hold a tutorial dungeon";
    EXPECT_EQ(dungeon->getCategory(), Tutorial::QuestDungeonContents::kTutorialCategory);
    EXPECT_EQ(dungeon->getStages().size(), 1u) << "one stage, played three times";

    // Both types are tried with weekdays 0 to 6, fourteen lists in all, because a dungeon hidden
    // on one day could still show up on another.
    for (int type : {Dungeon::Normal, Dungeon::Weekday}) {
        for (int weekday = 0; weekday < 7; ++weekday) {
            const auto ids = QuestDungeonContents::listDungeons(type, kNow, weekday);
            EXPECT_EQ(std::count(ids.begin(), ids.end(), tutorial), 0) << type << " on day " << weekday;
        }
    }
}

}  // namespace
