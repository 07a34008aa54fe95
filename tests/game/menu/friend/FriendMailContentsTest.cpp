// The mail page against the local server: the rows and badges of each view, the age and date of a
// mail on the virtual clock, receiving (and the full box), deleting, approving and refusing, switching
// views, the way back and the ticker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "game/scenes/menu/friend/FriendMailContents.h"
#include "game/scenes/menu/friend/FriendStandIns.h"
#include "game/scenes/menu/friend/FriendTopContents.h"
#include "game/scenes/menu/friend/TableViewFriendAcceptCell.h"
#include "game/scenes/menu/friend/TableViewOperatorCell.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using View = FriendMailContents::LayerType;

// Runs the mail page and its three views, operator mail, friend approval and history, against a
// local server. open() loads the status first and then slides the page in from the friends top, so
// server rows must be prepared before it, or loadStatus() called again after a later change. A
// test taps a row's button or calls the page's handler with a mail id, waits for the message, and
// compares the sent data with the lists and badges. The shared mManager shows whether taps are
// blocked and what was reloaded. An open message has to be closed with pressOK() before the next
// one can be told apart from it.
class FriendMailContentsTest : public menutest::MenuPageTest {
protected:
    // Player 2 with the page opened from the friends top and its slide finished.
    FriendMailContents* open(int view, int userId = 2) {
        registerFriendStandIns();
        loginAs(userId);
        loadStatus();
        // The friends top is shown first so that the mail page arrives through a real change of
        // contents, with a page to slide away from.
        mManager->show(FriendTopContents::create());
        auto* page = FriendMailContents::create(view);
        mManager->requestChangeContents(page, ContentsChangeDirection::Forward, true);
        // Half a second outlasts the slide; tests that tap or switch views rely on it being over.
        mApp.advance(0.5);
        return page;
    }
    // Reads the ids from the view's own layer, so it also works for a view that is not on screen.
    static std::vector<int> ids(FriendMailContents* page, int view) {
        return page->getViewLayer(view)->getMailIds();
    }
    // A row's cell; a view not on screen is drawn first.
    template <class Cell>
    static Cell* cell(FriendMailContents* page, int view, long row) {
        FriendMailBaseLayer* layer = page->getViewLayer(view);
        if (view != page->getCurrentView()) layer->refreshView();
        // The cast is unchecked, so the cell type has to fit the view: operator cells for operator
        // mail and history, accept cells for friend approval.
        return static_cast<Cell*>(layer->getTableView()->cellAtIndex(row));
    }
    // The buttons are picked by their place in the dialog, not by their text. For a received mail
    // the no button reads "削除", so passing false deletes there.
    void tapYesNo(bool yes) {
        mApp.advance(0.3);
        auto* dialog = findDialog<Keltra::YesNoDialog>();
        ASSERT_NE(dialog, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(yes ? dialog->getYesButton() : dialog->getNoButton()));
        mApp.advance(0.3);
    }
    // Returns "(none)" if no message appears within the limit, so the caller's comparison fails
    // and the test does not hang.
    std::string waitForMessage() {
        mApp.runUntil([&] { return messageText() != "(none)"; }, 5);
        return messageText();
    }
};

TEST_F(FriendMailContentsTest, EachViewListsItsMailsAndTheBarCountsTheUnread) {
    // Besides the seed (request 1 unread; operator mail 2 unread, 3 received): an answered request and
    // a second unread operator mail.
    onServer(
        "INSERT INTO operator_mails (id, user_id, zelvak_id, friend_point, zelvak_stones, send_date, "
        "contents, "
        "status) VALUES (11, 2, -1, 0, 1, 1767225600, 'u', 0);"
        "INSERT INTO user_mails (id, user_id, from_user_id, contents, status) VALUES (10, 2, 3, 'x', 1);");
    FriendMailContents* page = open(View::OperatorMail);
    // The operator view lists unread and received mails alike, while the approval view leaves out
    // the answered request 10 and the history holds just the received mail 3.
    EXPECT_EQ(ids(page, View::OperatorMail), (std::vector<int>{2, 3, 11}));
    EXPECT_EQ(ids(page, View::FriendApproval), (std::vector<int>{1}));
    EXPECT_EQ(ids(page, View::History), (std::vector<int>{3}));
    FriendMailButtonLayer* bar = page->getButtonLayer();
    // Mails 2 and 11 are unread, which makes "2"; request 1 is the one still unanswered, which
    // makes "1".
    EXPECT_EQ(bar->getBadgeText(FriendMailButtonLayer::Mail), "2");
    EXPECT_EQ(bar->getBadgeText(FriendMailButtonLayer::Friend), "1");
    EXPECT_TRUE(bar->isBadgeShown(FriendMailButtonLayer::Mail));
    EXPECT_TRUE(bar->isBadgeShown(FriendMailButtonLayer::Friend));
    EXPECT_FALSE(bar->isBadgeShown(FriendMailButtonLayer::History));
    EXPECT_EQ(bar->getParent(), engine::Director::getInstance()->getRunningScene()) << "above the page area";

    // Rows follow the id list checked above, so row 0 is mail 2 (unread) and row 1 is mail 3
    // (received).
    auto* unread = cell<TableViewOperatorCell>(page, View::OperatorMail, 0);
    auto* received = cell<TableViewOperatorCell>(page, View::OperatorMail, 1);
    EXPECT_TRUE(unread->isNewMarkShown());
    EXPECT_FALSE(received->isNewMarkShown());
    EXPECT_EQ(received->getMessageText(), "メンテナンスのお詫びです。");
    auto* request = cell<TableViewFriendAcceptCell>(page, View::FriendApproval, 0);
    EXPECT_EQ(request->getNameText(), "ヘルパー");
    EXPECT_EQ(request->getLevelText(), "45");
}

TEST_F(FriendMailContentsTest, NoUnreadMailShowsNoBadge) {
    FriendMailContents* page = open(View::OperatorMail, 3);
    // A view's number also serves as the index of its button in the bar.
    for (int view = 0; view < 3; ++view)
        EXPECT_FALSE(page->getButtonLayer()->isBadgeShown(view)) << view;
    EXPECT_EQ(page->getViewLayer(View::OperatorMail)->getCellCount(), 0);
}

TEST_F(FriendMailContentsTest, TheAgeOfAMail) {
    // Each pair sits on a limit, and the limit itself still belongs to the smaller unit: 60 s is
    // new and 61 s is one minute; 3600 s is 60 minutes and 3601 s is one hour; 86400 s is 24 hours
    // and 86401 s is one day.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "新着"},       {60, "新着"},        {61, "1分前"},    {3600, "60分前"},
        {3601, "1時間前"}, {86400, "24時間前"}, {86401, "1日前"}, {86400 * 30, "30日前"},
    };
    for (const auto& [seconds, text] : cases) {
        // The number and its unit come back as separate strings; joined, they form the text under
        // test.
        const auto [number, unit] = TableViewOperatorCell::ageOf(seconds);
        EXPECT_EQ(number + unit, text) << seconds << " s";
    }
}

TEST_F(FriendMailContentsTest, RowsShowTheirAgeOnTheClockAndTheHistoryItsLocalDay) {
    const std::int64_t now = 1767225600 + 86400 * 40;  // 2026-02-10T00:00:00Z
    // The clock is set before the page opens, since the ages are worked out against it. It takes
    // milliseconds, hence the factor of 1000.
    mApp.clock().setEpochMilliseconds(now * 1000);
    mApp.clock().setUtcOffsetSeconds(9 * 3600);
    // 3601 seconds ago is one second past the hour limit, so the row must say one hour and not 60
    // minutes.
    onServer("UPDATE operator_mails SET send_date = " + std::to_string(now - 3601) +
             " WHERE id = 2; UPDATE operator_mails SET send_date = 1767222000 WHERE id = 3;");
    FriendMailContents* page = open(View::History);
    // The page is open on the history, so cell() draws the operator view first.
    EXPECT_EQ(cell<TableViewOperatorCell>(page, View::OperatorMail, 0)->getAgeText(), "1時間前");
    // 2025-12-31T23:00:00Z is New Year's Day in a zone nine hours ahead.
    auto* history = cell<TableViewOperatorCell>(page, View::History, 0);
    // 1767222000 is 3600 s before midnight UTC on January 1; nine hours later it is 08:00 on that
    // day, so a date taken in UTC would read 2025/12/31.
    EXPECT_EQ(history->getSenderText(), "受取日 2026/01/01");
    EXPECT_FALSE(history->isButtonShown());
    EXPECT_EQ(history->getAgeText(), "");
}

TEST_F(FriendMailContentsTest, AMailWithoutADateShowsNoAgeAndNoDay) {
    FriendMailContents* page = open(View::History);
    Fenwaro::Data::OperatorMailInfo mail;  // no date: -1
    auto* unread = cell<TableViewOperatorCell>(page, View::OperatorMail, 0);
    // Taken as a real time, -1 would lie 1767225601 s back and show as 20454 days.
    unread->setOperatorMailInfoForUnread(mail, 1767225600);
    EXPECT_EQ(unread->getAgeText(), "");
    auto* history = cell<TableViewOperatorCell>(page, View::History, 0);
    history->setOperatorMailInfoForHistory(mail);
    // With no date to show, the line names the sender where the day of receipt would stand.
    EXPECT_EQ(history->getSenderText(), "運営より");
}

TEST_F(FriendMailContentsTest, ReceivingAMailAsksThenSendsAndSaysSo) {
    // Without a creature the mail does not depend on room in the box, so this test is about the
    // receiving alone.
    onServer("UPDATE operator_mails SET zelvak_id = -1 WHERE id = 2;");
    FriendMailContents* page = open(View::OperatorMail);
    mApp.tap(engine::testing::TestApp::centerOf(
        cell<TableViewOperatorCell>(page, View::OperatorMail, 0)->getButton()));
    mApp.advance(0.3);
    auto* dialog = findDialog<Keltra::YesNoDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "運営より");
    // The tap goes to a dialog that tapYesNo() looks up again by itself.
    tapYesNo(true);
    EXPECT_EQ(waitForMessage(), " | 受け取りました！");
    EXPECT_EQ(receivedData("mail/read")["mail_id"], "2");
    // Exactly one reload is asked for, and it covers everything.
    EXPECT_EQ(mManager->reloads, std::vector<std::string>{"all"});
    EXPECT_FALSE(mManager->blocked);
    EXPECT_EQ(ids(page, View::History), (std::vector<int>{2, 3})) << "the received mail is in the history";
    // The received mail keeps its row in the operator view; what goes is the new mark, and with it
    // the badge.
    EXPECT_FALSE(cell<TableViewOperatorCell>(page, View::OperatorMail, 0)->isNewMarkShown());
    EXPECT_FALSE(page->getButtonLayer()->isBadgeShown(FriendMailButtonLayer::Mail));
}

TEST_F(FriendMailContentsTest, AFullBoxRefusesOnlyAMailWithACreature) {
    // Player 2 owns 7 creatures.
    onServer("UPDATE users SET max_zelvak_box = 7 WHERE id = 2;");
    FriendMailContents* page = open(View::OperatorMail);
    // Calls the handler with the mail id directly, so no question dialog comes first.
    page->onFriendMailOperatorReceiveButtonPushed(2);
    mApp.advance(0.3);
    EXPECT_EQ(messageText(), " | ゼルバクボックスがいっぱいです。ボックスを拡張する等してください。");
    // The refusal happens on the client, before anything is sent.
    EXPECT_TRUE(mServer->api().receivedCalls("mail/read").empty());
    // Closes the refusal, as waitForMessage() would otherwise return at once with the old text.
    pressOK();

    onServer("UPDATE operator_mails SET zelvak_id = -1, status = 0 WHERE id = 3;");
    // The handler works from the loaded status, so the change to mail 3 has to be fetched before
    // it counts.
    loadStatus();
    page->onFriendMailOperatorReceiveButtonPushed(3);
    EXPECT_EQ(waitForMessage(), " | 受け取りました！");
    EXPECT_EQ(receivedData("mail/read")["mail_id"], "3");
}

TEST_F(FriendMailContentsTest, AReceivedMailOffersDeleteAndThenLivesOnlyInTheHistory) {
    FriendMailContents* page = open(View::OperatorMail);
    // Row 1 is mail 3, which is already received, so its dialog offers to delete it.
    mApp.tap(engine::testing::TestApp::centerOf(
        cell<TableViewOperatorCell>(page, View::OperatorMail, 1)->getButton()));
    mApp.advance(0.3);
    auto* dialog = findDialog<Keltra::YesNoDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getNoButton()->getTitleLabel()->getString(), "削除");
    tapYesNo(false);
    EXPECT_EQ(waitForMessage(), " | 削除しました。");
    EXPECT_EQ(receivedData("mail/delete")["mail_id"], "3");
    // Deleting takes the mail out of the operator view, but the history keeps it.
    EXPECT_EQ(ids(page, View::OperatorMail), std::vector<int>{2});
    EXPECT_EQ(ids(page, View::History), std::vector<int>{3});
}

TEST_F(FriendMailContentsTest, ApprovingOrRefusingARequestSaysWhatThePlayerChose) {
    // The expected friends are 3 and 4 after accepting, and 3 alone after refusing.
    const struct {
        bool accept;
        const char* message;
        std::size_t friends;
    } cases[] = {{true, " | 承認しました。", 2}, {false, " | 拒否しました。", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accept);
        // Makes request 1 from player 4 unanswered again and drops the friendship the accepting
        // case created. REPLACE is needed because mail 1 already exists, and the condition on both
        // columns catches both directions of the pair.
        onServer(
            "INSERT OR REPLACE INTO user_mails (id, user_id, from_user_id, contents, status) "
            "VALUES (1, 2, 4, 'r', 0); DELETE FROM friends WHERE user_id = 4 OR friend_id = 4;");
        // Replaced before the page opens, so blocks and reloads of the earlier case are not
        // carried over.
        mManager = std::make_unique<menutest::FakeMenuManager>();
        FriendMailContents* page = open(View::FriendApproval);
        auto* row = cell<TableViewFriendAcceptCell>(page, View::FriendApproval, 0);
        mApp.tap(
            engine::testing::TestApp::centerOf(c.accept ? row->getAcceptButton() : row->getRefuseButton()));
        EXPECT_EQ(waitForMessage(), c.message);
        // Both cases talk to the same server, so the newest call is the one to look at. The choice
        // is sent as text.
        EXPECT_EQ(mServer->api().receivedCalls("friends/accept").back().dataFields["accept"],
                  c.accept ? "true" : "false");
        EXPECT_TRUE(ids(page, View::FriendApproval).empty());
        std::size_t friends = 0;
        // The list may hold helper candidates as well, so the entries are counted by their friend
        // flag and not by the list's size.
        for (const auto& entry : mirror().getUserFriendInfoList())
            friends += entry->isFriend();
        EXPECT_EQ(friends, c.friends);
        pressOK();
    }
}

TEST_F(FriendMailContentsTest, AnApprovalTheServerAddsNoFriendForStillSaysApproved) {
    FriendMailContents* page = open(View::FriendApproval);
    // The zone owns the memory of the nested objects, so it has to live until answerBody() has
    // packed them.
    msgpack::zone zone;
    const std::map<std::string, msgpack::object> user{{"id", msgpack::object(2)}};
    // The answer carries the user's id and no friend entry, so the message cannot come from a
    // grown friend list; it has to follow the player's choice.
    const std::map<std::string, msgpack::object> data{{"user", msgpack::object(user, zone)}};
    answerOnce("friends/accept", 200, answerBody(msgpack::object(data, zone)));
    page->onFriendMailAcceptButtonPushed(1, true);
    EXPECT_EQ(waitForMessage(), " | 承認しました。");
}

TEST_F(FriendMailContentsTest, SwitchingIsIgnoredWhileTheViewsSlide) {
    FriendMailContents* page = open(View::OperatorMail);
    ASSERT_FALSE(page->isSwitching());
    page->onTapMail();
    EXPECT_FALSE(page->isSwitching()) << "the current view's button does nothing";

    page->onTapFriend();
    EXPECT_EQ(page->getCurrentView(), View::FriendApproval);
    EXPECT_TRUE(mManager->blocked);
    mApp.advance(0.2);
    // The direct call goes past the manager's tap block, so it is the page's own guard that must
    // refuse it.
    page->onTapHistory();
    EXPECT_EQ(page->getCurrentView(), View::FriendApproval) << "ignored during the slide";
    // 0.2 and 0.25 make 0.45 s since the switch, by which time the slide is over and the block
    // released.
    mApp.advance(0.25);
    EXPECT_FALSE(mManager->blocked);
    // The same call that was ignored a moment ago now works, which shows the slide was the reason.
    page->onTapHistory();
    EXPECT_EQ(page->getCurrentView(), View::History);
}

TEST_F(FriendMailContentsTest, LeavingDuringASwitchGivesTheTapsBack) {
    // The reference keeps the page alive after the manager has replaced it, so its bar can still
    // be examined at the end.
    engine::RefPtr<FriendMailContents> page(open(View::OperatorMail));
    page->onTapHistory();
    ASSERT_TRUE(mManager->blocked);
    // Leaves while the views are still sliding. The block must be gone at once, and still be gone
    // after half a second, when a late end of the slide could have changed it again.
    mManager->requestChangeContents(FriendTopContents::create(), ContentsChangeDirection::Back, true);
    EXPECT_FALSE(mManager->blocked);
    mApp.advance(0.5);
    EXPECT_FALSE(mManager->blocked);
    // The bar is a child of the running scene and not of the page, so it does not disappear merely
    // because the page does.
    EXPECT_EQ(page->getButtonLayer()->getParent(), nullptr) << "the bar left with the page";
}

TEST_F(FriendMailContentsTest, BackLeadsHomeOnlyWhenOpenedOnOperatorMail) {
    // Pairs the view the page is opened on with the contents id that back must lead to.
    const std::pair<int, int> cases[] = {
        {View::OperatorMail, 1}, {View::FriendApproval, 46}, {View::History, 46}};
    for (const auto& [view, backId] : cases) {
        SCOPED_TRACE(view);
        mManager = std::make_unique<menutest::FakeMenuManager>();
        FriendMailContents* page = open(view);
        // Held by a reference because the page returned is not shown or attached to anything here.
        engine::RefPtr<ContentsArea> back(page->getBackContents());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getContentsId(), backId);
    }
}

TEST_F(FriendMailContentsTest, TheTickerWarnsOfTheHundredMailLimit) {
    FriendMailContents* page = open(View::OperatorMail);
    engine::RefPtr<engine::Node> ticker(page->getContentsInfoNode());
    ASSERT_EQ(ticker->getChildrenCount(), 2u);
    auto* warning = static_cast<engine::Label*>(ticker->getChildren()[0]);
    auto* text = static_cast<engine::Label*>(ticker->getChildren()[1]);
    EXPECT_EQ(warning->getString(), "※注意：メールは１００通を越えると古い順に消去されます！ ");
    EXPECT_EQ(warning->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(text->getString(), "運営からのメール確認や友達登録の承諾をすることが出来ます");
    // The two labels stand side by side without extra width; the space at the end of the warning
    // is what separates them.
    EXPECT_FLOAT_EQ(ticker->getContentSize().width,
                    warning->getContentSize().width + text->getContentSize().width);
}

TEST_F(FriendMailContentsTest, FailuresSayWhyOrGoBackToDataSync) {
    FriendMailContents* page = open(View::OperatorMail);
    // Changed after the page has loaded: the page still knows mail 3 and sends the delete, and the
    // refusal comes from the server.
    onServer("UPDATE operator_mails SET status = 2 WHERE id = 3;");
    page->onFriendMailOperatorDeleteButtonPushed(3);
    EXPECT_EQ(waitForMessage(), " | このメールはありません。");
    EXPECT_FALSE(mManager->blocked);
    pressOK();

    answerOnce("mail/delete", 401, "");
    page->onFriendMailOperatorDeleteButtonPushed(3);
    EXPECT_EQ(waitForMessage(), "認証エラー | セッション切れ\nOKで再ログイン");
    EXPECT_FALSE(mManager->blocked);
    pressOK();
    // A further message may follow the OK above. It is waited for without an assertion and closed,
    // so the next step starts with no old dialog.
    mApp.runUntil([&] { return messageText() != "(none)"; }, 5);
    pressOK();

    // The prepared answer stays unused while mail 11 sends nothing, and is then spent on mail 2
    // below.
    answerOnce("mail/read", 503, "");
    page->onFriendMailOperatorReceiveButtonPushed(11);  // unknown here: nothing sent
    EXPECT_TRUE(mServer->api().receivedCalls("mail/read").empty());
    onServer("UPDATE operator_mails SET zelvak_id = -1 WHERE id = 2;");
    page->onFriendMailOperatorReceiveButtonPushed(2);
    ASSERT_TRUE(mApp.runUntil(
        [&] { return openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp) != nullptr; }));
}

TEST_F(FriendMailContentsTest, Screenshots) {
    FriendMailContents* page = open(View::OperatorMail);
    ASSERT_TRUE(mApp.screenshot(screenshotFolder() + "/mail_operator.png"));
    page->onTapFriend();
    // Waits out the slide, so the picture shows one view at rest and the next switch is not
    // ignored.
    mApp.advance(0.5);
    ASSERT_TRUE(mApp.screenshot(screenshotFolder() + "/mail_approval.png"));
    page->onTapHistory();
    mApp.advance(0.5);
    ASSERT_TRUE(mApp.screenshot(screenshotFolder() + "/mail_history.png"));
}

}  // namespace
