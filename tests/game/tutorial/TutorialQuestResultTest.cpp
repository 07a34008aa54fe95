// The tutorial's quest result inside the tutorial menu, against the local server: the report always a
// clear, the progress moved on, the show without its closing tap, the retry-only failure message and
// the guide to the next tab with the newest creature's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialQuestResultAnimationLayer.h"
#include "game/scenes/tutorial/menu/TutorialQuestResultContents.h"
#include "tests/game/menu/quest/QuestTestSupport.h"
#include "tests/game/tutorial/TutorialMenuTestSupport.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
using Progress = Fenwaro::Data::Local::QuestProgressDataManager;
using Page = Tutorial::QuestResultContents;

// Follows a finished tutorial battle from the saved quest to the guide that sends the player to
// the next tab. The first test checks the guide's text and tab as a plain function of progress and
// name. The others need a real quest on the server: finishedQuest starts one and saves it as lost,
// then openAt shows the result page, which sends the report, moves the progress on, plays its show
// and finally lights one tab. finishedQuest must come before openAt, because without a saved quest
// the menu rolls back instead of showing a result.
TEST(TutorialResultGuide, TheTextAndTabFollowTheProgressAndANameIsOnlyEverText) {
    using Item = Fenwaro::Scenes::Menu::MenuTabItem;
    const std::string party = "が仲間になったよ！早速パーティに入れて一緒に戦おう！";
    const std::string material = "が手に入ったよ！早速合成してゼルバクを強くしよう！";
    const std::string gacha =
        "ゼルバク石はいろいろな場面で使えるよ！今回は強いゼルバクが仲間になるレアガチャを回してみよう！";
    struct Case {
        int progress;
        std::string name, text;
        int tab;
    };
    // The progress is the one after the result: up to 2 the creature joins the party, 3 to 5 it is
    // material, from 6 on the text is about the gacha and ignores the name. Names such as %s%d%n
    // must come out unchanged, which fails if the name is ever used as a format string.
    const Case cases[] = {
        {0, "ヒノコ", "ヒノコ" + party, Item::Zelvak},
        {2, "%s%d%n", "%s%d%n" + party, Item::Zelvak},
        {2, "", party, Item::Zelvak},
        {3, "ミズチ", "強化素材のミズチ" + material, Item::Zelvak},
        {5, "%x", "強化素材の%x" + material, Item::Zelvak},
        {6, "ヒノコ", gacha, Item::Gacha},
        {8, "%s", gacha, Item::Gacha},
        {9, "", gacha, Item::Gacha},
    };
    for (const Case& c : cases) {
        const Page::Guide guide = Page::guideAfterResult(c.progress, c.name);
        EXPECT_EQ(guide.text, c.text) << c.progress << " " << c.name;
        EXPECT_EQ(guide.tab, c.tab) << c.progress;
    }
}

class TutorialQuestResultTest : public tutorial_test::TutorialMenuTest {
protected:
    void SetUp() override {
        TutorialMenuTest::SetUp();
        questtest::storeDownloadedFiles();
        // A fatal failure inside a helper only leaves that helper, so SetUp has to ask for it and
        // stop by itself.
        if (HasFatalFailure()) return;
        EXPECT_EQ(Page::newestZelvakName(), "") << "nobody's creatures yet";
    }

    // Player 2 played the tutorial's stage with the friend 3 as helper and the battle ended lost; the
    // creatures owned before are kept.
    void finishedQuest() {
        loginAs(2);
        loadStatus();
        endpoint_test::Recorder r;
        // The helper list is requested before the stage is started with a helper, in the order the
        // quest pages follow.
        ASSERT_TRUE(Fenwaro::API::FriendsAvailable::getInstance()->request(&r, 1, tutorialDungeon(),
                                                                           tutorialStage()));
        ASSERT_TRUE(waitFor(r, 1));
        ASSERT_TRUE(Fenwaro::API::QuestStage::getInstance()->request(&r, 2, tutorialDungeon(),
                                                                     tutorialStage(), 1, 3));
        ASSERT_TRUE(waitFor(r, 2));
        ASSERT_EQ(r.calls[1].outcome, endpoint_test::Outcome::Succeeded);
        // Saved as a loss on purpose: the report must say victory all the same, and only a lost
        // battle can show that.
        Progress::getInstance()->mProgressFlag = Progress::Lost;
        ASSERT_TRUE(Progress::getInstance()->serialize());
        // This runs once per case in the loop below, so ids from the round before are dropped
        // first. What remains is the exact set owned before the new result.
        mOwnedBefore.clear();
        for (const auto& owned : mirror().getUserZelvakInfoList())
            mOwnedBefore.insert(owned->getUserZelvakId());
        // Forgets the calls of the preparation and of earlier cases, so that a count of one
        // quest/result is right in every round.
        mServer->api().clearReceivedCalls();
    }
    Page* page() const { return current<Page>(); }
    Tutorial::SupportLayer* guide() const { return mMenu->getSupportLayer(); }
    bool guideShown() const { return guide()->getMessageBox()->isVisible(); }
    // The world centre of a tab item.
    engine::Vec2 tabCentre(int item) const {
        return engine::testing::TestApp::centerOf(
            mMenu->getMenuTab()->getItem(static_cast<Item::ItemType>(item)));
    }

    std::set<int> mOwnedBefore;
};

TEST_F(TutorialQuestResultTest, EachResultIsReportedAsAClearMovesTheProgressOnAndGuidesToTheNextTab) {
    struct Case {
        int progress, advanced;
        bool levelWord;
        int tab;
    };
    // The level message belongs to the first result only. The first two results lead to the
    // creature tab and the third to the gacha tab.
    const Case cases[] = {
        {1, 2, true, Item::Zelvak}, {4, 5, false, Item::Zelvak}, {7, 8, false, Item::Gacha}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        finishedQuest();
        ASSERT_NE(openAt(c.progress), nullptr);
        ASSERT_NE(page(), nullptr);
        EXPECT_TRUE(page()->isSubContents()) << "the result keeps its sub-page flag";
        EXPECT_TRUE(page()->isCleared());
        auto* layer = dynamic_cast<Tutorial::QuestResultAnimationLayer*>(page()->getAnimationLayer());
        ASSERT_NE(layer, nullptr) << "the tutorial's show";
        EXPECT_EQ(layer->getWholeButton(), nullptr) << "no tap ends it";
        EXPECT_EQ(layer->getParent(), page());

        ASSERT_TRUE(mApp.runUntil([&] { return callsTo("quest/result") == 1; }));
        EXPECT_EQ(receivedData("quest/result").at("is_victory"), "true") << "the battle was lost";
        // The flag moves only after the server has answered, so seeing the request arrive is not
        // enough and the test waits for the value too.
        ASSERT_TRUE(mApp.runUntil([&] { return prefs()->getTutorialProgressFlag() == c.advanced; }));
        if (c.levelWord) {
            // The show stops at this message until OK is pressed; without pressOK the guide would
            // never appear and the wait below would run out.
            ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }, 30));
            EXPECT_EQ(dialogMessage(), Tutorial::QuestResultAnimationLayer::kLevelUpMessage);
            EXPECT_FALSE(guideShown()) << "the show waits for the word";
            pressOK();
        }
        ASSERT_TRUE(mApp.runUntil([&] { return guideShown(); }, 30));
        EXPECT_EQ(dialog(), nullptr) << "no word on levels after the party edit";

        // The newest creature is the last in the list. The guide is built from the advanced value,
        // so case 1 uses the text for 2, not the one for 1.
        const auto& newest = *mirror().getUserZelvakInfoList().back();
        EXPECT_EQ(guide()->getMessageLabel()->getString(),
                  Page::guideAfterResult(c.advanced, newest.getName()).text);
        if (c.tab == Item::Zelvak) {
            EXPECT_EQ(mOwnedBefore.count(newest.getUserZelvakId()), 0u) << "the creature this result brought";
            EXPECT_NE(guide()->getMessageLabel()->getString().find(newest.getName()), std::string::npos);
        }
        // Checks every tab, not just the wanted one, so a second tab left enabled fails here.
        for (int item = 0; item < Item::kItemCount; ++item)
            EXPECT_EQ(mMenu->isMenuTabEnabled(item), item == c.tab) << item;
        EXPECT_FLOAT_EQ(guide()->getArrow()->getPositionX(), tabCentre(c.tab).x);
        EXPECT_FLOAT_EQ(guide()->getArrow()->getPositionY(), 250);
        // 0.3 is longer than the fade of 0.2, so the black cover must be fully gone.
        mApp.advance(0.3);
        EXPECT_EQ(layer->getBlackBg()->getOpacity(), 0) << "faded over 0.2 s";
        const engine::Rect lit = litBox();
        EXPECT_TRUE(lit.containsPoint(tabCentre(c.tab))) << "the tab is lit";
        // litBox surrounds all the lit shapes together, so a second light elsewhere on the screen
        // would stretch it past this width.
        EXPECT_LT(lit.size.width, 200) << "and only the tab";
        if (c.progress == 1) screenshot("tutorial_result_guide");
    }
}

TEST_F(TutorialQuestResultTest, OnlyTheGuidedTabLeavesTheResult) {
    finishedQuest();
    ASSERT_NE(openAt(4), nullptr);
    ASSERT_TRUE(mApp.runUntil([&] { return guideShown(); }, 30));
    Page* shown = page();
    struct Case {
        std::string target;
        engine::Vec2 at;
        bool acts;
    };
    // The taps that must do nothing come first, since the creature tab at the end leaves the page
    // and every case compares with the same shown page.
    std::vector<Case> cases = {{"the middle of the screen", {360, 640}, false},
                               {"the top of the screen", {360, 1200}, false}};
    for (int item : {Item::Home, Item::Quest, Item::Shop, Item::Gacha, Item::Friend})
        cases.push_back({"tab " + std::to_string(item), tabCentre(item), false});
    cases.push_back({"the creature tab", tabCentre(Item::Zelvak), true});
    for (const Case& c : cases) {
        mApp.tap(c.at);
        mApp.advance(1.0);
        // After the change page() is null, because the new page is of another type, and null
        // differs from shown just as a new result page would.
        EXPECT_EQ(page() != shown, c.acts) << c.target;
    }
    EXPECT_EQ(currentId(), 23) << "the creature top";
    EXPECT_FALSE(guideShown()) << "the guide let go";
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 5);
}

TEST_F(TutorialQuestResultTest, AFailedReportOffersOnlyARetryWhoseOKSendsItAgain) {
    finishedQuest();
    // The failure has to be queued before the menu opens, as the result page sends its report
    // without any tap.
    answerOnce("quest/result", 500, "");
    ASSERT_NE(openAt(1), nullptr);
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(findDialog<Keltra::YesNoDialog>(), nullptr) << "no way to give the result up";
    EXPECT_EQ(dialogMessage(), Page::kRetryMessage);
    EXPECT_FALSE(mMenu->isTapBlocked());
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 1) << "nothing moved on";
    // The saved quest must survive the failure, since the result is still unreported and a restart
    // would otherwise roll the player back.
    EXPECT_TRUE(
        Keltra::FileUtils::getInstance()->isExistFileInWD(Fenwaro::InterruptionDataPath::QuestDataPath));
    // The second report reaches a server that has not taken the first.
    onServer("UPDATE challenges SET open = 1 WHERE user_id = 2;");
    pressOK();
    ASSERT_TRUE(mApp.runUntil([&] { return prefs()->getTutorialProgressFlag() == 2; }));
    // The failed report counts as well: one answered with 500 and one sent by OK.
    EXPECT_EQ(callsTo("quest/result"), 2u);
}

TEST_F(TutorialQuestResultTest, TheGuideStandsAtTheCentreOfAnyVisibleWidth) {
    for (const float width : {720.0f, 900.0f}) {
        SCOPED_TRACE(width);
        // The frame is resized before the menu is built, so its layout starts from the new width:
        // 360 is the centre at 720 and 450 at 900, while the height gives 640 both times.
        engine::Director::getInstance()->getView()->setFrameSize({width, 1280});
        finishedQuest();
        ASSERT_NE(openAt(7), nullptr);
        ASSERT_TRUE(mApp.runUntil([&] { return guideShown(); }, 30));
        EXPECT_FLOAT_EQ(guide()->getMessageBox()->getPositionX(), width / 2);
        EXPECT_FLOAT_EQ(guide()->getMessageBox()->getPositionY(), 640);
        const engine::Vec2 tab = tabCentre(Item::Gacha);
        EXPECT_FLOAT_EQ(guide()->getArrow()->getPositionX(), tab.x);
        EXPECT_TRUE(litBox().containsPoint(tab));
    }
}

}  // namespace
