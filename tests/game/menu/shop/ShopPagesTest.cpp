// The shop's pages against the local server: the device-side limits, the three purchases, and what a
// refusal, an offline device and a maintenance answer lead to.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/TableViewCell.h"
#include "game/scenes/menu/shop/ShopExpandBoxContents.h"
#include "game/scenes/menu/shop/ShopExpandFriendContents.h"
#include "game/scenes/menu/shop/ShopRecoverStaminaContents.h"
#include "game/scenes/menu/shop/ShopTopContents.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "keltra/ui/MessageDialog.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Direction = ContentsChangeDirection;

// Drives the shop pages through the menu's manager and checks what the manager, the server and the
// dialogs record. A test sets up the player's row on the server, mirrors it, opens a page and
// taps. It then reads the dialog text, the count of calls to a path, and the manager's list of
// page changes. The mirrored state feeds the limits checked on the device, so the player has to be
// prepared before a page is opened.
class ShopPagesTest : public menutest::MenuPageTest {
protected:
    // Player 2 logged in (the day's first login pays a stone), some of its columns then changed on the
    // server, and mirrored.
    void playerWith(const std::string& assignments) {
        // Login comes first: its stone would otherwise be added on top of an assignment such as
        // "stones = 0". The mirroring comes last, so that the device sees the changed columns.
        loginAs(2);
        // The assignments go into the SET list as they stand, so several columns are separated by
        // commas. The id has to match the login above.
        mServer->game().database().transact(
            [&](SQLite::Database& db) { db.exec("UPDATE users SET " + assignments + " WHERE id = 2"); });
        loadStatus();
    }

    // Gives "(none)" when the label is absent or of another type, so a comparison fails with
    // readable text. The panel itself must exist, as it is used unchecked.
    static std::string stateLine(ShopOfferContents* page) {
        auto* panel = page->getLayoutNode()->getChildByTag(ShopOfferContents::kPanelTag);
        auto* label = dynamic_cast<engine::Label*>(panel->getChildByTag(ShopOfferContents::kStateLineTag));
        return label ? label->getString() : std::string("(none)");
    }
};

TEST_F(ShopPagesTest, TheTopPagesRowsOpenTheThreeOffers) {
    ShopTopContents* top = open<ShopTopContents>();
    EXPECT_EQ(top->getContentsId(), 34);
    EXPECT_FALSE(top->isSubContents());
    const int expected[] = {38, 39, 40};
    for (long row = 0; row < 3; ++row) {
        auto* table = mManager->currentAs<ShopTopContents>()->getTableView();
        // Going back builds a new top, so the pointer from the round before must not be used
        // again.
        top = mManager->currentAs<ShopTopContents>();
        top->tableCellTouched(table, table->cellAtIndex(row));
        // A round adds two changes, forward and back, so the taps on rows 0, 1 and 2 find 1, 3 and
        // 5 entries.
        ASSERT_EQ(mManager->changes.size(), static_cast<std::size_t>(2 * row + 1));
        EXPECT_EQ(mManager->changes.back().contentsId, expected[row]);
        EXPECT_EQ(mManager->changes.back().direction, Direction::Forward);
        // "しない" leads back to a new top with the back slide and its sound.
        dynamic_cast<ShopOfferContents*>(mManager->current())->onTapNo();
        EXPECT_EQ(mManager->changes.back().contentsId, 34);
        EXPECT_EQ(mManager->changes.back().direction, Direction::Back);
        EXPECT_TRUE(mManager->changes.back().playSE);
    }
}

// One row of the limit test: columns is the SET list for playerWith, page the contents id, and a
// null stateAfter skips the state line check.
struct OfferCase {
    const char* columns;
    int page;
    const char* path;
    bool sent;
    const char* message;
    const char* stateAfter;
};

class ShopOfferLimitTest : public ShopPagesTest, public ::testing::WithParamInterface<OfferCase> {};

// At its limit an offer is refused on the device, and OK leads back to the top; below it the call is
// sent and the page stays with its state line brought up to date.
TEST_P(ShopOfferLimitTest, LimitsAreCheckedOnTheDeviceAndPurchasesUpdateThePage) {
    const OfferCase& c = GetParam();
    playerWith(c.columns);
    // The casts give the branches one common type. A page id other than 38 or 39 opens the friend
    // page.
    ShopOfferContents* page =
        c.page == 38   ? static_cast<ShopOfferContents*>(open<ShopRecoverStaminaContents>())
        : c.page == 39 ? static_cast<ShopOfferContents*>(open<ShopExpandBoxContents>())
                       : static_cast<ShopOfferContents*>(open<ShopExpandFriendContents>());
    page->onTapAction();
    waitForDialog();
    EXPECT_EQ(dialogMessage(), c.message);
    EXPECT_EQ(callsTo(c.path), c.sent ? 1u : 0u);
    if (c.sent) {
        // The two checks belong together: blocked alone would also be false if the tap had never
        // been blocked.
        EXPECT_FALSE(mManager->blocked);
        EXPECT_EQ(mManager->tapBlocks, 1);
        EXPECT_EQ(mManager->reloads, std::vector<std::string>{"all"});
        if (c.stateAfter) {
            EXPECT_EQ(stateLine(page), c.stateAfter);
        }
        pressOK();
        EXPECT_EQ(mManager->current(), page) << "the page stays open";
    } else {
        pressOK();
        // Stops here on an empty list, on which back() would be undefined.
        ASSERT_FALSE(mManager->changes.empty());
        EXPECT_EQ(mManager->changes.back().contentsId, 34);
        EXPECT_EQ(mManager->changes.back().direction, Direction::Back);
    }
}

// The rows with 95 and 49 end exactly on their limits, 100 and 50. Messages are compared whole, so
// the missing "。" in the friend texts matters.
INSTANTIATE_TEST_SUITE_P(
    Offers, ShopOfferLimitTest,
    ::testing::Values(
        OfferCase{"stamina_full_at = 0", 38, "stone/stamina", false, "既に体力は最大です。", nullptr},
        // The stored stamina decides, whatever the menu's clock shows.
        OfferCase{"stamina_full_at = 1798373400", 38, "stone/stamina", true, "体力が全回復しました。",
                  nullptr},
        OfferCase{"max_zelvak_box = 100", 39, "stone/zelvak_box", false, "ゼルバクボックスが既に最大です。",
                  nullptr},
        OfferCase{"max_zelvak_box = 95", 39, "stone/zelvak_box", true, "ゼルバクボックスが増えました。",
                  "現在 100 枠（最大 100 枠）"},
        OfferCase{"max_friends = 50", 40, "stone/friends", false, "友だち最大数が既に最大です", nullptr},
        OfferCase{"max_friends = 49", 40, "stone/friends", true, "友だち最大数が増えました",
                  "現在 50 人（最大 50 人）"}));

// 60 is below the limit of 100, so the device lets the purchase through and the refusal comes from
// the server. The state line must then still read 60.
TEST_F(ShopPagesTest, TheServerDecidesTheStonesAndItsRefusalIsShown) {
    playerWith("stones = 0, max_zelvak_box = 60");
    auto* page = open<ShopExpandBoxContents>();
    EXPECT_EQ(stateLine(page), "現在 60 枠（最大 100 枠）");
    page->onTapExpand();
    waitForDialog();
    EXPECT_EQ(dialogMessage(), "ゼルバク石が足りません。");
    EXPECT_FALSE(mManager->blocked);
    EXPECT_EQ(stateLine(page), "現在 60 枠（最大 100 枠）");
}

TEST_F(ShopPagesTest, OfflineNothingIsSentAndMaintenanceLeadsToDataSync) {
    playerWith("max_friends = 30");
    auto& bridge = engine::HostBridge::getInstance();
    bridge.registerHandler(engine::host::kGetNetworkState,
                           [](const engine::HostArgs&) -> engine::HostResult { return 0; });
    auto* page = open<ShopExpandFriendContents>();
    page->onTapExpand();
    // Time passes before the calls are counted, so that one sent shortly after the tap would show
    // up.
    mApp.advance(0.3);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(callsTo("stone/friends"), 0u);
    EXPECT_FALSE(mManager->blocked);
    pressOK();

    // Takes the place of the handler above, so the same page, still open after OK, now reaches the
    // server.
    bridge.registerHandler(engine::host::kGetNetworkState,
                           [](const engine::HostArgs&) -> engine::HostResult { return 2; });
    // Has to be set before the tap, since it answers the next call to this path.
    answerOnce("stone/friends", 503, "");
    page->onTapExpand();
    ASSERT_TRUE(mApp.runUntil(
        [&] { return openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp) != nullptr; }));
}

// Compares nothing itself; the half seconds let the pages settle before the pictures are taken.
TEST_F(ShopPagesTest, Screenshots) {
    playerWith("max_zelvak_box = 60");
    open<ShopTopContents>();
    mApp.advance(0.5);
    screenshot("shop_top");
    mManager->requestChangeContents(ShopExpandBoxContents::create(), Direction::Forward, false);
    mApp.advance(0.5);
    screenshot("shop_expand_box");
}

}  // namespace
