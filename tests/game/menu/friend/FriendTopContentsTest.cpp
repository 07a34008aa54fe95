// The friends tab's top page: its rows, the unread badge and where each row leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/menu/friend/FriendListContents.h"
#include "game/scenes/menu/friend/FriendMailContents.h"
#include "game/scenes/menu/friend/FriendSearchContents.h"
#include "game/scenes/menu/friend/FriendStandIns.h"
#include "game/scenes/menu/friend/FriendTopContents.h"
#include "game/scenes/menu/widgets/TableViewNormalCell.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;

// Checks the friends tab's top page as seeded player 2 sees it, then taps each row and reads what
// the fake menu recorded. open() logs in and loads the status before it creates the page, so the
// badge has mails to count, and it runs one frame before a test looks at the rows. Both tests work
// through the fixture's mManager, which holds the page on show and the list of requested page
// changes.
class FriendTopContentsTest : public menutest::MenuPageTest {
protected:
    FriendTopContents* open() {
        registerFriendStandIns();
        loginAs(2);
        loadStatus();
        FriendTopContents* page = FriendTopContents::create();
        mManager->show(page);
        mApp.step();
        return page;
    }
};

TEST_F(FriendTopContentsTest, ShowsThreeRowsWithTheUnreadCountOnTheMailRow) {
    FriendTopContents* page = open();
    EXPECT_EQ(page->getContentsId(), 46);
    EXPECT_FALSE(page->isSubContents());
    const char* titles[] = {"友だち一覧", "運営メール/友だち承認", "友だちID検索"};
    // The count is asserted so that the loop below does not read a row that is not there.
    ASSERT_EQ(page->numberOfCellsInTableView(page->getTableView()), 3);
    for (long i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<TableViewNormalCell*>(page->getTableView()->cellAtIndex(i))->getTitle(),
                  titles[i]);
    // Player 2: one unread request and one unread operator mail (a read one does not count).
    EXPECT_EQ(page->getBadgeValue(FriendTopContents::Mail), 2);
    EXPECT_EQ(mApp.quadsNamed("btn_005_normal.png").size(), 3u) << "cell colour 2";
}

TEST_F(FriendTopContentsTest, EachRowOpensItsPage) {
    const struct {
        long row;
        int contentsId;
    } cases[] = {{0, 47}, {1, 3}, {2, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Starting each round with a new menu keeps earlier taps out of the list, so the size of 1
        // below counts this tap alone.
        mManager = std::make_unique<menutest::FakeMenuManager>();
        FriendTopContents* page = open();
        tapRow(page->getTableView(), c.row);
        ASSERT_EQ(mManager->changes.size(), 1u);
        EXPECT_EQ(mManager->changes[0].contentsId, c.contentsId);
        EXPECT_EQ(mManager->changes[0].direction, ContentsChangeDirection::Forward);
        EXPECT_TRUE(mManager->changes[0].playSE);
        // The cast gives null for the pages of the other two rows, so just the mail row has its
        // starting view checked.
        if (auto* mail = mManager->currentAs<FriendMailContents>()) {
            EXPECT_EQ(mail->getCurrentView(), FriendMailContents::FriendApproval);
        }
    }
}

}  // namespace
