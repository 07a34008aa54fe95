// A new player's first run, led by the tutorial's guide: a fresh install, the terms, the title, user
// creation and the tutorial's data sync into the tutorial menu; from there the player does what the guide
// lights and says, with the stored progress value checked at each step.
#include <algorithm>
#include <cstdint>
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

// The first half, stopped at the reinforce button: the first battle and its result, the party edit, the
// second battle and its result, the reinforce base and its material, and the server's record there.
TEST_F(TutorialFirstRunTest, TheGuideLeadsThroughTwoBattlesThePartyEditAndTheReinforceChoices) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    std::vector<std::string> steps;
    const auto atReinforceButton = [&] {
        if (progress() != 5 || mPlayer.pageId() != 26) return false;
        const auto lit = mPlayer.spotlights();
        return !lit.empty() && lit.front().size.height < 50;
    };
    ASSERT_TRUE(flows::playTutorial(
        mPlayer, [&](const std::string& step) { steps.push_back(step + " on " + where()); },
        atReinforceButton))
        << trail();
    // 1 and 4 are stored as the party page builds the battle, 2 and 5 once the result page's report is
    // taken, 3 as the edited party's page leaves for the dungeon list (-1: a page change under way).
    EXPECT_EQ(steps,
              (std::vector<std::string>{"progress 0 on tutorial page 18", "progress 1 on tutorial page 21",
                                        "progress 2 on tutorial page 0", "progress 3 on tutorial page -1",
                                        "progress 4 on tutorial page 21", "progress 5 on tutorial page 0"}));
    const int battles =
        static_cast<int>(std::count(mPlayer.trail().begin(), mPlayer.trail().end(), "battle"));
    EXPECT_EQ(battles, 2) << "the first and second battles were played";

    // The server's record: two tutorial quests taken and paid, the recruit in the third member slot.
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND open = 0"), 2);
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND open = 1"), 0);
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND dungeon_id != " +
                     std::to_string(Tutorial::QuestDungeonContents::tutorialDungeonId())),
              0);
    EXPECT_GT(record("SELECT m3 FROM parties WHERE user_id = ? AND party_id = 1"), 0) << "the recruit joined";
}

}  // namespace

namespace {

// The whole course: three battles, the party edit, the reinforce and the stone gacha, into the normal
// menu at home, with the progress value at every step and the server's record at the end.
TEST_F(TutorialFirstRunTest, TheGuideLeadsAFreshPlayerThroughTheWholeTutorialIntoTheNormalMenuAtHome) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    std::vector<std::string> steps;
    ASSERT_TRUE(flows::playTutorial(mPlayer, [&](const std::string& step) {
        steps.push_back(step + " on " + where());
    })) << trail();
    // 6 as the reinforce request is taken (the result scene then brings the reinforce page back), 9 as
    // the paid draw is taken (the draw then brings the stone page back for the closing message).
    EXPECT_EQ(steps,
              (std::vector<std::string>{"progress 0 on tutorial page 18", "progress 1 on tutorial page 21",
                                        "progress 2 on tutorial page 0", "progress 3 on tutorial page -1",
                                        "progress 4 on tutorial page 21", "progress 5 on tutorial page 0",
                                        "progress 6 on tutorial page 26", "progress 7 on tutorial page 21",
                                        "progress 8 on tutorial page 0", "progress 9 on tutorial page 44"}));
    EXPECT_EQ(std::count(mPlayer.trail().begin(), mPlayer.trail().end(), "battle"), 3);
    ASSERT_NE(mPlayer.menu(), nullptr);
    EXPECT_EQ(tutorialMenu(), nullptr) << "the normal menu";
    EXPECT_EQ(mPlayer.pageId(), 1) << "at home";
    EXPECT_EQ(progress(), 9);

    // The server's record: the three tutorial plays won and paid, the recruit in the first party, the
    // starter reinforced with the fire material, one creature from the stone gacha.
    const std::string tutorialDungeon = std::to_string(Tutorial::QuestDungeonContents::tutorialDungeonId());
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND open = 0 AND dungeon_id = " +
                     tutorialDungeon),
              3);
    EXPECT_EQ(record("SELECT COUNT(*) FROM challenges WHERE user_id = ? AND open = 1"), 0);
    EXPECT_EQ(record("SELECT count FROM tutorial_clears WHERE user_id = ?"), 3);
    EXPECT_GT(record("SELECT m3 FROM parties WHERE user_id = ? AND party_id = 1"), 0) << "the recruit joined";
    EXPECT_GE(record("SELECT level FROM user_zelvaks WHERE user_id = ? ORDER BY id LIMIT 1"), 2);
    EXPECT_EQ(record("SELECT COUNT(*) FROM user_zelvaks WHERE user_id = ? AND zelvak_id = 41"), 0)
        << "the fire material was used up";
    EXPECT_EQ(record("SELECT COUNT(*) FROM user_zelvaks WHERE user_id = ?"), 3)
        << "the starter, the recruit and the draw";
    const std::int64_t drawn =
        record("SELECT zelvak_id FROM user_zelvaks WHERE user_id = ? ORDER BY id DESC LIMIT 1");
    const std::vector<std::int64_t> stonePool{2, 5,  8,  11, 14, 16, 18, 20, 22, 24, 3, 6,
                                              9, 12, 15, 17, 19, 21, 23, 25, 36, 37, 38};
    EXPECT_NE(std::find(stonePool.begin(), stonePool.end(), drawn), stonePool.end())
        << "drawn from the stone gacha: " << drawn;
}

}  // namespace
