// The box, the encyclopedia and the sell page against a seeded player: counts, what a tap opens, the
// choice rules of selling, the confirmation's layout and the request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelBMFont.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakBoxContents.h"
#include "game/scenes/menu/zelvak/ZelvakLibraryContents.h"
#include "game/scenes/menu/zelvak/ZelvakSellContents.h"
#include "game/scenes/menu/zelvak/ZelvakSellDialogLayer.h"
#include "keltra/ui/NodeDialog.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Fenwaro::Scenes::UserZelvakIcon;
using Fenwaro::Scenes::ZelvakIcon;

class ZelvakGridPagesTest : public menutest::MenuPageTest {
protected:
    // Player 2 with `extra` more creatures of species 1 (ids 100...), outside every party.
    void playerWithCreatures(int extra) {
        // Creature i gets id 100 + i and level 1 + i, so the added ones differ only in those two.
        // loadStatus comes last to bring them into the mirror.
        loginAs(2);
        for (int i = 0; i < extra; ++i)
            onServer(
                "INSERT INTO user_zelvaks (id, user_id, zelvak_id, exp, level, hp_bonus, attack_bonus, "
                "recovery_bonus, skill_lv, assist_skill_lv) VALUES (" +
                std::to_string(100 + i) + ", 2, 1, 0, " + std::to_string(1 + i) + ", 0, 0, 0, 1, 1)");
        loadStatus();
    }
    // Counts the taps that were accepted, by the sound's file name; an ignored tap plays nothing.
    std::size_t selects() const {
        std::size_t n = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            n += call.find("se38_tap") != std::string::npos;
        return n;
    }
    static std::string bmText(engine::Node* parent, int tag) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(parent->getChildByTag(tag));
        return label ? label->getString() : std::string("(none)");
    }
    // Calls the handler directly, so the icon need not be scrolled into view.
    static void tapIcon(ZelvakSellContents* page, int userZelvakId) {
        page->onZelvakIconTapped(page->getIconListView()->getIcon(userZelvakId));
    }
};

TEST_F(ZelvakGridPagesTest, TheBoxCountsCreaturesAgainstItsCapacityAndBlanksDoNothing) {
    playerWithCreatures(23);  // 30 creatures
    // The capacity changes after the helper has loaded the player, hence the second loadStatus.
    onServer("UPDATE users SET max_zelvak_box = 40 WHERE id = 2");
    loadStatus();
    auto* box = open<ZelvakBoxContents>();
    EXPECT_EQ(box->getCountText(), " 30/ 40");
    const auto icons = box->getIconListView()->getAllIcons();
    // There are as many icons as places: the 30 creatures fill indexes 0 to 29, and blanks fill 30
    // to 39.
    ASSERT_EQ(icons.size(), 40u);
    EXPECT_EQ(icons[29]->getIconType(), ZelvakIcon::Type::Zelvak);
    EXPECT_EQ(icons[30]->getIconType(), ZelvakIcon::Type::Blank2);
    box->onZelvakIconTapped(icons[35].get());
    EXPECT_EQ(selects(), 0u) << "a blank place opens nothing";
    box->onZelvakIconTapped(icons[0].get());
    EXPECT_EQ(selects(), 1u) << "a creature asks for its status screen";
    EXPECT_EQ(box->getBackContents()->getContentsId(), 23);
}

TEST_F(ZelvakGridPagesTest, TheEncyclopediaCountsOwnedSpeciesAndIgnoresTheUnknown) {
    playerWithCreatures(0);
    auto* library = open<ZelvakLibraryContents>();
    std::size_t owned = 0;
    // Status 2 marks an owned species; one that was only met has an entry but does not count.
    for (const auto& r : mirror().getZelvakDiscoverInfoList())
        owned += r->getStatus() == 2;
    const std::string text = library->getCountText();
    // The count is padded to three characters, so 7 gives "  7/" and 12 gives " 12/". Only this
    // part is compared, not the total after the slash.
    EXPECT_EQ(text.substr(0, 4), (owned < 10 ? "  " : " ") + std::to_string(owned) + "/");
    for (const auto& icon : library->getIconListView()->getAllIcons()) {
        const bool met = mirror().getZelvakDiscoverInfo(icon->getZelvakId()) != nullptr;
        // The sounds add up over the loop, so each tap is measured against the count just before
        // it.
        const std::size_t before = selects();
        library->onZelvakIconTapped(icon.get());
        EXPECT_EQ(selects(), before + (met ? 1 : 0)) << "species " << icon->getZelvakId();
    }
}

TEST_F(ZelvakGridPagesTest, PartyMembersAreNotForSaleAndTenIsTheMost) {
    playerWithCreatures(12);
    auto* page = open<ZelvakSellContents>();
    // The test calls the end of the enter animation itself before it taps any creature.
    page->onFinishEnterAnimation();
    tapIcon(page, 2);  // the boss of party 1
    // A creature in a party is refused without entering the choice.
    EXPECT_TRUE(page->getChoice().empty());
    for (int id = 100; id < 112; ++id)
        tapIcon(page, id);
    ASSERT_EQ(page->getChoice().size(), 10u) << "the eleventh and twelfth add nothing";
    engine::Node* bottom = page->getLayoutNode()->getChildByTag(ZelvakSellContents::BottomTag);
    EXPECT_EQ(bmText(bottom, ZelvakSellContents::CountTag), "10/10");
    auto* badged = dynamic_cast<UserZelvakIcon*>(page->getIconListView()->getIcon(104));
    ASSERT_NE(badged, nullptr);

    // Taking one out keeps the others in their order.
    tapIcon(page, 101);
    // The choice keeps the order of the taps, and the gap left by 101 closes up.
    EXPECT_EQ(page->getChoice(), (std::vector<int>{100, 102, 103, 104, 105, 106, 107, 108, 109}));
    // The total is padded to five characters, so the expected text is built with the same width.
    EXPECT_EQ(bmText(bottom, ZelvakSellContents::TotalTag), [] {
        char s[16];
        std::snprintf(s, sizeof s, "%5d",
                      ZelvakSellContents::priceOf({100, 102, 103, 104, 105, 106, 107, 108, 109}));
        return std::string(s);
    }());
    page->onTapClear();
    EXPECT_TRUE(page->getChoice().empty());
    page->onTapSell();
    mApp.advance(0.3);
    EXPECT_FALSE(page->getDialog()->isVisible()) << "nothing chosen, no dialog";
}

TEST_F(ZelvakGridPagesTest, TheConfirmationLaysOutOneOrTwoRowsAndYesSells) {
    playerWithCreatures(6);
    auto* page = open<ZelvakSellContents>();
    page->onFinishEnterAnimation();
    // Five icons still fit one row: x is 95 + 125 * i, which puts the fifth at 595.
    for (int id = 100; id < 105; ++id)
        tapIcon(page, id);
    page->onTapSell();
    mApp.advance(0.3);
    ASSERT_TRUE(page->getDialog()->isVisible());
    auto icons = page->getDialogLayer()->getIconHolder()->getChildren();
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons[4]->getPosition(), engine::Vec2(95 + 125 * 4, 355));
    page->onTapNo();
    mApp.advance(0.3);

    // No closes the dialog but keeps the choice, so this tap makes six creatures and not one.
    tapIcon(page, 105);
    page->onTapSell();
    icons = page->getDialogLayer()->getIconHolder()->getChildren();
    ASSERT_EQ(icons.size(), 6u);
    // The sixth icon starts a second row at x 95. The rows lie at 415 and 290, on either side of
    // the single row's 355.
    EXPECT_EQ(icons[0]->getPosition(), engine::Vec2(95, 415));
    EXPECT_EQ(icons[5]->getPosition(), engine::Vec2(95, 290));
    EXPECT_EQ(bmText(page->getDialogLayer()->getChildren()[0]->getChildByTag(ZelvakSellDialogLayer::PanelTag),
                     ZelvakSellDialogLayer::PriceTag),
              std::to_string(ZelvakSellContents::priceOf(page->getChoice())));

    const int moneyBefore = mirror().getMoney();
    // The dialog needs to have opened before Yes is pressed.
    mApp.advance(0.3);
    page->onTapYes();
    page->onTapYes();  // a second press while the dialog hides
    EXPECT_TRUE(mManager->blocked);
    // The block covers the whole request, so its end tells that the answer has been handled.
    ASSERT_TRUE(mApp.runUntil([&] { return !mManager->blocked; }));
    EXPECT_TRUE(page->getChoice().empty());
    EXPECT_EQ(page->getIconListView()->getIcon(100), nullptr) << "the sold creatures are gone";
    EXPECT_GT(mirror().getMoney(), moneyBefore);
    EXPECT_EQ(mManager->reloads, std::vector<std::string>{"all"});
    // All six ids travel together in the order they were chosen.
    EXPECT_EQ(receivedData("zelvak/sell").at("user_zelvak_ids"), "[100,101,102,103,104,105]")
        << "one request for two presses";
    page->destructContents();
}

}  // namespace
