// A new player's first run, led by the tutorial's guide: a fresh install, the terms, the title, user
// creation and the tutorial's data sync into the tutorial menu; from there the player does what the guide
// lights and says, with the stored progress value checked at each step.
#include <string>
#include <vector>

#include "game/scenes/menu/scene/MenuScene.h"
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

}  // namespace
