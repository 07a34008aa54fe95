// The way back from a battle: the quest result reported, what it earned shown, the helper offered as a
// friend, the win counted and the quest top again.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devserver/resources/ResourceFixtures.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/Label.h"
#include "engine/storage/Files.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"
#include "game/scenes/menu/quest/QuestResultAnimationLayer.h"
#include "game/scenes/menu/quest/QuestResultContents.h"
#include "game/scenes/status/StatusScene.h"
#include "game/scenes/status/StatusStandIns.h"
#include "game/scenes/tutorial/menu/TutorialQuestResultContents.h"
#include "keltra/services/FileUtils.h"
#include "keltra/ui/NodeDialog.h"
#include "keltra/ui/TransitionSupport.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/menu/quest/QuestTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Progress = Fenwaro::Data::Local::QuestProgressDataManager;
namespace Paths = Fenwaro::InterruptionDataPath;
using questtest::QuestResultTest;

// Calls the layer's helpers straight on the class, so these rules are checked without a fixture, a
// page or a server.
TEST(QuestResultRules, LevelsTalismanPlacesAndNewSpecies) {
    using L = QuestResultAnimationLayer;
    // The level the player already had is left out and the reached one is included: from 5 to 7
    // gives 6 and 7, and no gain gives an empty list.
    EXPECT_EQ(L::levelsBetween(5, 7), (std::vector<int>{6, 7}));
    EXPECT_TRUE(L::levelsBetween(5, 5).empty());
    // Five places make a row, 125 apart. Index 4 sits at 94 + 4 * 125 = 594, then index 5 goes
    // back to x 94 and one row down, 212 - 125 = 87.
    const std::pair<int, engine::Vec2> places[] = {
        {0, {94, 212}}, {4, {594, 212}}, {5, {94, 87}}, {6, {219, 87}}};
    for (const auto& [i, at] : places)
        EXPECT_EQ(L::talismanPosition(i), at) << i;
    // `fresh` holds one expected flag per entry of `species`, in the same order.
    struct Case {
        std::vector<int> species, discovered;
        std::vector<bool> fresh;
    };
    // `discovered` names the species that count as new, not those already known: 2 is missing from
    // it and gets false. Being listed is not enough for -1, which stays false even though the
    // second case lists it.
    const Case cases[] = {
        {{30, 30, 2}, {30}, {true, false, false}},      // two copies of one new species: only the first
        {{2, -1, 30}, {30, -1}, {false, false, true}},  // an unknown creature is never new
        {{}, {30}, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(L::newSpeciesFlags(c.species, c.discovered), c.fresh);
}

TEST(QuestResultRules, GaugeSegmentsStepByOneAndStopAtTheirTarget) {
    using L = QuestResultAnimationLayer;
    // `second` is the value after two steps and `last` the value after all of them.
    struct Case {
        float from, target;
        int steps;
        float second, last;
    };
    // The count is the whole part of the distance plus one. From 40 to 55.5 fifteen steps reach 55
    // and the sixteenth stops at 55.5; from 0 to 100 the 101st step finds the gauge already full;
    // from 70 to 70 there is still one step.
    const Case cases[] = {
        {40, 55.5f, 16, 42, 55.5f}, {0, 100, 101, 2, 100}, {98.5f, 100, 2, 100, 100}, {70, 70, 1, 70, 70}};
    for (const Case& c : cases) {
        const int n = L::gaugeStepCount(c.from, c.target);
        EXPECT_EQ(n, c.steps) << c.from << " to " << c.target;
        float value = c.from;
        std::vector<float> seen;
        // Each result is fed into the next call, so the stop at the target has to come from
        // nextGaugeValue itself and not from the number of calls.
        for (int i = 0; i < n; ++i)
            seen.push_back(value = L::nextGaugeValue(value, c.target));
        // A gauge that is already at its target takes one step and has no second value, so its
        // first one is compared instead.
        EXPECT_FLOAT_EQ(seen.size() > 1 ? seen[1] : seen[0], c.second) << c.from;
        EXPECT_FLOAT_EQ(seen.back(), c.last) << c.from;
        EXPECT_LE(*std::max_element(seen.begin(), seen.end()), std::max(c.target, c.from))
            << "never past the target";
    }
}

// A loss still has to be reported to the server. The result panel stays hidden, and the page
// leaves for the quest top with no tap from the player.
TEST_F(QuestResultTest, ALostQuestIsReportedAndGoesStraightBackToTheQuestTop) {
    finishedQuest(3, Progress::Lost);
    auto* page = open<QuestResultContents>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isCleared());
    EXPECT_FALSE(page->getAnimationLayer()->getResultBase()->isVisible());
    // The menu stays blocked while the report is under way; the cleared quest below finds it open
    // again once the answer has been handled.
    EXPECT_TRUE(mManager->blocked);
    ASSERT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
    EXPECT_EQ(mManager->changes.back().contentsId, 17);
    // The received fields are compared as text, so the flag is the word "false" and the id is
    // checked against "0".
    const auto sent = receivedData("quest/result");
    EXPECT_EQ(sent.at("is_victory"), "false");
    // 0 is what the quest manager holds once a quest has been dropped, so the id must be taken for
    // the report before the local data goes.
    EXPECT_NE(sent.at("stage_challenge_id"), "0");
    // A loss clears all three stored files, just as a win does, or the finished quest would still
    // be on the device.
    for (const char* path : {Paths::QuestDataPath, Paths::ProgressDataPath, Paths::QuestHelperListDataPath})
        EXPECT_FALSE(stored(path)) << path;
    EXPECT_EQ(serverRow().money, mBefore.money);
}

// The tutorial's result page moves the tutorial on once the server has taken the report.
TEST_F(QuestResultTest, TheTutorialsResultMovesItsProgressOn) {
    finishedQuest(3, Progress::Lost);
    auto* prefs = Fenwaro::Data::Local::PreferenceManager::getInstance();
    // Starting from 1 makes the 2 at the end proof of exactly one step forward. The quest is a
    // lost one, so the tutorial does not depend on a win.
    ASSERT_TRUE(prefs->saveTutorialProgressFlag(1));
    auto* page = open<Fenwaro::Scenes::Tutorial::QuestResultContents>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentsId(), 0);
    // The flag is read only after this reload has been recorded, since the report has to be
    // answered before the progress may move.
    ASSERT_TRUE(mApp.runUntil([&] { return hasReload("questResult"); }));
    EXPECT_EQ(prefs->getTutorialProgressFlag(), 2);
}

// Follows the whole show in the order the player sees it. Each runUntil waits for one stage, and
// the checks after it belong to that stage, so moving them past the next wait would test a later
// state.
TEST_F(QuestResultTest, AClearedQuestShowsItsGainsOffersTheStrangerAsFriendAndCountsTheWin) {
    // Two levels short by one point each: the quest's experience passes at least one level.
    const auto* levels = Fenwaro::Data::Local::LevelDataManager::getInstance();
    ASSERT_NE(levels->getUserLevelInfo(13), nullptr);
    // One point below what level 13 asks for: the player starts at level 12, and the smallest gain
    // reaches 13.
    const int almost = levels->getUserLevelInfo(13)->getExp() - 1;
    finishedQuest(4, Progress::Won, "exp = " + std::to_string(almost));
    // With 14 wins stored, this one becomes the fifteenth, the count at which the review question
    // appears further down.
    Fenwaro::Data::Local::PreferenceManager::getInstance()->saveBattleWinCount(14);
    auto* page = open<QuestResultContents>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isCleared());
    EXPECT_EQ(page->getHelperUserId(), 4);
    QuestResultAnimationLayer* layer = page->getAnimationLayer();
    ASSERT_TRUE(mApp.runUntil([&] { return hasReload("questResult"); }));
    EXPECT_FALSE(mManager->blocked);
    // The server's row is the reference for the labels: each must show the difference the report
    // made there. Experience is measured from `almost`, the value set for this quest.
    const Row after = serverRow();
    EXPECT_EQ(layer->resultLabel(QuestResultAnimationLayer::kMoneyTag)->getString(),
              std::to_string(after.money - mBefore.money));
    EXPECT_EQ(layer->resultLabel(QuestResultAnimationLayer::kExpTag)->getString(),
              std::to_string(after.exp - almost));
    EXPECT_TRUE(layer->getResultBase()->getChildByTag(QuestResultAnimationLayer::kMoneyIconTag)->isVisible());
    EXPECT_FALSE(stored(Paths::QuestDataPath)) << "removed as soon as the answer arrived";
    // The copy in memory has to be cleared together with the file, or the manager would still hold
    // the finished quest.
    EXPECT_EQ(Fenwaro::Data::Server::QuestDataManager::getInstance()->getStageChallengeId(), 0);
    // The waits for the level-up panel and the "level 13" reload make sense only if a level was
    // gained, so the test stops here otherwise.
    ASSERT_GT(after.level, 12);

    // The gauge fills to the top, the level-up panel slides in and the level is told to the menu.
    ASSERT_TRUE(mApp.runUntil([&] { return layer->getLevelUpPanel()->isVisible(); }));
    ASSERT_TRUE(mApp.runUntil([&] { return hasReload("level 13"); }));
    // The shown level climbs along with the show, so it is 13 at this point; the final level is
    // compared only when the friend request has come up.
    EXPECT_EQ(layer->getShownLevel(), 13);
    // Then the first clear of stage 202 and its stone, then the talismans.
    ASSERT_TRUE(mApp.runUntil([&] { return hasReload("stone " + std::to_string(after.stones)); }));
    EXPECT_EQ(after.stones, mBefore.stones + 1);
    ASSERT_TRUE(mApp.runUntil([&] { return page->getFriendRequestDialog() != nullptr; }, 30));
    EXPECT_EQ(layer->getShownLevel(), after.level);
    // The ratio is a fraction while the gauge runs to 100. The gauge moves in steps of one, which
    // is why it may end up to one point below the ratio but not above it, apart from a small float
    // tolerance.
    const float ratio = levels->getCurrentEXPRatio(after.level, after.exp) * 100;
    EXPECT_LE(layer->getGauge()->getValue(), ratio + 1e-3f) << "never past the player's ratio";
    EXPECT_GE(layer->getGauge()->getValue(), ratio - 1.0f);

    // Player 4 is no friend: the request dialog; "いいえ" closes it, taps then end the result.
    mApp.advance(0.5);
    tapNode(page->getFriendRequestLayer()->getNoButton());
    mApp.advance(0.5);
    EXPECT_EQ(page->getFriendRequestDialog(), nullptr);
    // Declining must only close the dialog, with no call to the server.
    EXPECT_EQ(callsTo("friends/request"), 0u);
    // The tap that ends the result counts only once the layer accepts taps, and that comes after
    // the request dialog has been answered.
    ASSERT_TRUE(mApp.runUntil([&] { return layer->isTapAllEnabled(); }));
    mApp.tap({360, 200});
    mApp.advance(0.3);
    // The fifteenth win asks once for a review; "しない" goes on to the quest top.
    auto* review = findDialog<Keltra::YesNoDialog>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->getTitleLabel()->getString(), "お願いします！");
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getBattleWinCount(), 15);
    tapNode(review->getNoButton());
    mApp.advance(0.8);
    ASSERT_FALSE(mManager->changes.empty());
    EXPECT_EQ(mManager->changes.back().contentsId, 17);
    // Declining the review leaves the flag unset; the win itself has been counted all the same.
    EXPECT_FALSE(Fenwaro::Data::Local::PreferenceManager::getInstance()->getIsAlreadyReviewed());
}

// The three rounds share one fixture, so each one sets up its own quest, call log and menu before
// opening the page.
TEST_F(QuestResultTest, AFriendHelperGetsNoRequestAndAStrangerIsAskedAndAnswered) {
    struct Case {
        int helper;
        bool pendingMail;     // player 4 has already asked player 2
        const char* message;  // "" when no request dialog comes
    };
    const Case cases[] = {
        {3, false, ""}, {4, false, "申請完了しました。"}, {4, true, "すでにフレンド申請があります。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The first two rounds empty the mail table so that no earlier request can change the
        // answer. The last one leaves it alone and expects to hear that a request already exists.
        if (!c.pendingMail) onServer("DELETE FROM user_mails;");
        finishedQuest(c.helper, Progress::Won);
        // Without this, receivedData and the call counts could pick up a request from an earlier
        // round.
        mServer->api().clearReceivedCalls();
        mManager = std::make_unique<menutest::FakeMenuManager>();
        auto* page = open<QuestResultContents>();
        QuestResultAnimationLayer* layer = page->getAnimationLayer();
        // Waits for either ending, since a friend's round reaches the free taps with no dialog at
        // all. Which of the two came is checked afterwards.
        ASSERT_TRUE(mApp.runUntil(
            [&] { return layer->isTapAllEnabled() || page->getFriendRequestDialog() != nullptr; }, 30));
        // Tests the first character, so an empty text marks the round in which no request dialog
        // may appear.
        if (!*c.message) {
            EXPECT_EQ(page->getFriendRequestDialog(), nullptr);
            continue;
        }
        ASSERT_NE(page->getFriendRequestDialog(), nullptr);
        mApp.advance(0.5);
        tapNode(page->getFriendRequestLayer()->getYesButton());
        ASSERT_TRUE(waitForDialog());
        mApp.advance(0.3);
        EXPECT_EQ(dialogMessage(), c.message);
        EXPECT_EQ(receivedData("friends/request").at("friend_user_id"), "4");
        pressOK();
        mApp.advance(0.5);
        // OK on the server's message closes the request dialog too, whether the request went
        // through or one was already there.
        EXPECT_EQ(page->getFriendRequestDialog(), nullptr);
    }
}

// Runs the same win twice, with the menu first allowing and then refusing scene changes. The show
// has to reach its end both ways.
TEST_F(QuestResultTest, NewSpeciesOpenTheirDetailsAndTheShowGoesOnAfterwardsOrAtOnceWhenRefused) {
    // The status screen's layout, so the pushes can happen.
    engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
    Fenwaro::Scenes::Status::registerStatusStandIns();
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        finishedQuest(3, Progress::Won);
        mManager = std::make_unique<menutest::FakeMenuManager>();
        // Set before the page opens, because the show may ask for a scene change at any time after
        // that.
        mManager->allowSceneTransition = allowed;
        auto* page = open<QuestResultContents>();
        QuestResultAnimationLayer* layer = page->getAnimationLayer();
        int pushes = 0;
        // The condition also plays the user: whenever the details are up it counts them, waits,
        // closes them and returns false to keep the loop going. It ends only when no details are
        // shown and taps are free.
        ASSERT_TRUE(mApp.runUntil(
            [&] {
                if (!statusShown()) return layer->isTapAllEnabled();
                ++pushes;
                // Held while the details are up: nothing moves on.
                mApp.advance(3);
                EXPECT_FALSE(layer->isTapAllEnabled());
                EXPECT_TRUE(Keltra::TransitionSupport::popScene());
                mApp.advance(0.5);
                // The menu scene opens the guard again as it comes back; the plain host scene does not.
                Keltra::TransitionSupport::getInstance() = true;
                return false;
            },
            60));
        if (allowed)
            EXPECT_GT(pushes, 0);
        else
            EXPECT_EQ(pushes, 0);
    }
}

TEST_F(QuestResultTest, AFailedReportOffersARetryAndKeepsTheQuestEitherWay) {
    finishedQuest(3, Progress::Won);
    // Only the next report gets the 500. The retry then reaches the server's normal handling.
    answerOnce("quest/result", 500, "");
    auto* page = open<QuestResultContents>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(mApp.runUntil([&] { return findDialog<Keltra::YesNoDialog>() != nullptr; }));
    mApp.advance(0.3);
    auto* retry = findDialog<Keltra::YesNoDialog>();
    EXPECT_EQ(retry->getMessageLabel()->getString(),
              "通信失敗しました。再通信しますか？再通信しない場合、クエストクリアのデータは無かったことになり"
              "ます。");
    // The menu must be open again here, or the player could not answer the question.
    EXPECT_FALSE(mManager->blocked);
    // Nothing may be deleted before a good answer arrives, because the second report needs the
    // same stored quest.
    for (const char* path : {Paths::QuestDataPath, Paths::ProgressDataPath, Paths::QuestHelperListDataPath})
        EXPECT_TRUE(stored(path)) << path;
    // "はい" reports again, and this time the server answers (as if the first had never reached it).
    onServer("UPDATE challenges SET open = 1 WHERE user_id = 2;");
    tapNode(retry->getYesButton());
    ASSERT_TRUE(mApp.runUntil([&] { return hasReload("questResult"); }));
    // The failed attempt counts as well, so one retry makes two calls.
    EXPECT_EQ(callsTo("quest/result"), 2u);
    EXPECT_FALSE(stored(Paths::QuestDataPath));
}

TEST_F(QuestResultTest, NoOnTheRetryGoesToTheQuestTopWithTheQuestStillStored) {
    finishedQuest(3, Progress::Won);
    answerOnce("quest/result", 500, "");
    open<QuestResultContents>();
    ASSERT_TRUE(mApp.runUntil([&] { return findDialog<Keltra::YesNoDialog>() != nullptr; }));
    mApp.advance(0.3);
    tapNode(findDialog<Keltra::YesNoDialog>()->getNoButton());
    mApp.advance(0.8);
    ASSERT_FALSE(mManager->changes.empty());
    EXPECT_EQ(mManager->changes.back().contentsId, 17);
    // Giving up leaves for the quest top without reporting, and the stored quest stays as it was.
    EXPECT_TRUE(stored(Paths::QuestDataPath));
}

// Waits for each part to become visible and then a little longer, so the pictures are taken after
// the movement and not in the middle of it.
TEST_F(QuestResultTest, Screenshots) {
    const auto* levels = Fenwaro::Data::Local::LevelDataManager::getInstance();
    finishedQuest(4, Progress::Won, "exp = " + std::to_string(levels->getUserLevelInfo(13)->getExp() - 1));
    auto* page = open<QuestResultContents>();
    QuestResultAnimationLayer* layer = page->getAnimationLayer();
    ASSERT_TRUE(mApp.runUntil([&] { return layer->getLevelUpPanel()->isVisible(); }));
    mApp.advance(0.4);
    screenshot("quest_result_levelup");
    ASSERT_TRUE(mApp.runUntil([&] { return layer->getZelvakBase()->isVisible(); }, 30));
    mApp.advance(1.5);
    screenshot("quest_result_talismans");
}

}  // namespace
