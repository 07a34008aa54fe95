// The tutorial's creature top and party editor in the tutorial menu against the local server: which
// touches act, where the guides stand on screens of two widths, and the progress stored when the edit
// is left, only once the server took it.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/menu/zelvak/ZelvakEditSelectLayer.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/menu/zelvak/ZelvakParty.h"
#include "game/scenes/menu/zelvak/ZelvakStatus.h"
#include "game/scenes/tutorial/menu/TutorialZelvakEditContents.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"
#include "game/scenes/tutorial/menu/TutorialZelvakTopContents.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/tutorial/TutorialMenuPageTest.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
namespace Menu = Fenwaro::Scenes::Menu;
using Item = Menu::MenuTabItem;

// Shares the route through the menu that most tests here take: the creature top at progress 2, a
// touch on its first row, then the party editor. Positions and ids are asked of the live widgets
// where they can be, so that only the guide's own places are written as numbers.
class TutorialZelvakPagesTest : public tutorialmenu_test::TutorialMenuPageTest {
protected:
    // After the first battle: the starter leads party 1 and the creature won (12) is free.
    Tutorial::ZelvakEditContents* openEditor() {
        // The creature is given before the menu opens. The result is null when the menu did not
        // open at this step or when the touched row did not lead to the editor, so each caller
        // checks it first.
        give(12, 4);
        if (!openAt(2)) return nullptr;
        touchRow(currentAs<Tutorial::ZelvakTopContents>(), 0);
        settle();
        return currentAs<Tutorial::ZelvakEditContents>();
    }
    // Taps a slot of party 1 through its icon and runs one step. Member slots count from 0, while
    // the leader has index -1. A failed ASSERT leaves only this helper and the calling test goes
    // on.
    void tapSlot(Tutorial::ZelvakEditContents* editor, int memberIndex) {
        Menu::ZelvakStatus* slot = editor->getParty(0)->getStatus(memberIndex);
        ASSERT_NE(slot, nullptr) << memberIndex;
        mApp.tap(engine::testing::TestApp::centerOf(slot->getIcon()));
        mApp.step();
    }
    // Puts creature 12 into member slot 2 as the player does, and lets the guide move on.
    void putTheNewCreatureIn(Tutorial::ZelvakEditContents* editor) {
        // The tap opens the selection at once, but the guide turns to the offered creature only
        // after 0.4 s, so half a second has to pass before the creature is tapped.
        tapSlot(editor, 2);
        mApp.advance(0.5);
        // The cast gives null both when no selection is open and when the layer is of another
        // type, so the check below covers the two.
        auto* overlay = dynamic_cast<Menu::ZelvakEditSelectLayer*>(editor->getSelectLayer());
        ASSERT_NE(overlay, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(overlay->getIconListView()->getIcon(12)));
        mApp.advance(1.0);
    }
    // Builds the expected message with the name the mirror holds for creature 12, so the test does
    // not depend on what that creature is called.
    std::string addedMessage() const {
        return Tutorial::ZelvakGuide::withName(Tutorial::ZelvakEditContents::kAddedMessage,
                                               mirror().getUserZelvakInfo(12)->getName());
    }
};

TEST_F(TutorialZelvakPagesTest, TheCreatureTopActsOnlyOnTheRowOfTheStep) {
    struct Case {
        int progress;
        long row;
        int next;  // the page id after the touch; 23 when nothing happened
    };
    // At progress 2 only row 0 acts and leads to the editor, 1000; at progress 5 only row 1 acts
    // and leads to page 25. The other rows tried must leave the top, 23, where it is.
    const Case cases[] = {{2, 0, 1000}, {2, 1, 23}, {2, 2, 23}, {2, 3, 23},
                          {5, 1, 25},   {5, 0, 23}, {5, 3, 23}};
    give(12, 4);
    // The menu is opened anew for each case, because a touch that acts leaves the page.
    for (const Case& c : cases) {
        ASSERT_NE(openAt(c.progress), nullptr);
        auto* top = currentAs<Tutorial::ZelvakTopContents>();
        ASSERT_NE(top, nullptr) << c.progress;
        EXPECT_FALSE(top->isSubContents());
        EXPECT_EQ(top->numberOfCellsInTableView(top->getTableView()), 4);
        const int target = c.progress == 2 ? 0 : 1;
        EXPECT_EQ(top->getTargetRow(), target);
        // Rows stand 116 apart going down: row 0 is lit at y 741 and row 1 at 741 - 116 = 625.
        expectRect(spotlight(), {centre() - 314, 741.0f - 116.0f * target, 620, 94}, "the lit row");
        for (int tab = 0; tab < Item::kItemCount; ++tab)
            EXPECT_FALSE(mMenu->isMenuTabEnabled(tab)) << tab;
        touchRow(top, c.row);
        settle();
        EXPECT_EQ(currentId(), c.next) << "progress " << c.progress << ", row " << c.row;
        // Touching the right row only moves to the next page; the step counts as done when that
        // page's work is finished, so the flag keeps its value in all cases.
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), c.progress) << "nothing stored yet";
    }
}

TEST_F(TutorialZelvakPagesTest, OnlyTheEmptyThirdMemberSlotOfTheFirstPartyOpensTheSelection) {
    Tutorial::ZelvakEditContents* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getContentsId(), 1000);
    EXPECT_FALSE(editor->isSubContents());
    Menu::PageControlView* pager = editor->getPageControl();
    EXPECT_EQ(pager->getPageScrollView()->getCurrentPageIndex(), 0);
    EXPECT_FALSE(pager->getChildByTag(Menu::PageControlView::kArrowMenuTag)->isVisible());
    // A lower bound above the upper one makes the touch range empty, so no height on the screen
    // can start a swipe.
    EXPECT_GT(pager->getPageScrollView()->getLowerTouchBound(),
              pager->getPageScrollView()->getUpperTouchBound())
        << "no touch can turn the page";

    // The leader and the other slots, tapped or held: nothing.
    Fenwaro::Scenes::UserZelvakIcon* leader = editor->getParty(0)->getStatus(-1)->getIcon();
    mApp.tap(engine::testing::TestApp::centerOf(leader));
    // The long tap is handed straight to the handler, without holding a touch for its duration.
    editor->onZelvakPartyBossLongTapped(leader);
    for (const int slot : {0, 1, 3})
        tapSlot(editor, slot);
    // The wait gives a selection opened late by one of these taps the time to show before its
    // absence is checked.
    mApp.advance(0.5);
    EXPECT_EQ(editor->getSelectLayer(), nullptr);
    EXPECT_TRUE(guide()->getShadow()->isVisible()) << "the guide still waits on slot 2";

    tapSlot(editor, 2);
    ASSERT_NE(editor->getSelectLayer(), nullptr);
    EXPECT_FALSE(guide()->getArrow()->isVisible()) << "the guide let go at once";
}

TEST_F(TutorialZelvakPagesTest, LeavingAfterTheServerTookThePartyStoresThree) {
    Tutorial::ZelvakEditContents* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    putTheNewCreatureIn(editor);
    // The edit lives in a working copy until it is sent; this reads the copy, while the stored
    // progress below is still 2.
    EXPECT_EQ(editor->getWorkingCopy(0)->getMemberZelvakId(2), 12);
    EXPECT_TRUE(mMenu->isMenuTabEnabled(Item::Quest));
    EXPECT_EQ(guideMessage(), addedMessage());
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 2);

    // Leaving by the quest tab is what sends the party. Page 18 and progress 3 are expected
    // together, after the request has been answered.
    mMenu->onTapQuest(nullptr, engine::ControlEvent::TouchUpInside);
    ASSERT_TRUE(mApp.runUntil([&] { return currentId() == 18; }));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 3);
    // The server counts from 1 where the editor counts from 0: party 0 goes out as party_id 1 and
    // member slot 2 as member_zelvak_id_3.
    const auto sent = receivedData("party/define");
    EXPECT_EQ(sent.at("party_id"), "1");
    EXPECT_NE(sent.at("zelvak_parties").find("\"member_zelvak_id_3\":12"), std::string::npos)
        << sent.at("zelvak_parties");
}

TEST_F(TutorialZelvakPagesTest, AFailedSendOffersOnlyToSendAgainAndStoresNothing) {
    Tutorial::ZelvakEditContents* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    putTheNewCreatureIn(editor);
    // Just the first send gets the 500, so the one made from the dialog meets the server's normal
    // answer.
    answerOnce("party/define", 500, "");
    mMenu->onTapQuest(nullptr, engine::ControlEvent::TouchUpInside);
    ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->getMessageLabel()->getString(), Tutorial::ZelvakEditContents::kRetryMessage);
    EXPECT_EQ(dynamic_cast<Keltra::YesNoDialog*>(dialog()), nullptr) << "no way to give the edit up";
    EXPECT_EQ(currentId(), 1000);
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 2);
    // Taps must be free again after the failure, or the player could not go on from the dialog.
    EXPECT_FALSE(mMenu->isTapBlocked());

    pressOK();
    ASSERT_TRUE(mApp.runUntil([&] { return currentId() == 18; }));
    // One call for the failed send and one for the repeat; the progress moves to 3 with the
    // second.
    EXPECT_EQ(callsTo("party/define"), 2u);
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 3);
}

// Runs the guide test once for each visible width, with the helpers of the page tests.
class TutorialZelvakGuideTest : public TutorialZelvakPagesTest,
                                public ::testing::WithParamInterface<float> {};

TEST_P(TutorialZelvakGuideTest, TheGuidesStandFromTheScreensCentre) {
    // The width is set before the menu opens, so that the pages and guides are laid out for it. At
    // 720 the centre is 360, at 900 it is 450.
    useVisibleWidth(GetParam());
    give(12, 4);
    ASSERT_NE(openAt(2), nullptr);
    const float c = centre();
    EXPECT_FLOAT_EQ(c, GetParam() / 2);
    const std::string width = std::to_string(static_cast<int>(GetParam()));
    expectRect(spotlight(), {c - 314, 741, 620, 94}, "the party row");
    // The arrow stands on the upper edge of the lit row: 741 + 94 = 835.
    expectArrow(c, 835, "the party row");
    screenshot("tutorial_creature_top_" + width);
    touchRow(currentAs<Tutorial::ZelvakTopContents>(), 0);
    settle();
    auto* editor = currentAs<Tutorial::ZelvakEditContents>();
    ASSERT_NE(editor, nullptr);
    expectRect(spotlight(), box(c + 80, 676), "the empty slot");
    expectInside(editor->getParty(0)->getStatus(2)->getIcon(), box(c + 80, 676), "the empty slot");
    // The box is 107 wide and high, so the arrow is half of that, 53.5, from its left edge and at
    // 676 + 107 = 783. On the 720 screen its x is 360 + 80 + 53.5 = 493.5.
    expectArrow(c + 80 + 53.5f, 783, "the empty slot");
    screenshot("tutorial_party_editor_" + width);

    tapSlot(editor, 2);
    // The two waits stand on either side of the 0.4 s delay: 0.35 s is too early, and 0.45 s in
    // all is past it.
    mApp.advance(0.35);
    EXPECT_FALSE(guide()->getShadow()->isVisible()) << "not before 0.4 s";
    mApp.advance(0.1);
    auto* overlay = dynamic_cast<Menu::ZelvakEditSelectLayer*>(editor->getSelectLayer());
    ASSERT_NE(overlay, nullptr);
    // The box frames the newest creature wherever the list puts it, its arrow over the box.
    const engine::Rect offered = spotlight();
    EXPECT_NEAR(offered.size.width, 107, 0.01f);
    expectInside(overlay->getIconListView()->getIcon(12), offered, "the newest creature offered");
    expectArrow(offered.midX(), offered.maxY(), "the newest creature offered");
    screenshot("tutorial_party_editor_selection_" + width);

    mApp.tap(engine::testing::TestApp::centerOf(overlay->getIconListView()->getIcon(12)));
    mApp.advance(1.0);
    EXPECT_NEAR(guide()->getMessageBox()->getPositionX(), c, 0.01f);
    EXPECT_NEAR(guide()->getMessageBox()->getPositionY(), 800, 0.01f);
    const engine::Rect tab = spotlight();
    // A width above zero shows that something is lit at all; the height check alone would also
    // pass for an empty rectangle at the origin.
    EXPECT_GT(tab.size.width, 0);
    EXPECT_LT(tab.origin.y, 270) << "on the tab bar";
    screenshot("tutorial_party_editor_quest_tab_" + width);
}

INSTANTIATE_TEST_SUITE_P(Widths, TutorialZelvakGuideTest, ::testing::Values(720.0f, 900.0f));

TEST(TutorialZelvakNames, ANameIsPutInAsTextNeverReadAsAFormat) {
    namespace Guide = Tutorial::ZelvakGuide;
    struct Case {
        const char* text;
        const char* name;
        const char* out;
    };
    // Only the first placeholder of the text is filled, and a name's own percent signs are copied
    // as they are. An empty name just removes the placeholder, and a text without one comes back
    // unchanged.
    const Case cases[] = {
        {"%sを強化するよ！", "火の玉", "火の玉を強化するよ！"},
        {"%sを強化するよ！", "%s%n%d", "%s%n%dを強化するよ！"},
        {"%sと%s", "A", "Aと%s"},
        {"%sが仲間に", "", "が仲間に"},
        {"名前なし", "A", "名前なし"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Guide::withName(c.text, c.name), c.out) << c.name;
}

}  // namespace
