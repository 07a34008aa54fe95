// The search by user id against the local server: what is typed, the found player in the dialog, the
// request after "はい", the friend maximum, and the server's failures.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ControlButton.h"
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"
#include "game/scenes/menu/friend/FriendSearchContents.h"
#include "game/scenes/menu/friend/FriendSearchContentsUI.h"
#include "game/scenes/menu/friend/FriendStandIns.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;

// Runs the search page against a local server, from typing an id to sending the friend request.
// open() loads the status before it creates the page, so the friend maximum and similar values
// have to be set on the server first. search() types and taps, the answer opens a dialog that
// belongs to the page, and tapYes() sends the request from there. Refusals appear as messages, and
// an empty call record on the server proves that nothing was sent. mManager shows whether taps are
// blocked while a call is under way.
class FriendSearchContentsTest : public menutest::MenuPageTest {
protected:
    FriendSearchContents* open() {
        registerFriendStandIns();
        loginAs(2);
        loadStatus();
        FriendSearchContents* page = FriendSearchContents::create();
        mManager->show(page);
        mApp.step();
        return page;
    }
    // Types the id and taps "検索".
    void search(FriendSearchContents* page, const std::string& typed) {
        page->getEditBox()->setText(typed);
        // The button is reached through its plate by tag, with no check in between, so both must
        // exist in the layout.
        auto* button = page->getLayoutLayer()
                           ->getChildByTag(FriendSearchContentsUI::kSearchPlateTag)
                           ->getChildByTag(FriendSearchContentsUI::kSearchButtonTag);
        mApp.tap(engine::testing::TestApp::centerOf(button));
        mApp.step();
    }
    bool dialogShown(FriendSearchContents* page) {
        // Gives false if the dialog does not appear within the limit, so callers assert on it
        // before they read the dialog.
        return mApp.runUntil([&] { return page->getDialog()->isShown(); }, 3);
    }
    void tapYes(FriendSearchContents* page) {
        // Lets the dialog settle before the centre of its button is read for the tap.
        mApp.advance(0.3);
        mApp.tap(engine::testing::TestApp::centerOf(page->getDialogLayer()->getYesButton()));
        mApp.step();
    }
};

TEST_F(FriendSearchContentsTest, TypedIdsAreDigitsWithinRange) {
    // Leading zeros are accepted, so "000000004" is 4. 2147483647 is the largest int, and one more
    // must be refused instead of wrapping to a negative number. Signs, spaces, a decimal point and
    // full-width digits make the whole text invalid, and 0 is no id.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"3", 3},
        {"000000004", 4},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"2147483648", std::nullopt},
        {"12a", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {" 3", std::nullopt},
        {"3.0", std::nullopt},
        {"１２", std::nullopt},
    };
    for (const auto& [typed, id] : cases)
        EXPECT_EQ(FriendSearchContents::parseUserId(typed), id) << "'" << typed << "'";
}

TEST_F(FriendSearchContentsTest, TheBoxTakesNineDigitsAndTheLayoutShowsTheOwnId) {
    FriendSearchContents* page = open();
    engine::EditBox* box = page->getEditBox();
    // The largest number of nine digits, 999999999, fits in an int, so the upper limit checked by
    // the parser lies beyond what the box is meant to take.
    EXPECT_EQ(box->getMaxLength(), 9);
    EXPECT_EQ(box->getPlaceHolder(), "友だちのID");
    EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::Numeric);
    EXPECT_EQ(box->getReturnType(), engine::EditBox::KeyboardReturnType::Search);
    // The cast gives null if the child is no label, which the assertion below catches before the
    // text is read.
    auto* own = dynamic_cast<engine::Label*>(page->getLayoutLayer()
                                                 ->getChildByTag(FriendSearchContentsUI::kOwnIdPlateTag)
                                                 ->getChildByTag(FriendSearchContentsUI::kOwnIdTag));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getString(), "2");
    // The dialog exists from the start and is merely hidden until a player is found.
    EXPECT_FALSE(page->getDialog()->isVisible());
}

TEST_F(FriendSearchContentsTest, NothingIsSearchedForTheOwnIdOrWhatIsNoId) {
    // "2" is the id open() logs in with; the other texts do not parse to an id and share one
    // message.
    const std::pair<const char*, const char*> cases[] = {
        {"2", " | 自分のユーザIDです。"},
        {"", " | ユーザーIDを入力して下さい。"},
        {"0", " | ユーザーIDを入力して下さい。"},
        {"1-2", " | ユーザーIDを入力して下さい。"},
    };
    FriendSearchContents* page = open();
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        search(page, typed);
        mApp.advance(0.3);
        EXPECT_EQ(messageText(), message);
        // One page serves all the cases, so each message is closed before the next search;
        // otherwise the old text would be read again.
        pressOK();
    }
    EXPECT_TRUE(mServer->api().receivedCalls("friends/search").empty());
    // With no call made, taps were not blocked even once.
    EXPECT_EQ(mManager->tapBlocks, 0);
}

TEST_F(FriendSearchContentsTest, AFoundPlayerFillsTheDialogAndYesSendsTheRequest) {
    FriendSearchContents* page = open();
    search(page, "1");
    ASSERT_TRUE(dialogShown(page));
    EXPECT_EQ(receivedData("friends/search")["friend_user_id"], "1");
    FriendRequestDialogLayer* layer = page->getDialogLayer();
    EXPECT_EQ(layer->getUserIdText(), "1");
    EXPECT_EQ(layer->getLevelText(), "1");
    EXPECT_EQ(layer->getNameText(), "はじめ");
    EXPECT_EQ(layer->getIntroduceText(), "よろしく");
    EXPECT_EQ(layer->getShownZelvakId(), 1);
    EXPECT_FALSE(page->getEditBox()->isEnabled()) << "no new search while the dialog is open";
    // The block ends with the answer; while the dialog is open it is the disabled edit box that
    // holds off another search.
    EXPECT_FALSE(mManager->blocked);

    tapYes(page);
    ASSERT_TRUE(mApp.runUntil([&] { return messageText() != "(none)"; }));
    EXPECT_EQ(messageText(), " | 友だちの申請を完了しました。");
    EXPECT_EQ(receivedData("friends/request")["friend_user_id"], "1");
    // The box is usable again once the request has gone through.
    EXPECT_TRUE(page->getEditBox()->isEnabled());
    EXPECT_FALSE(mManager->blocked);
}

TEST_F(FriendSearchContentsTest, TheDialogReadsTheAnswerWithDefaultsForWhatIsMissing) {
    FriendSearchContents* page = open();
    // Owns the memory of the nested objects and has to outlive the call that packs them.
    msgpack::zone zone;
    // Just an id and a name are given, so the level, the introduction and the creature have to
    // fall back to "0", an empty text and -1.
    std::map<std::string, msgpack::object> found{{"id", msgpack::object(123)},
                                                 {"name", msgpack::object("ななし", zone)}};
    std::map<std::string, msgpack::object> data{{"user_friends", msgpack::object(found, zone)}};
    answerOnce("friends/search", 200, answerBody(msgpack::object(data, zone)));
    search(page, "123");
    ASSERT_TRUE(dialogShown(page));
    EXPECT_EQ(page->getFoundUserId(), 123);
    EXPECT_EQ(page->getDialogLayer()->getUserIdText(), "123");
    EXPECT_EQ(page->getDialogLayer()->getNameText(), "ななし");
    EXPECT_EQ(page->getDialogLayer()->getLevelText(), "0");
    EXPECT_EQ(page->getDialogLayer()->getIntroduceText(), "");
    EXPECT_EQ(page->getDialogLayer()->getShownZelvakId(), -1);
}

TEST_F(FriendSearchContentsTest, AtTheFriendMaximumNoRequestIsSent) {
    // Player 2 has one friend; helper candidates in the list do not count.
    onServer("UPDATE users SET max_friends = 1 WHERE id = 2;");
    FriendSearchContents* page = open();
    // A full friend list does not stop the search. The limit is applied on "はい": with one friend
    // and a maximum of 1 there is no room left.
    search(page, "4");
    ASSERT_TRUE(dialogShown(page));
    tapYes(page);
    // Gives a request sent by mistake time to arrive before the record is checked.
    mApp.advance(0.3);
    EXPECT_EQ(messageText(), " | 友だち数が既に最大です。");
    EXPECT_TRUE(mServer->api().receivedCalls("friends/request").empty());
}

TEST_F(FriendSearchContentsTest, FailuresSayWhyOrGoBackToDataSync) {
    struct Case {
        const char* name;
        const char* typed;
        int status;  // 0: the server's own refusal
        const char* dialog;
    };
    const Case cases[] = {
        {"unknown player", "99", 0, " | ユーザーが見つかりません。"},
        {"expired session", "3", 401, "認証エラー | セッション切れ\nOKで再ログイン"},
        // Last: data sync goes on logging in after the case.
        {"version up", "3", 409, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and manager for each case keep the previous case's message and block out of
        // its checks.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        mApp.step(2);
        mManager = std::make_unique<menutest::FakeMenuManager>();
        FriendSearchContents* page = open();
        // The answer is held back a moment, so the block during the call can be seen.
        devserver::DevServer::Hook hook;
        hook.delay = std::chrono::milliseconds(300);
        // Limits the hook to a single call, this case's search.
        hook.times = 1;
        // With status 0 the hook does nothing but delay, and the refusal is the server's own
        // answer.
        if (c.status) {
            hook.status = c.status;
            hook.body = "";
        }
        mServer->setHook("/v1/friends/search", hook);
        search(page, c.typed);
        // Has to come straight after the search, which steps the app just once after the tap,
        // while the answer is still held back for 300 ms.
        EXPECT_TRUE(mManager->blocked);
        // An empty dialog text marks the case that must end in the data sync scene.
        if (*c.dialog) {
            ASSERT_TRUE(mApp.runUntil([&] { return messageText() != "(none)"; }));
            EXPECT_EQ(messageText(), c.dialog);
            EXPECT_FALSE(mManager->blocked);
            // A failed search must not open the dialog, which would have no player to show.
            EXPECT_FALSE(page->getDialog()->isVisible());
        } else {
            ASSERT_TRUE(mApp.runUntil([&] {
                return openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp) != nullptr;
            }));
        }
    }
}

TEST_F(FriendSearchContentsTest, Screenshot) {
    FriendSearchContents* page = open();
    search(page, "3");
    ASSERT_TRUE(dialogShown(page));
    // Lets the dialog finish appearing before the picture is taken.
    mApp.advance(0.3);
    ASSERT_TRUE(mApp.screenshot(screenshotFolder() + "/friend_search_dialog.png"));
}

}  // namespace
