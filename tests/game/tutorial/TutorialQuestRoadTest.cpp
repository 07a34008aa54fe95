// The tutorial's road from the stage list to the battle inside the tutorial menu, against the local
// server: the helper choice and the party confirmation, what a player can touch on each, the stored
// progress along the way and the battle the start leads to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "game/scenes/menu/quest/QuestFriendPopUp.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"
#include "game/scenes/tutorial/menu/TutorialQuestFriendContents.h"
#include "game/scenes/tutorial/menu/TutorialQuestSelectPartyContents.h"
#include "game/scenes/tutorial/menu/TutorialQuestStageContents.h"
#include "tests/game/tutorial/TutorialMenuTestSupport.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
using Fenwaro::Scenes::Menu::PageControlView;
using Fenwaro::Scenes::Menu::PageScrollView;
using Fenwaro::Scenes::Menu::QuestFriendPopUp;

// Drives the real tutorial menu from the dungeon list to the start of a battle, as player 2 on the
// local server. `openAt` puts up the menu at a stored progress; from there a test either walks
// page by page through `reachHelpers` and `select`, or drops a page in directly with `changeTo`.
// Both ways lead to the start button of the party page, whose request the tests read back from the
// server. The stored progress flag must come through the whole road unchanged. Page changes take
// time, so each touch is followed by `runUntil` or `advance` before the next page is used.
class TutorialQuestRoadTest : public tutorial_test::TutorialMenuTest {
protected:
    // Logging in comes before the status load, which fetches the data of the logged-in player.
    // `fiveParties` writes its rows for the same id 2.
    void SetUp() override {
        TutorialMenuTest::SetUp();
        loginAs(2);
        loadStatus();
    }

    // From the dungeon list at `progress` through the stage list to the helper choice, the welcome
    // message (first visit only) answered on the way.
    Tutorial::QuestFriendContents* reachHelpers(int progress) {
        EXPECT_NE(openAt(progress), nullptr);
        if (progress == 0) {
            EXPECT_TRUE(waitForDialog());
            pressOK();
        }
        mApp.advance(0.2);
        // An EXPECT with a separate return stands here because gtest's ASSERT macros need a
        // function that returns void.
        auto* dungeons = current<Tutorial::QuestDungeonContents>();
        EXPECT_NE(dungeons, nullptr);
        if (!dungeons) return nullptr;
        touchRow(dungeons, 0);
        // The touch just begins the page change. The wait ends when the new page is current, and
        // the 0.6 s after it gives the change time to finish before the next touch.
        EXPECT_TRUE(mApp.runUntil([&] { return current<Tutorial::QuestStageContents>() != nullptr; }));
        mApp.advance(0.6);
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), progress) << "the stage list";
        touchRow(current<Tutorial::QuestStageContents>(), 0);
        // If the server refuses the request, the page never comes; the open dialog's text then
        // goes into the failure.
        EXPECT_TRUE(mApp.runUntil([&] { return current<Tutorial::QuestFriendContents>() != nullptr; }))
            << dialogText();
        mApp.advance(0.6);
        // Null when the helper choice was not reached, so callers assert on the result before
        // using it.
        return current<Tutorial::QuestFriendContents>();
    }
    // Null while no helper pop-up is open, which is how the tests tell that a touch on a row had
    // no effect.
    QuestFriendPopUp* popUp() const { return findDialog<QuestFriendPopUp>(); }
    // "選択" on the helper's pop-up, once it has slid in.
    void select() {
        mApp.advance(0.5);
        // A failed ASSERT leaves `select` alone, not the calling test, which then fails at its own
        // wait for the party page.
        ASSERT_NE(popUp(), nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(popUp()->getButton(QuestFriendPopUp::kSelectTag)));
        // A single step handles the tap but leaves the pop-up on screen, so that the first test
        // can still catch it while it fades.
        mApp.step();
    }
    static engine::Node* startButton(Tutorial::QuestSelectPartyContents* page) {
        return page->getLayoutNode()->getChildByTag(Tutorial::QuestSelectPartyContents::kButtonTag);
    }
    // The cast is unchecked: it holds as long as the tags lead from the layout node through the
    // container to the page control.
    static PageControlView* pager(Tutorial::QuestSelectPartyContents* page) {
        return static_cast<PageControlView*>(
            page->getLayoutNode()
                ->getChildByTag(Tutorial::QuestSelectPartyContents::kContainerTag)
                ->getChildByTag(Tutorial::QuestSelectPartyContents::kPageControlTag));
    }
    // Player 2 with parties 1-5, party 3 in use.
    void fiveParties() {
        // A -1 stands for an empty member place, so party 3 has its boss and one member. The
        // literals join into a single string with two statements.
        onServer(
            "INSERT INTO parties (user_id, party_id, boss, m1, m2, m3, m4) VALUES "
            "(2, 3, 4, 5, -1, -1, -1), (2, 4, 10, 11, 6, -1, -1), (2, 5, 11, -1, -1, -1, -1);"
            "UPDATE users SET party_id = 3 WHERE id = 2;");
        // The status fetched in `SetUp` is older than these rows, so the client would not know the
        // new parties without a second load.
        loadStatus();
    }
    void expectTabsDark() {
        for (int item = 0; item < Item::kItemCount; ++item)
            EXPECT_FALSE(mMenu->isMenuTabEnabled(item)) << item;
        EXPECT_TRUE(mMenu->getSupportLayer()->getShadow()->isVisible());
    }
};

TEST_F(TutorialQuestRoadTest, TheFirstQuestRunsFromTheHelperChoiceIntoTheFirstBattleStoringNothing) {
    Tutorial::QuestFriendContents* helpers = reachHelpers(0);
    ASSERT_NE(helpers, nullptr);
    EXPECT_FALSE(helpers->isSubContents()) << "a tab top";
    EXPECT_EQ(helpers->getDungeonId(), tutorialDungeon());
    ASSERT_TRUE(waitForDialog());
    // The text begins with the separator: the dialog has a message but nothing before it.
    EXPECT_EQ(dialogText(), std::string(" | ") + Tutorial::QuestFriendContents::kHelperMessage);
    expectTabsDark();
    pressOK();
    EXPECT_EQ(dialog(), nullptr) << "OK only closes it";
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 0) << "the helper choice";
    // The three ids are copied out now because the helper page is replaced before the request is
    // checked. `front()` needs at least one candidate.
    const int dungeon = helpers->getDungeonId();
    const int stage = helpers->getStageId();
    const int helper = helpers->getCandidateIds().front();

    touchRow(helpers, 0);
    select();
    // The next page must already be set one step after the tap. With no next page the cast yields
    // null and the check fails as well.
    EXPECT_NE(dynamic_cast<Tutorial::QuestSelectPartyContents*>(mMenu->getNextContents()), nullptr)
        << "the party page comes while the pop-up fades";
    ASSERT_NE(popUp(), nullptr);
    // The reference keeps the pop-up alive after its removal from the screen, so that its opacity
    // and its missing parent can still be read.
    engine::RefPtr<QuestFriendPopUp> fading(popUp());
    mApp.advance(0.2);
    EXPECT_EQ(fading->getButton(QuestFriendPopUp::kSelectTag)->getOpacity(), 0) << "faded out in 0.15 s";
    ASSERT_TRUE(mApp.runUntil([&] { return current<Tutorial::QuestSelectPartyContents>() != nullptr; }));
    mApp.advance(0.5);
    EXPECT_EQ(fading->getParent(), nullptr) << "and removed";
    fading = nullptr;
    auto* party = current<Tutorial::QuestSelectPartyContents>();
    EXPECT_FALSE(party->isSubContents()) << "a tab top";
    EXPECT_EQ(party->getHelperUserId(), helper);
    expectTabsDark();
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 0) << "the party page";

    mApp.tap(engine::testing::TestApp::centerOf(startButton(party)));
    ASSERT_TRUE(mApp.runUntil([&] { return runningTag() == kFirstBattleTag; }));
    // The server hands back the request's fields as text, hence the conversion of each id before
    // comparing.
    const auto sent = receivedData("quest/stage");
    EXPECT_EQ(sent.at("dungeon_id"), std::to_string(dungeon));
    EXPECT_EQ(sent.at("stage_id"), std::to_string(stage));
    EXPECT_EQ(sent.at("helper_user_id"), std::to_string(helper));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 0) << "the battle stores its own value as it is set up";
}

TEST_F(TutorialQuestRoadTest, OnTheHelperAndPartyPagesOnlyTheGuidedTargetsAct) {
    // One touch to try: its name for the failure text, the action, and whether the page should
    // react to it.
    struct Case {
        std::string target;
        std::function<void()> touch;
        bool acts;
    };
    // The item is captured by value, since the touches run after the loop that made them has
    // ended.
    const auto tabCases = [&] {
        std::vector<Case> cases;
        for (int item = 0; item < Item::kItemCount; ++item)
            cases.push_back({"tab " + std::to_string(item), [this, item] { tapTab(item); }, false});
        return cases;
    };

    Tutorial::QuestFriendContents* helpers = reachHelpers(3);
    ASSERT_NE(helpers, nullptr);
    std::vector<Case> helperCases = tabCases();
    // The working row goes last: it opens the pop-up, and any touch after that would count as
    // having acted.
    helperCases.push_back({"row 0", [&] { touchRow(helpers, 0); }, true});
    for (const Case& c : helperCases) {
        c.touch();
        mApp.advance(0.6);
        const bool acted = current<Tutorial::QuestFriendContents>() != helpers || popUp() != nullptr;
        EXPECT_EQ(acted, c.acts) << "helper choice: " << c.target;
    }
    // The pop-up opened by the last case is still there, so the road goes on from it without a
    // second touch on the row.
    select();
    ASSERT_TRUE(mApp.runUntil([&] { return current<Tutorial::QuestSelectPartyContents>() != nullptr; }));
    mApp.advance(0.6);

    auto* party = current<Tutorial::QuestSelectPartyContents>();
    PageScrollView* pages = party->getPageScrollView();
    const int shown = pages->getCurrentPageIndex();
    // The arrows' points are given in the pager's own space, 22 in from either end of a 720 width,
    // and turned into screen points for the tap.
    const engine::Vec2 left = pager(party)->convertToWorldSpace({22, 560});
    const engine::Vec2 right = pager(party)->convertToWorldSpace({698, 560});
    std::vector<Case> partyCases = tabCases();
    partyCases.push_back({"left arrow", [&] { mApp.tap(left); }, false});
    partyCases.push_back({"right arrow", [&] { mApp.tap(right); }, false});
    partyCases.push_back({"swipe left", [&] { mApp.drag({{550, 600}, {150, 600}}, 0.1); }, false});
    partyCases.push_back({"swipe right", [&] { mApp.drag({{150, 600}, {550, 600}}, 0.1); }, false});
    partyCases.push_back(
        {"挑戦する", [&] { mApp.tap(engine::testing::TestApp::centerOf(startButton(party))); }, true});
    // A case counts as acted when a battle runs, when taps are blocked, or when the shown party
    // changed. The page index is read last, and not at all once another page is current, as the
    // old page may be gone by then.
    for (const Case& c : partyCases) {
        c.touch();
        mApp.advance(0.6);
        // An accepted quest start blocks taps until the battle comes.
        const bool acted =
            runningTag() != -1 || mMenu->isTapBlocked() ||
            (current<Tutorial::QuestSelectPartyContents>() == party && pages->getCurrentPageIndex() != shown);
        EXPECT_EQ(acted, c.acts) << "party confirmation: " << c.target;
        // After a touch that acted, the page is on its way out and further touches would prove
        // nothing.
        if (acted) break;
    }
    EXPECT_TRUE(mApp.runUntil([&] { return runningTag() == kFirstBattleTag + 1; }))
        << "the second battle at progress 3";
}

TEST_F(TutorialQuestRoadTest, ThePartyInUseIsLockedOnScreenAndStartsTheBattleOfTheProgress) {
    fiveParties();
    // Progress 0, 3 and 6 lead to the first, second and third battle, whose tags follow one
    // another.
    const std::pair<int, int> cases[] = {
        {0, kFirstBattleTag}, {3, kFirstBattleTag + 1}, {6, kFirstBattleTag + 2}};
    for (const auto& [progress, battle] : cases) {
        SCOPED_TRACE(progress);
        // Without this the check of the sent party could find the request of the round before.
        mServer->api().clearReceivedCalls();
        ASSERT_NE(openAt(progress), nullptr);
        if (progress == 0) {
            ASSERT_TRUE(waitForDialog());
            pressOK();
        }
        mApp.advance(0.5);
        // Built directly, past the stage list and the helper choice, with 3 as the helper out of
        // the candidates 3, 1 and 4.
        auto* party = Tutorial::QuestSelectPartyContents::create(tutorialDungeon(), tutorialStage(), 3,
                                                                 std::vector<int>{3, 1, 4});
        changeTo(party);
        EXPECT_EQ(party->getContentsId(), 21);
        EXPECT_EQ(party->getPartyPages().size(), 5u);
        // Pages count from 0, so party 3 of 5 has index 2. It has neighbours on both sides, so an
        // unlocked swipe would have somewhere to go.
        EXPECT_EQ(party->getPageScrollView()->getCurrentPageIndex(), 2) << "party 3";
        EXPECT_FALSE(pager(party)->getChildByTag(PageControlView::kArrowMenuTag)->isVisible());
        mApp.drag({{150, 600}, {550, 600}}, 0.1);
        mApp.advance(0.5);
        EXPECT_EQ(party->getPageScrollView()->getCurrentPageIndex(), 2) << "a swipe moves nothing";

        mApp.tap(engine::testing::TestApp::centerOf(startButton(party)));
        ASSERT_TRUE(mApp.runUntil([&] { return runningTag() == battle; }));
        EXPECT_EQ(receivedData("quest/stage").at("party_id"), "3");
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), progress);
    }
}

TEST_F(TutorialQuestRoadTest, TheGuideFollowsTheCentreOfAnyVisibleWidth) {
    for (const float width : {720.0f, 900.0f}) {
        SCOPED_TRACE(width);
        // The frame is set before the menu opens, so that the pages are laid out for this width.
        engine::Director::getInstance()->getView()->setFrameSize({width, 1280});
        ASSERT_FLOAT_EQ(engine::Director::getInstance()->getVisibleSize().width, width);
        ASSERT_NE(openAt(3), nullptr);
        mApp.advance(0.5);
        const engine::Rect row = litBox();
        // At width 720 the row starts at 360 - 314 = 46, at 900 at 450 - 314 = 136. Its size and
        // height on screen stay the same.
        EXPECT_FLOAT_EQ(row.origin.x, width / 2 - 314) << "the dungeon row";
        EXPECT_FLOAT_EQ(row.origin.y, 741);
        EXPECT_FLOAT_EQ(row.size.width, 620);
        EXPECT_FLOAT_EQ(row.size.height, 94);
        // The arrow stands on the screen's centre, not the box's: at 720 the box runs from 46 to
        // 666 with its middle at 356, the arrow is at 360.
        EXPECT_FLOAT_EQ(mMenu->getSupportLayer()->getArrow()->getPositionX(), width / 2);

        changeTo(Tutorial::QuestFriendContents::create(tutorialDungeon(), tutorialStage(),
                                                       std::vector<int>{3, 1, 4}));
        mApp.step();
        const engine::Rect lit = litBox();
        EXPECT_FLOAT_EQ(lit.origin.x, 0) << "all but the tab bar";
        // The lit area starts above the tab bar at 270 and, being 1280 high, reaches past the top
        // of the screen.
        EXPECT_FLOAT_EQ(lit.origin.y, 270);
        EXPECT_FLOAT_EQ(lit.size.width, width);
        EXPECT_FLOAT_EQ(lit.size.height, 1280);
        EXPECT_FLOAT_EQ(mMenu->getCurrentContents()->getPositionX(), width / 2);
    }
}

TEST_F(TutorialQuestRoadTest, WithNoHelperOfferedTheQuestTabLeadsBackToTheDungeonList) {
    ASSERT_NE(openAt(3), nullptr);
    mApp.advance(0.5);
    // An empty candidate list leaves no row to touch, so the quest tab is the one way out and must
    // be open, unlike on a page with helpers.
    changeTo(Tutorial::QuestFriendContents::create(tutorialDungeon(), tutorialStage(), std::vector<int>{}));
    for (int item = 0; item < Item::kItemCount; ++item)
        EXPECT_EQ(mMenu->isMenuTabEnabled(item), item == Item::Quest) << item;
    EXPECT_TRUE(mMenu->getSupportLayer()->getArrow()->isVisible());
    tapTab(Item::Quest);
    ASSERT_TRUE(mApp.runUntil([&] { return current<Tutorial::QuestDungeonContents>() != nullptr; }));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 3);
}

TEST_F(TutorialQuestRoadTest, Screenshots) {
    // The pictures follow the first quest because its welcome and helper messages belong to
    // progress 0.
    Tutorial::QuestFriendContents* helpers = reachHelpers(0);
    ASSERT_NE(helpers, nullptr);
    ASSERT_TRUE(waitForDialog());
    mApp.advance(0.3);
    screenshot("tutorial_helpers_message");
    // The message has to close before the row can be touched.
    pressOK();
    touchRow(helpers, 0);
    mApp.advance(0.6);
    screenshot("tutorial_helper_popup");
    select();
    ASSERT_TRUE(mApp.runUntil([&] { return current<Tutorial::QuestSelectPartyContents>() != nullptr; }));
    mApp.advance(0.8);
    screenshot("tutorial_party");
}

}  // namespace
