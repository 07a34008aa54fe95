// The home tab's top page against the local server: its rows, the unread-mail badge, where each row
// leads, the contact page in the browser, and the rows' fall as the menu opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/platform/HostCalls.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/home/HomeOtherWebContents.h"
#include "game/scenes/menu/home/HomeTopContents.h"
#include "game/scenes/menu/widgets/TableViewNormalCell.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using Fenwaro::Scenes::Menu::ContentsArea;
using Fenwaro::Scenes::Menu::ContentsChangeDirection;
using Fenwaro::Scenes::Menu::HomeOtherWebContents;
using Fenwaro::Scenes::Menu::HomeTopContents;
using Fenwaro::Scenes::Menu::TableViewNormalCell;

// Runs the home tab's top page on a fake menu and checks its five rows, the unread badge, the
// target of each row and the fall of the rows. open() logs in the given player and loads the
// status before the page is created, so data a test puts on the server has to be there before
// open() is called. Taps go through tapRow(), and their outcome is read from mManager, which
// records page changes and selected tabs. The contact row is the exception: it goes to the host's
// browser handler and leaves the menu as it was.
class HomeTopContentsTest : public menutest::MenuPageTest {
protected:
    HomeTopContents* open(int userId) {
        loginAs(userId);
        loadStatus();
        HomeTopContents* page = HomeTopContents::create();
        mManager->show(page);
        mApp.step();
        return page;
    }
    static TableViewNormalCell* cell(HomeTopContents* page, long row) {
        return static_cast<TableViewNormalCell*>(page->getTableView()->cellAtIndex(row));
    }
};

TEST_F(HomeTopContentsTest, ShowsItsFiveRowsAndDescription) {
    HomeTopContents* page = open(3);
    EXPECT_EQ(page->getContentsId(), 1);
    EXPECT_EQ(page->getTitle(), "ホーム");
    EXPECT_FALSE(page->isSubContents());
    const std::vector<std::string> titles = {"お知らせ", "運営メール/友だち承認", "ヘルプ", "その他",
                                             "お問い合わせ"};
    ASSERT_EQ(page->numberOfCellsInTableView(page->getTableView()), 5);
    for (long i = 0; i < 5; ++i) {
        // Checked before the title is read, because cell() hands on a null from the table as it
        // is.
        ASSERT_NE(cell(page, i), nullptr);
        EXPECT_EQ(cell(page, i)->getTitle(), titles[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(mApp.quadsNamed("btn_004_normal.png").size(), 5u) << "cell colour 1";
}

TEST_F(HomeTopContentsTest, TheMailRowCountsUnreadFriendAndOperatorMails) {
    struct Case {
        const char* name;
        int userId;
        const char* extraSql;
        int badge;
    };
    // Player 2 starts with one unread request, one unread and one read operator mail.
    const Case cases[] = {
        {"no mail", 3, "", 0},
        {"read and deleted mails only", 3,
         "INSERT INTO operator_mails (user_id, zelvak_id, friend_point, zelvak_stones, send_date, contents, "
         "status) VALUES (3, -1, 0, 0, 1767225600, 'a', 1), (3, -1, 0, 0, 1767225600, 'b', 2);",
         0},
        {"two requests and one operator mail", 2,
         "INSERT INTO user_mails (user_id, from_user_id, contents, status) VALUES (2, 1, 'x', 0);", 3},
    };
    // All cases share one server, and what a case inserts stays there. Player 3 without mail
    // therefore has to come before the case that gives player 3 a read and a deleted mail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inserted before open(), whose status load brings the new mails to the page. In the last
        // case one seeded request, one inserted request and one unread operator mail make 3.
        if (*c.extraSql) onServer(c.extraSql);
        HomeTopContents* page = open(c.userId);
        EXPECT_EQ(page->getBadgeValue(HomeTopContents::Mail), c.badge);
        // At a count of 0 the badge is hidden altogether rather than shown with a zero.
        EXPECT_EQ(cell(page, HomeTopContents::Mail)->isBadgeShown(), c.badge != 0);
        // These are all the rows except Mail, which is row 1; the count must not spill over to
        // them.
        for (long row : {0L, 2L, 3L, 4L})
            EXPECT_FALSE(cell(page, row)->isBadgeShown()) << "row " << row;
        mManager = std::make_unique<menutest::FakeMenuManager>();
    }
}

TEST_F(HomeTopContentsTest, EachRowOpensItsPage) {
    struct Case {
        long row;
        int contentsId;
        const char* title;
        std::vector<int> tabs;
    };
    // Pages of other folders show as placeholders with their page table's description until registered.
    const Case cases[] = {
        {0, 0, "お知らせ", {}},
        {1, 3, "運営メール/友だち承認", {5}},
        {2, 4, "ヘルプ", {}},
        {3, 8, "その他", {}},
    };
    // Row 4, the contact row, is left out because it changes no page; it has a test of its own
    // below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A new menu empties both the changes and the selected tabs, so each round sees the effect
        // of its own tap.
        mManager = std::make_unique<menutest::FakeMenuManager>();
        HomeTopContents* page = open(3);
        tapRow(page->getTableView(), c.row);
        ASSERT_EQ(mManager->changes.size(), 1u);
        EXPECT_EQ(mManager->changes[0].contentsId, c.contentsId);
        EXPECT_EQ(mManager->changes[0].direction, ContentsChangeDirection::Forward);
        EXPECT_TRUE(mManager->changes[0].playSE);
        EXPECT_EQ(mManager->current()->getTitle(), c.title);
        // The mail row also selects a tab, number 5, as its page belongs to another part of the
        // menu; the other rows must select none.
        EXPECT_EQ(mManager->selectedTabs, c.tabs);
    }
}

TEST_F(HomeTopContentsTest, TheMailRowOpensTheMailPageOnItsOperatorView) {
    using Fenwaro::Scenes::Menu::FriendMailContents;
    std::vector<int> made;
    // Takes the place of the mail page's maker to record the view number it is asked for. It still
    // has to return a page for the menu to show, and which one does not matter here.
    Fenwaro::Scenes::Menu::contentsMakerOf<FriendMailContents, int>() = [&](int view) -> ContentsArea* {
        made.push_back(view);
        return HomeOtherWebContents::create(HomeOtherWebContents::ContentsType::Terms);
    };
    HomeTopContents* page = open(2);
    tapRow(page->getTableView(), HomeTopContents::Mail);
    // Comparing the whole list checks two things at once: the maker ran exactly once, and it was
    // asked for view 0.
    EXPECT_EQ(made, std::vector<int>{0});
}

TEST_F(HomeTopContentsTest, ContactOpensTheBrowserOnceAndThePageStays) {
    std::vector<engine::HostArgs> opened;
    // Stands in for the browser, so that no real one opens and the arguments can be compared
    // afterwards.
    engine::HostBridge::getInstance().registerHandler(engine::host::kOpenURL, [&](const engine::HostArgs& a) {
        opened.push_back(a);
        return engine::HostResult{};
    });
    HomeTopContents* page = open(3);
    tapRow(page->getTableView(), HomeTopContents::Contact);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], engine::HostArgs{mServer->baseUrl() + "/zelvak_tirmel/contact.html"});
    // An empty list and the same page on show mean that the tap did nothing to the menu.
    EXPECT_TRUE(mManager->changes.empty());
    EXPECT_EQ(mManager->current(), page);
}

TEST_F(HomeTopContentsTest, RowsFallInOneAfterAnother) {
    HomeTopContents* page = open(3);
    // The resting places are noted before the animation starts, since it moves the cells away from
    // them at once.
    std::vector<engine::Vec2> homes;
    for (long i = 0; i < 5; ++i)
        homes.push_back(cell(page, i)->getPosition());
    page->runCellFallAnimation(0.199f);
    // No frame has run since the call, so this shows that the rows are lifted to the start height
    // by the call itself, including those whose delay is still to come.
    for (long i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(cell(page, i)->getPositionY(), HomeTopContents::kCellFallStartY);
    // Row i lands 0.066 s after its delay of i x 0.033 s.
    mApp.advance(0.07);
    EXPECT_EQ(cell(page, 0)->getPosition(), homes[0]);
    // Row 3 waits for 3 x 0.033 = 0.099 s, so at 0.07 s it has not moved, while row 0 landed at
    // 0.066 s.
    EXPECT_FLOAT_EQ(cell(page, 3)->getPositionY(), HomeTopContents::kCellFallStartY) << "row 3 still waits";
    // This brings the time to 0.21 s, just past the landing of the last row at 4 x 0.033 + 0.066 =
    // 0.198 s.
    mApp.advance(0.14);
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(cell(page, i)->getPosition(), homes[static_cast<std::size_t>(i)]) << "row " << i;
}

TEST_F(HomeTopContentsTest, Screenshot) {
    // Together with the seeded mails this second request makes the badge in the picture show 3.
    onServer("INSERT INTO user_mails (user_id, from_user_id, contents, status) VALUES (2, 1, 'x', 0);");
    open(2);
    mApp.advance(0.1);
    ASSERT_TRUE(mApp.screenshot(screenshotFolder() + "/home_top.png"));
}

}  // namespace
