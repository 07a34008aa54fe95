// The tutorial's quest pages on a plain page manager against the local server: which rows act and
// what they send.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/tutorial/menu/TutorialQuestStageContents.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;

struct TutorialQuestPagesTest : menutest::MenuPageTest {};

TEST_F(TutorialQuestPagesTest, OnlyTheFirstStageAsksForHelpersAndStaminaIsNotChecked) {
    loginAs(2);
    // No stamina at all: the normal page would refuse every stage.
    onServer("UPDATE users SET stamina_full_at = 4102444800 WHERE id = 2");
    loadStatus();
    auto* page = open<Tutorial::QuestStageContents>(2);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isSubContents()) << "a tab top";
    ASSERT_FALSE(page->getStageIds().empty());
    // The page goes with the change to the helper choice.
    const std::string firstStage = std::to_string(page->getStageIds().front());
    if (page->getStageIds().size() > 1) {
        touchRow(page, 1);
        mApp.advance(0.5);
        EXPECT_EQ(callsTo("friends/available"), 0u) << "row 1 does nothing";
        EXPECT_FALSE(mManager->blocked);
    }
    touchRow(page, 0);
    EXPECT_TRUE(mManager->blocked);
    ASSERT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
    EXPECT_EQ(mManager->changes.back().contentsId, 20) << "the helper choice";
    const auto sent = receivedData("friends/available");
    EXPECT_EQ(sent.at("dungeon_id"), "2");
    EXPECT_EQ(sent.at("stage_id"), firstStage);
}

}  // namespace
