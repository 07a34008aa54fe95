// The help pages: categories of nine entries, each entry shown with its own text, and the back chain.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/TableViewCell.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/help/HomeHelpCategoryTopContents.h"
#include "game/scenes/menu/help/HomeHelpConstants.h"
#include "game/scenes/menu/help/HomeHelpEachContents.h"
#include "game/scenes/menu/help/HomeHelpTopContents.h"
#include "game/scenes/menu/widgets/TableViewNormalCell.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;

using HomeHelpPagesTest = menutest::MenuPageTest;

// Walks the help pages the way a reader would: from the top into a category, into each of its
// entries and back again, for all three categories. labelAt() follows a path of child tags down
// from a node and gives the text of the label it ends on, or "(none)". The walk calls the tables'
// touch handlers directly and takes the current page from mManager after each change, since each
// step forward or back puts another page on show.
std::string labelAt(engine::Node* root, std::initializer_list<int> path) {
    engine::Node* node = root;
    for (int tag : path)
        node = node ? node->getChildByTag(tag) : nullptr;
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getString() : std::string("(none)");
}

TEST_F(HomeHelpPagesTest, EachCategoryListsItsNineEntriesAndEachEntryShowsItsText) {
    open<HomeHelpTopContents>();
    const char* names[] = {"パズル関連", "ゼルバク関連", "その他"};
    // A set keeps equal texts once, so its size at the end tells how many different texts were
    // seen.
    std::set<std::string> texts;
    for (int type = 0; type < 3; ++type) {
        // Fetched anew in each round, because the way back at the end of the round puts up a help
        // top of its own.
        auto* top = mManager->currentAs<HomeHelpTopContents>();
        ASSERT_NE(top, nullptr);
        top->tableCellTouched(top->getTableView(), top->getTableView()->cellAtIndex(type));
        auto* category = mManager->currentAs<HomeHelpCategoryTopContents>();
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->getTitle(), names[type]);
        EXPECT_EQ(category->getContentsId(), 5);
        EXPECT_EQ(category->getTableView()->numberOfCells(), 9);

        for (long row = 0; row < 9; ++row) {
            // After an entry, the page on show is the one made by that entry's getBackContents(),
            // so the category and its table have to be fetched again for each row.
            category = mManager->currentAs<HomeHelpCategoryTopContents>();
            auto* table = category->getTableView();
            // Rows below the table's window are built on demand, as scrolling would.
            auto* cell = dynamic_cast<TableViewNormalCell*>(table->cellAtIndex(row));
            if (!cell) cell = dynamic_cast<TableViewNormalCell*>(category->tableCellAtIndex(table, row));
            // A cell built outside the table has not been given its row by it. The touch handler
            // receives just the table and the cell, so the index must be set before the touch.
            if (cell) cell->setIdx(row);
            ASSERT_NE(cell, nullptr) << row;
            EXPECT_FALSE(cell->isBadgeShown());
            // Copied before the touch, since the page holding this cell is replaced by the entry
            // page.
            const std::string title = cell->getTitle();
            category->tableCellTouched(table, cell);
            auto* entry = mManager->currentAs<HomeHelpEachContents>();
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->getTitle(), title);
            EXPECT_EQ(entry->getContentsId(), 6);
            using namespace HomeHelpEachContentsUI;
            EXPECT_EQ(labelAt(entry->getLayoutNode(), {kLayerTag, kHeaderTag, kTitleTag}), title);
            const std::string text = labelAt(entry->getLayoutNode(), {kLayerTag, kPanelTag, kTextTag});
            EXPECT_FALSE(text.empty());
            texts.insert(text);

            // Back leads to the entry's own category, not to the help top.
            mManager->requestChangeContents(entry->getBackContents(), ContentsChangeDirection::Back, true);
            ASSERT_EQ(mManager->currentAs<HomeHelpCategoryTopContents>()->getHelpType(), type);
        }
        // After the ninth entry the category is on show, and its way back is the help top that the
        // next round starts from.
        mManager->requestChangeContents(mManager->current()->getBackContents(), ContentsChangeDirection::Back,
                                        true);
    }
    // Three categories of nine entries make 27; two entries sharing a text would bring the number
    // down to 26.
    EXPECT_EQ(texts.size(), 27u) << "every entry has a text of its own";
    EXPECT_EQ(
        HomeHelpConstants::QuestData[0].text,
        std::string("同じ色の数珠を3個以上繋げて消すと攻撃できるよ。　※消した数珠と同じ属性のゼルバクが味方に"
                    "いる必要があります。"));
    // The help top goes back home, through the maker the menu registers.
    EXPECT_EQ(mManager->currentAs<HomeHelpTopContents>()->getBackContents()->getContentsId(), 1);
}

TEST_F(HomeHelpPagesTest, Screenshots) {
    open<HomeHelpTopContents>();
    mApp.advance(0.5);
    screenshot("help_top");
    // Opens the entry straight away, without the category page. The 1 is the help type that the
    // walk above finds at row 1, which fits the title and text taken from ZelvakData.
    mManager->requestChangeContents(
        HomeHelpEachContents::create(1, std::string(HomeHelpConstants::ZelvakData[0].title),
                                     std::string(HomeHelpConstants::ZelvakData[0].text)),
        ContentsChangeDirection::Forward, false);
    mApp.advance(0.5);
    screenshot("help_entry");
}

}  // namespace
