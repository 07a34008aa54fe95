// The creature grid and the creature tab's top page against a seeded player: the grid's geometry, what
// each list type holds, the remove icon, taps after a drag, and the species icons by discovery.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/menu/zelvak/DiscoverZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/menu/zelvak/ZelvakIconListViewListener.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Fenwaro::Scenes::UserZelvakIcon;
using Fenwaro::Scenes::ZelvakIcon;
using Grid = ZelvakIconListView;

// Records the grid's reports in the order they arrive. The casts are unchecked, so this listener
// suits grids whose reported icons really are UserZelvakIcon, as in the user lists below; a remove
// icon arrives through its own callback and is only counted.
struct Taps : ZelvakIconListViewListener {
    std::vector<int> tapped, longTapped;
    int removes = 0;
    void onZelvakIconTapped(ZelvakIcon* icon) override {
        tapped.push_back(static_cast<UserZelvakIcon*>(icon)->getUserZelvakId());
    }
    void onZelvakIconLongTapped(ZelvakIcon* icon) override {
        longTapped.push_back(static_cast<UserZelvakIcon*>(icon)->getUserZelvakId());
    }
    void onZelvakIconRemoveTapped(ZelvakIcon*) override { ++removes; }
};

class ZelvakGridTest : public menutest::MenuPageTest {
protected:
    // The login has to come before loadStatus, which fills the mirror() that these tests read
    // their expected ids and counts from. A test that changes the server's data afterwards calls
    // loadStatus again before it builds a grid.
    void SetUp() override {
        MenuPageTest::SetUp();
        loginAs(2);
        loadStatus();
    }
    // Puts the grid into the running scene, so that taps and drags sent through mApp can reach its
    // icons, and hands the same pointer back for use in one expression with create.
    Grid* show(Grid* grid) {
        engine::Director::getInstance()->getRunningScene()->addChild(grid);
        return grid;
    }
    // Counts the creatures in the mirror as of the last loadStatus, not those in the server's
    // database at this moment.
    static std::size_t ownedCount() { return mirror().getUserZelvakInfoList().size(); }
};

TEST(ZelvakGridGeometry, RowsOfFiveOnAFixedPitch) {
    // Eleven icons need three rows: 210 for the first, 129.7 for each further one and the 20
    // passed in, so 210 + 259.4 + 20 = 489.4.
    EXPECT_NEAR(Grid::contentHeight(11, 20), 489.4f, 0.01f);
    // Place 10 is column 0 of the third row, so x is the first column's 102. Its y is measured
    // down from the top: 489.4 - 155 - 2 * 129.7 = 75.
    const engine::Vec2 tenth = Grid::placePosition(10, Grid::contentHeight(11, 20));
    EXPECT_NEAR(tenth.x, 102, 0.01f);
    EXPECT_NEAR(tenth.y, 75, 0.01f);
    EXPECT_NEAR(Grid::placePosition(4, 500).x, 102 + 4 * 129.7f, 0.01f);
    EXPECT_NEAR(Grid::contentHeight(5, 0), 210, 0.01f) << "one row";
    EXPECT_NEAR(Grid::contentHeight(6, 0), 339.7f, 0.01f);
}

// The second argument of create asks for a remove icon. It adds one to the player's whole list,
// while the species list ignores it.
TEST_F(ZelvakGridTest, ListTypesHoldWhatTheySay) {
    Grid* all = show(Grid::create(Grid::UserAll, true, 0));
    const auto icons = all->getAllIcons();
    ASSERT_EQ(icons.size(), ownedCount() + 1);
    EXPECT_EQ(icons[0]->getIconType(), ZelvakIcon::Type::Remove) << "the remove icon takes place 0";
    const int firstOwned = mirror().getUserZelvakInfoList()[0]->getUserZelvakId();
    EXPECT_EQ(all->getIcon(firstOwned), icons[1].get());
    EXPECT_EQ(icons[1]->getPosition(), Grid::placePosition(1, all->getContainerSize().height));
    // Lower rows have smaller y values, so a container taller than its view has to sit at its
    // minimum offset for row 0 to show.
    EXPECT_EQ(all->getContentOffset(), all->minContainerOffset()) << "starts at the top";

    // Player 2's box of 60 holds its creatures, then blanks; no icon of a box carries a tag.
    Grid* box = show(Grid::create(Grid::UserBox, true, 0));
    EXPECT_EQ(box->getAllIcons().size(), 60u);
    EXPECT_EQ(box->getAllIcons().back()->getIconType(), ZelvakIcon::Type::Blank2);
    EXPECT_EQ(box->getIcon(firstOwned), nullptr);

    // Only the species with an evolution rule.
    Grid* evolvable = show(Grid::create(Grid::UserEvolvable, false, 0));
    const auto* masters = Fenwaro::Data::Local::ZelvakDataManager::getInstance();
    // The expected number is worked out from the mirror and the master table, so the check still
    // holds when the seeded creatures or the evolution rules change. Each comparison adds 0 or 1.
    std::size_t expected = 0;
    for (const auto& z : mirror().getUserZelvakInfoList())
        expected += masters->getZelvakEvolutionRequirementInfo(z->getId()) != nullptr;
    EXPECT_EQ(evolvable->getAllIcons().size(), expected);

    Grid* species = show(Grid::create(Grid::MasterAll, true, 0));
    // Only species marked as delivered belong in the list, so the total number of master records
    // would be the wrong figure to compare with.
    std::size_t delivered = 0;
    for (const auto& m : masters->getZelvakBaseInfoList().records())
        delivered += m->isDelivery();
    EXPECT_EQ(species->getAllIcons().size(), delivered) << "no remove icon among species";
    EXPECT_EQ(species->getIcon(firstOwned), nullptr);
}

TEST_F(ZelvakGridTest, ABoxHoldingMoreThanItsCapacityShowsEveryCreatureAndNoBlank) {
    // Writes straight to the server's database; the client keeps the old capacity until the
    // loadStatus below. With room for 3 and more creatures than that owned, the list must follow
    // the larger number.
    mServer->game().database().transact(
        [](SQLite::Database& db) { db.exec("UPDATE users SET max_zelvak_box = 3 WHERE id = 2"); });
    loadStatus();
    Grid* box = show(Grid::create(Grid::UserBox, false, 0));
    EXPECT_EQ(box->getAllIcons().size(), ownedCount());
    for (const auto& icon : box->getAllIcons())
        EXPECT_NE(icon->getIconType(), ZelvakIcon::Type::Blank2);
}

TEST_F(ZelvakGridTest, ATapEndingADragIsNoTap) {
    Taps taps;
    Grid* grid = show(Grid::create(Grid::UserAll, true, 0));
    grid->setListener(&taps);
    // Place 0 is the remove icon and place 1 the first creature, so the two taps must end up in
    // different counters: one id in tapped and one in removes.
    const auto icons = grid->getAllIcons();
    mApp.tap(engine::testing::TestApp::centerOf(icons[1].get()));
    mApp.tap(engine::testing::TestApp::centerOf(icons[0].get()));
    ASSERT_EQ(taps.tapped.size(), 1u);
    EXPECT_EQ(taps.tapped[0], mirror().getUserZelvakInfoList()[0]->getUserZelvakId());
    EXPECT_EQ(taps.removes, 1);

    // Starts on a third icon, so a drag wrongly taken for a tap would show up as a second entry in
    // tapped.
    const engine::Vec2 start = engine::testing::TestApp::centerOf(icons[2].get());
    mApp.drag({start, start + engine::Vec2(0, 25)}, 0.2);
    EXPECT_TRUE(grid->isDragging());
    EXPECT_EQ(taps.tapped.size(), 1u) << "a drag of 25 points is a scroll";
}

TEST_F(ZelvakGridTest, ShortDragsTapLongOnesScrollAndHiddenIconsTakeNoTaps) {
    Taps taps;
    Grid* grid = show(Grid::create(Grid::UserBox, false, 0));  // 60 places: far taller than the view
    grid->setListener(&taps);
    const auto icons = grid->getAllIcons();
    const engine::Vec2 first = engine::testing::TestApp::centerOf(icons[0].get());
    // Together with the 25 points of the test above, this fixes the limit between tap and scroll
    // to somewhere from 10 to 25 points, without naming its exact value.
    mApp.drag({first, first + engine::Vec2(0, 10)}, 0.2);
    EXPECT_EQ(taps.tapped.size(), 1u) << "10 points is still a tap";

    // An icon below the view's window (which starts at y 270): a tap where it is reaches nothing.
    const auto hidden = std::find_if(icons.begin(), icons.end(), [](const auto& icon) {
        // The range keeps the icon's centre at least 20 points below the window's lower edge at
        // 270, so the tap cannot land on a part that still shows.
        const float y = engine::testing::TestApp::centerOf(icon.get()).y;
        return y > 120 && y < 250;
    });
    // Must stop the test on failure, because the next line dereferences the iterator.
    ASSERT_NE(hidden, icons.end());
    mApp.tap(engine::testing::TestApp::centerOf(hidden->get()));
    EXPECT_EQ(taps.tapped.size(), 1u);
}

TEST_F(ZelvakGridTest, AListShorterThanItsViewDoesNotMove) {
    // Seven places fill two rows, 210 + 129.7 = 339.7 points, where the usual 60 places need
    // twelve rows and 1636.7 points.
    onServer("UPDATE users SET max_zelvak_box = 7 WHERE id = 2");
    loadStatus();
    Grid* grid = show(Grid::create(Grid::UserBox, false, 0));
    const engine::Vec2 before = grid->getContentOffset();
    const engine::Vec2 p = engine::testing::TestApp::centerOf(grid->getAllIcons()[0].get());
    // 120 points is far beyond the 25 that count as a scroll elsewhere, so an unchanged offset
    // comes from the short list and not from the drag being read as a tap.
    mApp.drag({p, p + engine::Vec2(0, 120)}, 0.3);
    EXPECT_EQ(grid->getContentOffset(), before);
}

TEST_F(ZelvakGridTest, AnAbsurdBoxCapacityIsBounded) {
    onServer("UPDATE users SET max_zelvak_box = 2000000 WHERE id = 2");
    loadStatus();
    // A box is padded with one blank icon per free place, so without the bound of 1000 this
    // capacity would build two million nodes. The grid needs no scene here, as only its list is
    // looked at.
    EXPECT_EQ(Grid::create(Grid::UserBox, false, 0)->getAllIcons().size(), 1000u);
}

TEST_F(ZelvakGridTest, SpeciesIconsFollowTheDiscoveryRecords) {
    // Player 2 owns species 1, has only seen 30, and has never met 3.
    struct Case {
        int species;
        int status;
        ZelvakIcon::Type type;
        bool veiled;
    };
    for (const Case& c :
         {Case{1, 2, ZelvakIcon::Type::Zelvak, false}, Case{30, 1, ZelvakIcon::Type::Zelvak, true},
          Case{3, 0, ZelvakIcon::Type::Blank1, false}}) {
        DiscoverZelvakIcon* icon = DiscoverZelvakIcon::createWithZelvakID(c.species);
        ASSERT_NE(icon, nullptr) << c.species;
        EXPECT_EQ(icon->getDiscoverStatus(), c.status);
        EXPECT_EQ(icon->getIconType(), c.type);
        // The cover is recognised by being a colour layer at kSeenCoverZ. Looking at the children
        // proves that it was really added, which the status alone would not.
        bool veiled = false;
        for (engine::Node* child : icon->getChildren())
            veiled |= dynamic_cast<engine::LayerColor*>(child) &&
                      child->getLocalZOrder() == DiscoverZelvakIcon::kSeenCoverZ;
        EXPECT_EQ(veiled, c.veiled) << c.species;
    }
}

TEST_F(ZelvakGridTest, TheTopPagesEntriesOpenTheirPages) {
    // The page ids by row, from top to bottom. They are not in rising order, so a new row needs
    // its id at the matching index.
    const int expected[] = {24, 25, 28, 32, 31, 30};
    open<ZelvakTopContents>();
    for (long row = 0; row < 6; ++row) {
        // Touching a row changes the page, so every pass starts from a new top page; otherwise the
        // next touch would go to the page just opened.
        mManager->show(ZelvakTopContents::create());
        touchRow(mManager->currentAs<ZelvakTopContents>(), row);
        EXPECT_EQ(mManager->changes.back().contentsId, expected[row]) << row;
    }
    EXPECT_EQ(ZelvakTopContents::createEntryPage(9)->getContentsId(), 24) << "any other entry: party editing";
    EXPECT_EQ(mManager->current()->getBackContents(), nullptr);
}

// Leaves pictures to be looked at and has no expectations of its own about them. The half second
// before each one gives the page time to settle.
TEST_F(ZelvakGridTest, Screenshot) {
    open<ZelvakTopContents>();
    mApp.advance(0.5);
    screenshot("zelvak_top");
    mManager->requestChangeContents(ZelvakTopContents::create(), ContentsChangeDirection::Forward, false);
    show(Grid::create(Grid::UserBox, true, 20));
    mApp.advance(0.5);
    screenshot("zelvak_box_grid");
}

}  // namespace
