// Two players on one local server, each through the pages: A finds B and asks, B approves, both lists
// show the other; A deletes, and both lists are empty again.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/ControlButton.h"
#include "game/scenes/menu/friend/FriendListContents.h"
#include "game/scenes/menu/friend/FriendMailContents.h"
#include "game/scenes/menu/friend/FriendSearchContents.h"
#include "game/scenes/menu/friend/FriendSearchContentsUI.h"
#include "game/scenes/menu/friend/FriendStandIns.h"
#include "game/scenes/menu/friend/FriendTopContents.h"
#include "game/scenes/menu/friend/TableViewFriendAcceptCell.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using engine::testing::TestApp;

// Follows one friendship from request to deletion by switching a single app between two logins on
// the same server. as() makes the switch: it logs in, loads that player's status, puts up a new
// menu and opens the wanted page on it. friendsOf() goes through as() too, so asking for a
// player's friends also leaves that player logged in. The steps of the test build on each other's
// server data and cannot be reordered.
constexpr int kA = 1;
constexpr int kB = 4;

class FriendTwoPlayersTest : public menutest::MenuPageTest {
protected:
    // Logs in as the player and shows the page on a fresh menu, as after a start-up.
    template <class Page>
    Page* as(int userId, Page* (*make)()) {
        registerFriendStandIns();
        loginAs(userId);
        loadStatus();
        mManager = std::make_unique<menutest::FakeMenuManager>();
        mManager->show(FriendTopContents::create());
        // The page is made here, after the login and the status load, which is why callers pass a
        // function and not a finished page.
        Page* page = make();
        mManager->requestChangeContents(page, ContentsChangeDirection::Forward, true);
        mApp.advance(0.5);
        return page;
    }
    std::vector<int> friendsOf(int userId) {
        return as<FriendListContents>(userId, [] { return FriendListContents::create(); })
            ->getFriendUserIds();
    }
    void waitForMessageAndClose(const std::string& expected) {
        // The text reads "(none)" while no message is up, so the wait ends with the first message
        // to appear.
        ASSERT_TRUE(mApp.runUntil([&] { return messageText() != "(none)"; }, 5));
        EXPECT_EQ(messageText(), expected);
        pressOK();
    }
};

TEST_F(FriendTwoPlayersTest, ARequestApprovedThenDeletedOnBothSides) {
    auto* search = as<FriendSearchContents>(kA, [] { return FriendSearchContents::create(); });
    search->getEditBox()->setText(std::to_string(kB));
    mApp.tap(TestApp::centerOf(search->getLayoutLayer()
                                   ->getChildByTag(FriendSearchContentsUI::kSearchPlateTag)
                                   ->getChildByTag(FriendSearchContentsUI::kSearchButtonTag)));
    ASSERT_TRUE(mApp.runUntil([&] { return search->getDialog()->isShown(); }, 5));
    mApp.advance(0.3);
    mApp.tap(TestApp::centerOf(search->getDialogLayer()->getYesButton()));
    waitForMessageAndClose(" | 友だちの申請を完了しました。");

    // From here on B is logged in; the row checked below exists because A's request reached the
    // server.
    auto* mail = as<FriendMailContents>(
        kB, [] { return FriendMailContents::create(FriendMailContents::FriendApproval); });
    FriendMailBaseLayer* approvals = mail->getViewLayer(FriendMailContents::FriendApproval);
    ASSERT_EQ(approvals->getCellCount(), 1);
    auto* row = static_cast<TableViewFriendAcceptCell*>(approvals->getTableView()->cellAtIndex(0));
    EXPECT_EQ(row->getNameText(), "はじめ");
    mApp.tap(TestApp::centerOf(row->getAcceptButton()));
    waitForMessageAndClose(" | 承認しました。");

    EXPECT_EQ(friendsOf(kB), std::vector<int>{kA});
    // friendsOf(kB) has just logged in B, so A must be logged in again before the deletion, or it
    // would be sent as B.
    auto* list = as<FriendListContents>(kA, [] { return FriendListContents::create(); });
    ASSERT_EQ(list->getFriendUserIds(), std::vector<int>{kB});
    // The deletion is started by a direct call with B's id, without a tap on a row.
    list->startAPI(kB);
    waitForMessageAndClose(" | 削除が完了しました。");
    // First the open page must have dropped B by itself; then both lists are opened anew from a
    // fresh status, which shows that the server removed both sides.
    EXPECT_TRUE(list->getFriendUserIds().empty());
    EXPECT_TRUE(friendsOf(kB).empty());
    EXPECT_TRUE(friendsOf(kA).empty());
}

}  // namespace
