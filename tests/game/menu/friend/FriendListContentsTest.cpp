// The friend list against the local server: only friends are rows (never the helper candidates), each
// row its own friend; deleting a friend with the server's answers; the creature's details on a long tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/friend/FriendListContents.h"
#include "game/scenes/menu/friend/FriendStandIns.h"
#include "game/scenes/menu/friend/TableViewFriendCell.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;

// Runs the friend list page in a test app against a local server and checks its rows, its delete
// call and its sounds. open() logs in and loads the status before it creates the page, so server
// rows a test needs on the page must be changed before that call; a change made afterwards leaves
// the page behind the server, which the refusal case uses on purpose. Tests act by tapping or by
// calling the page's handlers directly. They then read the cells, the message on screen, the calls
// the server received and the shared mManager, which records blocking and page changes.
class FriendListContentsTest : public menutest::MenuPageTest {
protected:
    // Player 2 with friend 3 (and 4 once befriended here), and the helper candidates of a quest mixed
    // into the same list.
    FriendListContents* open(bool withHelpers = true) {
        registerFriendStandIns();
        loginAs(2);
        loadStatus();
        if (withHelpers) {
            // The request is handed the address of this local recorder, so the wait for its answer
            // has to end before the block does.
            endpoint_test::Recorder helpers;
            EXPECT_TRUE(Fenwaro::API::FriendsAvailable::getInstance()->request(&helpers, 1, 1, 101));
            EXPECT_TRUE(waitFor(helpers, 1));
        }
        FriendListContents* page = FriendListContents::create();
        mManager->show(page);
        mApp.step();
        return page;
    }
    // The cast is unchecked, but a null cell stays null, so a test can still assert on the result.
    static TableViewFriendCell* cell(FriendListContents* page, long row) {
        return static_cast<TableViewFriendCell*>(page->getTableView()->cellAtIndex(row));
    }
    // A child that is absent and one that is no label both give "(none)", so a wrong tag shows up
    // as a failed comparison and not as a crash. The base itself must not be null.
    static std::string labelText(engine::Node* base, int tag) {
        auto* label = dynamic_cast<engine::Label*>(base->getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
    // Taps the row, then "削除" in the dialog it opens.
    void deleteRow(FriendListContents* page, long row) {
        tapRow(page->getTableView(), row);
        mApp.advance(0.3);
        auto* dialog = findDialog<Keltra::YesNoDialog>();
        // The assertion leaves this helper alone; the calling test carries on without a delete
        // having been confirmed.
        ASSERT_NE(dialog, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(dialog->getYesButton()));
        mApp.advance(0.5);
    }
};

TEST_F(FriendListContentsTest, OnlyFriendsAreRowsEachWithItsOwnFriend) {
    // A friendship is two rows, one for each direction. Friend 3 is there already, so this makes 4
    // the second one.
    onServer("INSERT INTO friends VALUES (2, 4), (4, 2);");
    FriendListContents* page = open();
    int helpers = 0;
    for (const auto& entry : mirror().getUserFriendInfoList())
        helpers += !entry->isFriend();
    // With no helper candidate in the data, the row check below would pass even if the page did
    // not filter at all.
    ASSERT_GT(helpers, 0) << "the fixture mixes helper candidates in";

    ASSERT_EQ(page->getFriendUserIds(), (std::vector<int>{3, 4}));
    struct Row {
        const char* name;
        const char* introduce;
        const char* level;
        int leader;
    };
    // Same order as the ids above: row 0 is friend 3 and row 1 is friend 4.
    const Row rows[] = {{"トモ", "フレンド募集中", "30", 17}, {"ヘルパー", "いつでも助っ人", "45", 36}};
    for (long i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TableViewFriendCell* c = cell(page, i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(labelText(c->getNameBase(), TableViewFriendCell::kPageNameTag), rows[i].name);
        EXPECT_EQ(labelText(c->getMessageBase(), TableViewFriendCell::kPageIntroduceTag), rows[i].introduce);
        EXPECT_EQ(labelText(c->getBody(), TableViewFriendCell::kLevelTag), rows[i].level);
        ASSERT_NE(c->getIcon(), nullptr);
        EXPECT_EQ(c->getIcon()->getZelvakId(), rows[i].leader);
        // The icon carries the friend's user id as its tag, so an icon reused for the wrong row
        // would fail here.
        EXPECT_EQ(c->getIcon()->getTag(), page->getFriendUserIds()[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(c->getBody()->getChildByTag(TableViewFriendCell::kPointValueTag)->isVisible());
    }
}

TEST_F(FriendListContentsTest, AFriendsTextIsShownAsItStands) {
    // These texts would come out changed if the page passed them through a formatter, so the match
    // has to be character for character.
    onServer("UPDATE users SET name = '%s%n<b>', introduce = '%d{0}' WHERE id = 3;");
    FriendListContents* page = open(false);
    EXPECT_EQ(labelText(cell(page, 0)->getNameBase(), TableViewFriendCell::kPageNameTag), "%s%n<b>");
    EXPECT_EQ(labelText(cell(page, 0)->getMessageBase(), TableViewFriendCell::kPageIntroduceTag), "%d{0}");
}

TEST_F(FriendListContentsTest, DeletingAFriendRemovesTheRowWithItsMessage) {
    FriendListContents* page = open();
    deleteRow(page, 0);
    // The answer travels through the local server, so the test steps the app until a message
    // appears.
    ASSERT_TRUE(mApp.runUntil([&] { return messageText() != "(none)"; }));
    EXPECT_EQ(receivedData("friends/delete")["friend_user_id"], "3");
    // messageText() puts " | " between title and text; a leading " | " means the title is empty.
    EXPECT_EQ(messageText(), " | 削除が完了しました。");
    EXPECT_TRUE(page->getFriendUserIds().empty());
    EXPECT_EQ(page->numberOfCellsInTableView(page->getTableView()), 0);
    // One block covers the whole delete, and the next line checks that it was released.
    EXPECT_EQ(mManager->tapBlocks, 1);
    EXPECT_FALSE(mManager->blocked);
}

TEST_F(FriendListContentsTest, AFailedDeleteSaysWhyOrGoesBackToDataSync) {
    struct Case {
        const char* name;
        int status;  // 0: the server's own refusal
        const char* dialog;
    };
    const Case cases[] = {
        {"refused by the server", 0, " | フレンドではありません。"},
        {"expired session", 401, "認証エラー | セッション切れ\nOKで再ログイン"},
        // Last: data sync goes on logging in after the case.
        {"maintenance", 503, ""},
    };
    // Each case gets an empty scene and a new manager, so a dialog or block from the case before
    // cannot satisfy its checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        mApp.step(2);
        mManager = std::make_unique<menutest::FakeMenuManager>();
        FriendListContents* page = open(false);
        // For the refusal the friendship is removed after the page has loaded: the page still
        // lists friend 3, but the server no longer knows the pair.
        if (c.status)
            answerOnce("friends/delete", c.status, "");
        else
            onServer("DELETE FROM friends;");
        page->startAPI(3);
        EXPECT_TRUE(mManager->blocked);
        // An empty dialog text marks the case that has to end in the data sync scene.
        if (*c.dialog) {
            ASSERT_TRUE(mApp.runUntil([&] { return messageText() != "(none)"; }));
            EXPECT_EQ(messageText(), c.dialog);
            EXPECT_FALSE(mManager->blocked);
            EXPECT_EQ(page->getFriendUserIds(), std::vector<int>{3}) << "nothing changed";
        } else {
            ASSERT_TRUE(mApp.runUntil([&] {
                return openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp) != nullptr;
            }));
        }
        // Puts the friendship back for the next case. OR IGNORE is needed because the rows are
        // still there when the answer was a prepared status.
        onServer("INSERT OR IGNORE INTO friends VALUES (2, 3), (3, 2);");
    }
}

TEST_F(FriendListContentsTest, NoNetworkSendsNothing) {
    FriendListContents* page = open(false);
    engine::HostBridge::getInstance().registerHandler(
        engine::host::kGetNetworkState, [](const engine::HostArgs&) -> engine::HostResult { return 0; });
    page->startAPI(3);
    // Gives a call sent by mistake time to reach the server before its record is checked.
    mApp.advance(0.5);
    EXPECT_EQ(messageText(), "通信エラー | 通信環境が良いところで再度お試しください。");
    EXPECT_TRUE(mServer->api().receivedCalls("friends/delete").empty());
    EXPECT_FALSE(mManager->blocked);
}

TEST_F(FriendListContentsTest, ALongTapOnTheCreatureAsksForItsDetails) {
    FriendListContents* page = open(false);
    // The status scene cannot be built without its atlas here; the push still sounds when asked.
    auto selects = [&] {
        // Counts the effect calls whose text contains the select sound, so other sounds do not
        // disturb the result.
        std::size_t n = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            n += call.find(Fenwaro::ResourcesPath::SE::Select) != std::string::npos;
        return n;
    };
    // Taken after the page is open, so a select sound played earlier is not credited to the long
    // tap.
    const std::size_t before = selects();
    page->onIconLongTapped(cell(page, 0)->getIcon());
    EXPECT_EQ(selects(), before + 1);
    // The details are not requested as a page change from the menu manager.
    EXPECT_TRUE(mManager->changes.empty());
}

TEST_F(FriendListContentsTest, Screenshot) {
    // The second friend gives the picture two rows.
    onServer("INSERT INTO friends VALUES (2, 4), (4, 2);");
    open();
    mApp.advance(0.2);
    ASSERT_TRUE(mApp.screenshot(screenshotFolder() + "/friend_list.png"));
}

}  // namespace
