// A new player's first run, led by the tutorial's guide: a fresh install, the terms, the title, user
// creation and the tutorial's data sync into the tutorial menu; from there the player does what the guide
// lights and says, with the stored progress value checked at each step.
#include <algorithm>
#include <string>
#include <vector>

#include "game/scenes/gacha/GachaScene.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "game/scenes/menu/zelvak/ZelvakEditContents.h"
#include "game/scenes/reinforce/ReinforceScene.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/Quest2Scene.h"
#include "game/scenes/tutorial/Quest3Scene.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"
#include "tests/flows/FlowTest.h"
#include "tests/flows/support/Roads.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;

class TutorialFirstRunTest : public flows::FlowTest {
protected:
    Tutorial::MenuScene* tutorialMenu() const { return dynamic_cast<Tutorial::MenuScene*>(mPlayer.menu()); }
    int progress() const { return prefs()->getTutorialProgressFlag(); }
    // What the player is looking at, in a word.
    std::string where() const {
        if (auto* fight = mPlayer.battle()) {
            if (dynamic_cast<Tutorial::Quest1Scene*>(fight)) return "battle 1";
            if (dynamic_cast<Tutorial::Quest2Scene*>(fight)) return "battle 2";
            if (dynamic_cast<Tutorial::Quest3Scene*>(fight)) return "battle 3";
            return "a normal battle";
        }
        if (mPlayer.screen<Fenwaro::Scenes::Gacha::GachaScene>()) return "the draw";
        if (mPlayer.screen<Fenwaro::Scenes::Reinforce::ReinforceScene>()) return "the reinforcement";
        if (mPlayer.menu())
            return std::string(tutorialMenu() ? "tutorial page " : "page ") +
                   std::to_string(mPlayer.pageId());
        return "elsewhere";
    }
};

TEST_F(TutorialFirstRunTest, ANewPlayerIsWelcomedOnTheTutorialDungeonListAndShownItsFirstRow) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    EXPECT_EQ(progress(), 0) << "nothing of the tutorial done";

    ASSERT_TRUE(mPlayer.waitFor([&] { return tutorialMenu() && mPlayer.message(); })) << trail();
    EXPECT_EQ(mPlayer.pageId(), 18) << "the dungeon list";
    EXPECT_EQ(mPlayer.messageText(), Tutorial::QuestDungeonContents::kWelcomeMessage);
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_FALSE(tutorialMenu()->isMenuTabEnabled(tab)) << tab;
    ASSERT_TRUE(mPlayer.pressOK()) << trail();

    // The guide lights the first row and points at it.
    ASSERT_TRUE(mPlayer.waitFor([&] { return !mPlayer.spotlights().empty(); })) << trail();
    const engine::Rect lit = mPlayer.spotlights().front();
    EXPECT_FLOAT_EQ(lit.minX(), 360 - 314);
    EXPECT_FLOAT_EQ(lit.minY(), 741);
    EXPECT_FLOAT_EQ(lit.size.width, 620);
    EXPECT_FLOAT_EQ(lit.size.height, 94);
    EXPECT_EQ(progress(), 0);
}

// As far as the guide leads in this build: the first battle, its result and the party editor's creature
// selection, where the guide lights a place of the list that holds no creature.
TEST_F(TutorialFirstRunTest, TheGuideLeadsThroughTheFirstBattleAndItsResultIntoThePartyEditor) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    std::vector<std::string> steps;
    const auto selecting = [&] {
        auto* editor = mPlayer.page<Fenwaro::Scenes::Menu::ZelvakEditContents>();
        return editor && editor->getSelectLayer() != nullptr;
    };
    ASSERT_TRUE(flows::playTutorial(
        mPlayer, [&](const std::string& step) { steps.push_back(step + " on " + where()); }, selecting))
        << trail();
    // 1 is stored as the party page builds the first battle, 2 once the result page's report is taken.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"progress 0 on tutorial page 18", "progress 1 on tutorial page 21",
                                        "progress 2 on tutorial page 0"}));
    EXPECT_NE(std::find(mPlayer.trail().begin(), mPlayer.trail().end(), "battle"), mPlayer.trail().end())
        << "the first battle was played";
    EXPECT_EQ(progress(), 2) << "the party is not edited yet";
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_FALSE(tutorialMenu()->isMenuTabEnabled(tab))
            << "no tab before the creature is chosen: " << tab;

    // The server's record: the tutorial's quest taken and paid, its recruit in the box.
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND open = 0"), 1);
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND open = 1"), 0);
    const int dungeon = static_cast<int>(record("SELECT dungeon_id FROM challenges WHERE user_id = ?"));
    EXPECT_EQ(dungeon, Tutorial::QuestDungeonContents::tutorialDungeonId());
    EXPECT_EQ(record("SELECT COUNT(*) FROM user_zelvaks WHERE user_id = ?"), 2)
        << "the starter and the recruit";
}

}  // namespace
