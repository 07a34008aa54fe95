// The road to a battle, second half: the helper choice and its pop-up, the party confirmation and the
// quest start handed over to the battle.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devserver/resources/ResourceFixtures.h"
#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/friend/TableViewFriendCell.h"
#include "game/scenes/menu/quest/QuestFriendContents.h"
#include "game/scenes/menu/quest/QuestFriendPopUp.h"
#include "game/scenes/menu/quest/QuestFriendPopUpListener.h"
#include "game/scenes/menu/quest/QuestParty.h"
#include "game/scenes/menu/quest/QuestSelectPartyContents.h"
#include "game/scenes/menu/quest/QuestStageContents.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/status/StatusScene.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/services/FileUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/menu/quest/QuestTestSupport.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Fenwaro::Scenes::UserZelvakIcon;
using Fenwaro::Scenes::ZelvakIcon;
using Fenwaro::Scenes::Opening::HandOver;
using Fenwaro::Scenes::Opening::HandOverTarget;

// Stands in for the battle the quest start hands over to.
class StandInBattle : public Keltra::BaseScene {};

class QuestRoadTest : public menutest::MenuPageTest {
protected:
    static constexpr std::int64_t kSunday = 1798372800;  // 2026-12-27T12:00:00Z

    // The base set-up has to run first, since the clock belongs to the app. The clock takes
    // milliseconds, hence the factor of 1000.
    void SetUp() override {
        MenuPageTest::SetUp();
        mApp.clock().setEpochMilliseconds(kSunday * 1000);
        // The status screen's layout, for the pushes.
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        Fenwaro::Scenes::Status::registerStatusStandIns();
        // Counts every battle scene the hand-over builds. The count rises when the scene is
        // created, while battleRunning() turns true only once it is on screen, so the tests can
        // tell the two moments apart.
        HandOver::setFactory(HandOverTarget::QuestBattle, [this] {
            ++mBattlesBuilt;
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(engine::createWithInit<StandInBattle>());
            return scene;
        });
    }

    // Player 2 (friend of 3) with parties 1-5 and party 3 in use; party 3 has three empty slots.
    void fivePartyPlayer() {
        // The rows are changed between the login and loadStatus(), because the client sees the new
        // parties only when it loads its status afterwards. A -1 in a member column is an empty
        // slot.
        loginAs(2);
        onServer(
            "INSERT INTO parties (user_id, party_id, boss, m1, m2, m3, m4) VALUES "
            "(2, 3, 4, 5, -1, -1, -1), (2, 4, 10, 11, 6, -1, -1), (2, 5, 11, -1, -1, -1, -1);"
            "UPDATE users SET party_id = 3 WHERE id = 2;");
        loadStatus();
    }

    // From the stage list of dungeon 2 to the helper choice, through the server.
    QuestFriendContents* openHelpers() {
        loginAs(2);
        loadStatus();
        // Taps the first stage instead of building the helper page directly, so the candidates
        // come from the server. The page is ready only when the menu has recorded a change.
        auto* stages = open<QuestStageContents>(2);
        touchRow(stages, 0);
        EXPECT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
        return mManager->currentAs<QuestFriendContents>();
    }

    // Returns the first pop-up among the front layer's children, or null when there is none. Tests
    // use the null to see that a closed pop-up has really been removed.
    QuestFriendPopUp* popUp() const {
        for (engine::Node* child : mManager->front()->getChildren())
            if (auto* p = dynamic_cast<QuestFriendPopUp*>(child)) return p;
        return nullptr;
    }
    void tapButton(engine::Node* button) {
        // A failed assertion leaves only this helper, so the calling test goes on after it.
        ASSERT_NE(button, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(button));
        mApp.step();
    }
    // Holds a finger on the node for `seconds`, then lifts it.
    void hold(engine::Node* node, double seconds) {
        // The place is taken once, so the finger lifts where it went down even if the node has
        // moved meanwhile.
        const engine::Vec2 p = engine::testing::TestApp::centerOf(node);
        mApp.touchBegan(p);
        mApp.advance(seconds);
        mApp.touchEnded(p);
    }
    // The status screen is looked for as a direct child of the scene. A null scene gives null,
    // just like a scene without that screen.
    static Fenwaro::Scenes::Status::StatusScene* statusScreen(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* s = dynamic_cast<Fenwaro::Scenes::Status::StatusScene*>(child)) return s;
        return nullptr;
    }
    // Opens the confirmation for stage 202 of dungeon 2 without passing the helper list; the
    // candidates 3, 1, 4 are in the order the server gives in the list test.
    QuestSelectPartyContents* openParty(int helper = 3) {
        return open<QuestSelectPartyContents>(2, 202, helper, std::vector<int>{3, 1, 4});
    }
    // The creature pictures a download leaves, so the status screen can be built.
    void installCreatureArt() {
        namespace Paths = Fenwaro::DLResourcesPath;
        const auto& store = *Keltra::FileUtils::getInstance();
        for (const auto& file :
             devserver::makeFixtureFiles(std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data")) {
            // Only creature pictures are written; the other fixture files are skipped.
            if (file.type != Paths::Zelvak) continue;
            const std::string path = Paths::getRootPathWithType(file.type) + "/" + file.name;
            ASSERT_TRUE(store.saveDataToFile(path, file.bytes.data(), file.bytes.size())) << path;
        }
    }
    bool battleRunning() const { return openingtest::screenOf<StandInBattle>(mApp) != nullptr; }

    int mBattlesBuilt = 0;
};

// Checks the list from both sides: the ids the page keeps, and the names and points its rows show
// in the same order.
TEST_F(QuestRoadTest, TheHelperListKeepsTheAnswerOrderAndItsRowsShowThePlayers) {
    QuestFriendContents* page = openHelpers();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTitle(), "友だち選択");
    EXPECT_EQ(page->getDungeonId(), 2);
    EXPECT_EQ(page->getStageId(), 202);
    // Friends first, then other players by level: 3 (friend), 1, 4.
    EXPECT_EQ(page->getCandidateIds(), (std::vector<int>{3, 1, 4}));
    // The candidates are also written to disk, in one of the three files the quest result removes
    // after its report.
    EXPECT_TRUE(Keltra::FileUtils::getInstance()->isExistFileInWD(
        Fenwaro::InterruptionDataPath::QuestHelperListDataPath));
    struct Row {
        const char* name;
        const char* points;
    };
    // The friend is worth 10 points, the two other players 5 each.
    const Row rows[] = {{"トモ", "10"}, {"はじめ", "5"}, {"ヘルパー", "5"}};
    for (long i = 0; i < 3; ++i) {
        // The table may have no cell for an index, so the cast is checked before the labels are
        // read.
        auto* cell = dynamic_cast<TableViewFriendCell*>(page->getTableView()->cellAtIndex(i));
        ASSERT_NE(cell, nullptr) << i;
        auto label = [&](int tag) {
            return static_cast<engine::Label*>(cell->getBody()->getChildByTag(tag))->getString();
        };
        EXPECT_EQ(label(TableViewFriendCell::kPointValueTag), rows[i].points) << i;
        const auto* nameLabel =
            dynamic_cast<engine::Label*>(cell->getNameBase()->getChildByTag(TableViewFriendCell::kNameTag));
        ASSERT_NE(nameLabel, nullptr);
        EXPECT_EQ(nameLabel->getString(), rows[i].name) << i;
    }
    EXPECT_EQ(page->getBackContents()->getContentsId(), 19);
}

TEST_F(QuestRoadTest, ARowOpensThePopUpBlockingTapsWhileItSlidesInAndAKeyClosesIt) {
    QuestFriendContents* page = openHelpers();
    ASSERT_NE(page, nullptr);
    // Row 1 is the second candidate of 3, 1, 4, so the pop-up must show player 1.
    touchRow(page, 1);
    QuestFriendPopUp* shown = popUp();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getUserId(), 1);
    EXPECT_TRUE(shown->getButton(QuestFriendPopUp::kSelectTag)->isVisible());
    EXPECT_FALSE(shown->getButton(QuestFriendPopUp::kDeleteTag)->isVisible());
    // The block starts with the slide and ends with it, here within 0.45 seconds; the same pair of
    // checks is made for the fade.
    EXPECT_TRUE(mManager->blocked);
    mApp.advance(0.45);
    EXPECT_FALSE(mManager->blocked);

    mApp.back();
    mApp.step();
    EXPECT_TRUE(mManager->blocked) << "blocked while it fades";
    mApp.advance(0.5);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_FALSE(mManager->blocked);
    // The single change is the one that led to the helper list, so the back key closed only the
    // pop-up and did not leave the page.
    EXPECT_TRUE(mManager->changes.size() == 1) << "still on the helper list";
}

// The change of page does not wait for the fade: both happen at once, and the pop-up has to remove
// itself afterwards.
TEST_F(QuestRoadTest, SelectSwitchesToThePartyWhileThePopUpIsStillFading) {
    QuestFriendContents* page = openHelpers();
    ASSERT_NE(page, nullptr);
    touchRow(page, 0);
    mApp.advance(0.6);
    tapButton(popUp()->getButton(QuestFriendPopUp::kSelectTag));
    // The first change opened the helper list and the second is the party page.
    ASSERT_EQ(mManager->changes.size(), 2u);
    EXPECT_EQ(mManager->changes.back().contentsId, 21);
    EXPECT_NE(popUp(), nullptr) << "still fading";
    auto* party = mManager->currentAs<QuestSelectPartyContents>();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->getHelperUserId(), 3);
    ContentsArea* back = party->getBackContents();
    // The cast on the next line relies on this id, so a wrong page has to stop the test here.
    ASSERT_EQ(back->getContentsId(), 20);
    // The candidates travel to the party page and back again, so going back shows the same players
    // in the same order.
    EXPECT_EQ(static_cast<QuestFriendContents*>(back)->getCandidateIds(), (std::vector<int>{3, 1, 4}));
    mApp.advance(0.5);
    EXPECT_EQ(popUp(), nullptr);
}

// Records what the pop-up's buttons say.
struct PopUpRecorder : QuestFriendPopUpListener {
    void onQuestFriendPopUpPushedSelect(QuestFriendPopUp*) override { heard.push_back("select"); }
    void onQuestFriendPopUpPushedDelete(QuestFriendPopUp*, int id) override {
        heard.push_back("delete " + std::to_string(id));
    }
    void onQuestFriendPopUpPushedInfo(int id) override { heard.push_back("info " + std::to_string(id)); }
    void onQuestFriendPopUpPushedBack(QuestFriendPopUp*) override { heard.push_back("back"); }
    // One entry per call in the order they came, so a button that reports twice shows up as a
    // second entry.
    std::vector<std::string> heard;
};

TEST_F(QuestRoadTest, BothFormsOfThePopUpShowTheirButtonAndReportEachTap) {
    loginAs(2);
    loadStatus();
    const auto* friendInfo = Fenwaro::Data::Server::UserDataManager::getInstance()->getUserFriendInfo(3);
    ASSERT_NE(friendInfo, nullptr);
    // Without a friend's data no pop-up is made, and the caller gets null.
    EXPECT_EQ(QuestFriendPopUp::createWithListener(nullptr, nullptr, false), nullptr);
    struct Case {
        bool deleteForm;
        int tag;
        const char* heard;
    };
    // Every button is tapped once, and the two forms take turns, so info and back are each tried
    // in only one of them.
    const Case cases[] = {{false, QuestFriendPopUp::kSelectTag, "select"},
                          {true, QuestFriendPopUp::kDeleteTag, "delete 3"},
                          {false, QuestFriendPopUp::kInfoTag, "info 3"},
                          {true, QuestFriendPopUp::kBackTag, "back"}};
    for (const Case& c : cases) {
        // The recorder lives for one round only. The pop-up is taken off the front layer at the
        // end of the same round, before its listener is gone.
        PopUpRecorder recorder;
        QuestFriendPopUp* p = QuestFriendPopUp::createWithListener(&recorder, friendInfo, c.deleteForm);
        ASSERT_NE(p, nullptr);
        mManager->addChildToFront(p);
        p->runEnterAnimation(0.4f);
        // Waits a little longer than the 0.4 second entrance, so the tap meets a button that has
        // come to rest.
        mApp.advance(0.5);
        EXPECT_EQ(p->getButton(QuestFriendPopUp::kSelectTag)->isVisible(), !c.deleteForm);
        EXPECT_EQ(p->getButton(QuestFriendPopUp::kDeleteTag)->isVisible(), c.deleteForm);
        auto* leader = static_cast<engine::Label*>(p->getLayoutNode()
                                                       ->getChildByTag(QuestFriendPopUp::kPanelTag)
                                                       ->getChildByTag(QuestFriendPopUp::kUserNameTag));
        EXPECT_EQ(leader->getString(), "トモ");
        tapButton(p->getButton(c.tag));
        // The whole list is compared, so the tap must produce this one report and nothing else.
        EXPECT_EQ(recorder.heard, std::vector<std::string>{c.heard}) << c.heard;
        p->removeFromParent();
    }
}

TEST_F(QuestRoadTest, ThePartyPagesOpenOnTheUsedPartyAndStartSendsIt) {
    fivePartyPlayer();
    QuestSelectPartyContents* page = openParty();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTitle(), "パーティ確認");
    EXPECT_EQ(page->getInfoText(), "このパーティで挑戦する場合は”挑戦する”を押してください。");
    ASSERT_EQ(page->getPartyPages().size(), 5u);
    // Pages count from 0 and parties from 1, so party 3, the one in use, is page 2.
    EXPECT_EQ(page->getPageScrollView()->getCurrentPageIndex(), 2);
    QuestParty* third = page->getPartyPages()[2];
    // The ids are those of party 3 in fivePartyPlayer(): boss 4, first member 5, then -1 for the
    // empty slots.
    EXPECT_EQ(third->getBossIcon()->getUserZelvakId(), 4);
    EXPECT_EQ(third->getMemberIcon(0)->getUserZelvakId(), 5);
    EXPECT_EQ(third->getMemberIcon(1)->getUserZelvakId(), -1);
    ASSERT_NE(third->getFriendZelvakIcon(), nullptr);
    EXPECT_EQ(third->getFriendZelvakIcon()->getTag(), QuestSelectPartyContents::kHelperIconTag);
    EXPECT_EQ(third->getFriendZelvakIcon()->getZelvakId(), 17) << "player 3's leader";

    // Music has to be playing first, or there would be nothing to fade when the battle takes over.
    Keltra::SoundManager::getInstance()->playBGM("bgm_menu");
    mApp.advance(0.5);
    engine::Node* start = page->getLayoutNode()->getChildByTag(QuestSelectPartyContents::kButtonTag);
    // A double tap starts one quest.
    tapButton(start);
    // The second tap comes one step after the first. The counts at the end of the test show that
    // it caused neither a second request nor a second battle.
    tapButton(start);
    EXPECT_TRUE(mManager->blocked);
    ASSERT_TRUE(mApp.runUntil([&] { return mBattlesBuilt > 0; }));
    EXPECT_EQ(Keltra::SoundManager::getInstance()->getFadeState(), Keltra::SoundManager::FadeOut);
    const auto sent = receivedData("quest/stage");
    // The party's id is sent and not its page index, which would be 2.
    EXPECT_EQ(sent.at("party_id"), "3");
    EXPECT_EQ(sent.at("helper_user_id"), "3");
    EXPECT_EQ(sent.at("dungeon_id"), "2");
    EXPECT_EQ(sent.at("stage_id"), "202");
    EXPECT_TRUE(
        Keltra::FileUtils::getInstance()->isExistFileInWD(Fenwaro::InterruptionDataPath::QuestDataPath));
    // The battle scene has been built by now, but the change of scene needs time before it is on
    // screen.
    mApp.advance(0.6);
    EXPECT_TRUE(battleRunning());
    EXPECT_EQ(mBattlesBuilt, 1);
    EXPECT_EQ(callsTo("quest/stage"), 1u);
}

TEST_F(QuestRoadTest, SwipingToTheFirstPageSendsTheFirstParty) {
    fivePartyPlayer();
    QuestSelectPartyContents* page = openParty();
    ASSERT_NE(page, nullptr);
    mApp.advance(0.5);
    PageScrollView* view = page->getPageScrollView();
    // Each drag to the right goes back one page, so two of them lead from index 2 over 1 to 0. The
    // pause lets a page come to rest before the next drag.
    for (int i = 0; i < 2; ++i) {
        mApp.drag({{150, 600}, {550, 600}}, 0.1);
        mApp.advance(0.4);
    }
    ASSERT_EQ(view->getCurrentPageIndex(), 0);
    ASSERT_TRUE(view->isJust());
    tapButton(page->getLayoutNode()->getChildByTag(QuestSelectPartyContents::kButtonTag));
    ASSERT_TRUE(mApp.runUntil([&] { return mBattlesBuilt > 0; }));
    // Page 0 holds party 1: the page on screen decides what is sent, not the party marked as in
    // use on the server.
    EXPECT_EQ(receivedData("quest/stage").at("party_id"), "1");
}

// The pictures are installed before the page is opened, because the status screen cannot be built
// without them.
TEST_F(QuestRoadTest, LongTapsOpenTheHelperOrOwnCreatureButNotAnEmptySlotOrWhileSliding) {
    installCreatureArt();
    fivePartyPlayer();
    QuestSelectPartyContents* page = openParty();
    ASSERT_NE(page, nullptr);
    mApp.advance(0.5);
    QuestParty* third = page->getPartyPages()[2];
    struct Case {
        const char* what;
        ZelvakIcon* icon;
        int shownZelvakId;  // -1: nothing pushed
    };
    // The status screen is identified by species, not by the player's own creature id: the boss is
    // creature 4 of player 2 and has species 8. Member index 2 is one of party 3's empty slots.
    const Case cases[] = {{"helper", third->getFriendZelvakIcon(), 17},
                          {"boss", third->getBossIcon(), 8},
                          {"empty slot", third->getMemberIcon(2), -1}};
    for (const Case& c : cases) {
        ASSERT_NE(c.icon, nullptr) << c.what;
        // 0.6 seconds is long enough to count as a long tap on the icons that react, so the empty
        // slot is held just as long.
        hold(c.icon, 0.6);
        mApp.advance(0.5);
        auto* status = statusScreen(mApp.scene());
        if (c.shownZelvakId < 0) {
            EXPECT_EQ(status, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(status, nullptr) << c.what;
        EXPECT_EQ(status->getZelvakId(), c.shownZelvakId) << c.what;
        // The screen is closed after each case; otherwise the next hold would land on the status
        // screen instead of the party page.
        ASSERT_TRUE(Keltra::TransitionSupport::popScene());
        mApp.advance(0.5);
        // The menu scene opens the guard again as it comes back; the plain host scene here does not.
        Keltra::TransitionSupport::getInstance() = true;
        ASSERT_EQ(statusScreen(mApp.scene()), nullptr);
    }
    // Mid-slide the icon is ignored.
    page->getPageScrollView()->runActionChangeIndex(3);
    // Two steps leave the slide to page 3 still under way.
    mApp.step(2);
    // The handler is called directly, so the check falls within the slide and does not depend on a
    // finger held for 0.6 seconds on a moving icon.
    page->onIconLongTapped(third->getBossIcon());
    mApp.advance(0.5);
    EXPECT_EQ(statusScreen(mApp.scene()), nullptr);
}

TEST_F(QuestRoadTest, WithTheGuardClosedTheBattleWaitsForItInsteadOfStickingTheMenu) {
    fivePartyPlayer();
    QuestSelectPartyContents* page = openParty();
    ASSERT_NE(page, nullptr);
    // getInstance() hands out the guard itself, so assigning false closes it for every scene
    // change until it is set to true again.
    Keltra::TransitionSupport::getInstance() = false;
    page->startAPI();
    ASSERT_TRUE(mApp.runUntil([&] { return callsTo("quest/stage") == 1; }));
    mApp.advance(1.0);
    // The request has been sent and a full second has passed, yet the battle has not even been
    // built. It is made only when the guard lets it through.
    EXPECT_EQ(mBattlesBuilt, 0);
    EXPECT_FALSE(battleRunning());
    Keltra::TransitionSupport::getInstance() = true;
    // No further tap or request is needed: the waiting hand-over goes on by itself once the guard
    // is open.
    mApp.advance(0.6);
    EXPECT_TRUE(battleRunning());
}

// The first round gets the server's own refusal for a player it does not know, the second a forced
// 401. After both, the menu is open and no battle has been built.
TEST_F(QuestRoadTest, FailuresKeepThePageForAnotherTry) {
    fivePartyPlayer();
    struct Case {
        const char* what;
        int status;  // 0: the server's own refusal
        int helper;
        std::string message;
    };
    const Case cases[] = {{"unknown helper", 0, 99, "ユーザーが見つかりません。"},
                          {"expired session", 401, 3, "セッション切れ\nOKで再ログイン"}};
    for (const Case& c : cases) {
        QuestSelectPartyContents* page = openParty(c.helper);
        ASSERT_NE(page, nullptr);
        if (c.status) answerOnce("quest/stage", c.status, "");
        page->startAPI();
        ASSERT_TRUE(waitForDialog()) << c.what;
        mApp.advance(0.3);
        // Only part of the dialog's text has to match, and the text that did appear is printed if
        // it does not.
        EXPECT_NE(dialogMessage().find(c.message), std::string::npos) << c.what << ": " << dialogMessage();
        EXPECT_FALSE(mManager->blocked) << c.what;
        EXPECT_EQ(mBattlesBuilt, 0) << c.what;
        pressOK();
        // Removes the forced answer, so it cannot carry over into another round.
        mServer->clearHooks();
    }
}

// A 503 ends the menu altogether: the app returns to the data sync screen instead of offering
// another try on the page.
TEST_F(QuestRoadTest, MaintenanceGoesBackToDataSync) {
    fivePartyPlayer();
    QuestSelectPartyContents* page = openParty();
    answerOnce("quest/stage", 503, "");
    page->startAPI();
    ASSERT_TRUE(mApp.runUntil(
        [&] { return openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp) != nullptr; }));
    EXPECT_EQ(mBattlesBuilt, 0);
}

TEST_F(QuestRoadTest, OfflineStartShowsTheNetworkDialogAndSendsNothing) {
    fivePartyPlayer();
    QuestSelectPartyContents* page = openParty();
    // Replaces the host's answer about the network with 0, which the page has to treat as being
    // offline.
    engine::HostBridge::getInstance().registerHandler(
        engine::host::kGetNetworkState, [](const engine::HostArgs&) -> engine::HostResult { return 0; });
    // Goes in through the button's handler and not startAPI(), so the offline check is met on the
    // same way a tap takes.
    page->onTapChallenge();
    mApp.advance(0.5);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(callsTo("quest/stage"), 0u);
}

TEST_F(QuestRoadTest, AMissingHelperOrStageOrNoPartyStillBuildsAndStartsNothing) {
    loginAs(2);
    loadStatus();
    // Neither stage 999 nor helper 77 can be found, and the candidate list is empty. The page is
    // still built with the player's parties and simply has no helper icon.
    QuestSelectPartyContents* page = open<QuestSelectPartyContents>(2, 999, 77, std::vector<int>{});
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->getPartyPages().empty());
    EXPECT_EQ(page->getPartyPages()[0]->getFriendZelvakIcon(), nullptr);
    onServer("DELETE FROM parties WHERE user_id = 2;");
    // The client keeps its parties until it loads the status again, so deleting the rows alone
    // would not empty the page.
    loadStatus();
    QuestSelectPartyContents* empty = open<QuestSelectPartyContents>(2, 202, 3, std::vector<int>{3});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getPartyPages().empty());
    // With no page there is no party id to send, so the start ends in a dialog and the server
    // hears nothing.
    empty->startAPI();
    mApp.advance(0.5);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(callsTo("quest/stage"), 0u);
}

// Walks the road once from the helper list over the pop-up to the party page. Each picture waits
// for the slide or fade before it to finish.
TEST_F(QuestRoadTest, Screenshots) {
    // Creature pictures and skill texts, so the party page reads as it would after a download.
    questtest::storeDownloadedFiles();
    QuestFriendContents* page = openHelpers();
    ASSERT_NE(page, nullptr);
    mApp.advance(0.5);
    screenshot("quest_helpers");
    touchRow(page, 0);
    mApp.advance(0.6);
    screenshot("quest_helper_popup");
    tapButton(popUp()->getButton(QuestFriendPopUp::kSelectTag));
    mApp.advance(0.6);
    screenshot("quest_party");
}

}  // namespace
