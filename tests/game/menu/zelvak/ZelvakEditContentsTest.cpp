// The party editor against a seeded player: the numeral glyphs, the totals and the cost rule, the slot
// overlay and its tap block, the one request for every party and what each answer leads to.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/menu/zelvak/ZelvakBMFontConverter.h"
#include "game/scenes/menu/zelvak/ZelvakEditContents.h"
#include "game/scenes/menu/zelvak/ZelvakEditSelectLayer.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/menu/zelvak/ZelvakParty.h"
#include "game/scenes/menu/zelvak/ZelvakStandIns.h"
#include "game/scenes/menu/zelvak/ZelvakStatus.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Fenwaro::Data::UserPartyInfo;
using Fenwaro::Scenes::UserZelvakIcon;
using Fenwaro::Scenes::ZelvakIcon;
using Conv = ZelvakBMFontConverter;
namespace UI = ZelvakEditContentsUI;

// Turns glyph numbers into the string convert returns, so the expected text can be written as
// numbers. A std::string keeps its length, so each code becomes exactly one character.
std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes)
        s.push_back(static_cast<char>(c));
    return s;
}

// A glyph code is a colour's base plus the character's position in that colour's set: 11 for the
// blank, 12 to 16 for the five signs, 17 to 26 for the digits. Normal starts at 32, so "0" is 32 +
// 17 = 49 and "9" is 32 + 26 = 58. Water starts at 16, which puts its "9" at 16 + 26 = 42.
TEST(ZelvakBMFontConverterTest, EveryCharacterClassInEachColour) {
    struct Case {
        const char* text;
        Conv::FontColor color;
        std::string glyphs;
    };
    // The first three rows walk the whole set in Normal. The coloured rows only probe the base,
    // with a character or two each.
    const Case cases[] = {
        {"0123456789", Conv::Normal, bytes({49, 50, 51, 52, 53, 54, 55, 56, 57, 58})},
        {"%+-./", Conv::Normal, bytes({44, 45, 46, 47, 48})},
        {" x", Conv::Normal, bytes({43, 43})},  // anything else is the blank glyph
        {"9", Conv::Water, bytes({16 + 26})},
        {"0", Conv::Earth, bytes({48 + 17})},
        {"1/", Conv::Darkness, bytes({64 + 18, 64 + 16})},
        {"37", Conv::OverLimit, bytes({80 + 20, 80 + 24})},
        {"-5", Conv::Light, bytes({96 + 14, 96 + 22})},
        {"", Conv::Normal, ""},
    };
    // The text and colour are streamed because the glyph strings alone would not tell which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(Conv::convert(c.text, c.color), c.glyphs) << c.text << " " << c.color;
}

class ZelvakEditTest : public menutest::MenuPageTest {
protected:
    // Player 2 (level 12, cost limit 32): party 1 is boss 2 and member 3, party 2 boss 3 and member 4,
    // each costing 28. Free creatures: 5 (cost 5), 6 (cost 4), 10 (cost 7), 11 (cost 6).
    void SetUp() override {
        // The order matters: the master file has to be written before the manager can load it. The
        // load is asserted since the panel's skill name and description are read from that table.
        MenuPageTest::SetUp();
        writeMaster("boss_skill_list");
        ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadBossSkillList(
            "res/dat/boss_skill_list.dat"));
        registerZelvakPageStandIns();
        loginAs(2);
    }
    // The assignments are pasted into the SET clause as they are, for example "party_id = 2". The
    // update has to come before loadStatus, and loadStatus before the page opens, so that the page
    // finds the changed row in the mirror.
    ZelvakEditContents* openEditor(const std::string& assignments = "") {
        if (!assignments.empty()) onServer("UPDATE users SET " + assignments + " WHERE id = 2");
        loadStatus();
        return open<ZelvakEditContents>();
    }
    // The panel's figures are glyph codes, not digits, so an expected value has to go through
    // Conv::convert with its colour. A missing child or one of another type gives "(none)", which
    // fails the comparison instead of crashing.
    static std::string panelText(ZelvakEditContents* page, int tag) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(
            UI::getTotalStatusBg(page->getStatusPanel())->getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
    // For the panel's plain text labels, compared without any conversion.
    static std::string panelLabel(ZelvakEditContents* page, int tag) {
        auto* label =
            dynamic_cast<engine::Label*>(UI::getTotalStatusBg(page->getStatusPanel())->getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
    // Null when no overlay is open, as a dynamic_cast of null stays null. Callers assert on it
    // before using the list.
    static ZelvakEditSelectLayer* overlay(ZelvakEditContents* page) {
        return dynamic_cast<ZelvakEditSelectLayer*>(page->getSelectLayer());
    }
    // Taps the overlay's icon of that creature (the remove icon for -1) as a person would.
    void tapInOverlay(ZelvakEditContents* page, int userZelvakId) {
        // A failed ASSERT leaves only this helper, so the calling test carries on and its next
        // expectations fail as well.
        ZelvakEditSelectLayer* layer = overlay(page);
        ASSERT_NE(layer, nullptr);
        mApp.advance(0.5);  // the overlay has slid in
        // The remove icon has no creature id to look up, so it is taken by its place at the front
        // of the list.
        ZelvakIcon* icon = userZelvakId < 0 ? layer->getIconListView()->getAllIcons().front().get()
                                            : layer->getIconListView()->getIcon(userZelvakId);
        ASSERT_NE(icon, nullptr) << userZelvakId;
        // With an empty slot the front icon would be a creature, and the tap would place it
        // instead of removing one. This catches such a call.
        if (userZelvakId < 0) {
            ASSERT_EQ(icon->getIconType(), ZelvakIcon::Type::Remove);
        }
        mApp.tap(engine::testing::TestApp::centerOf(icon));
        // One frame handles the tap but does not outlast the tap block, so a test can still look
        // at the blocked state after this helper.
        mApp.step();
    }
    // Puts a free creature into a member slot of the current page through the overlay.
    void putMember(ZelvakEditContents* page, int memberIndex, int userZelvakId) {
        // Opens the overlay directly instead of tapping the slot. The tests here use it on slots
        // that are empty.
        page->showEditSelectLayer(-1, false, memberIndex);
        tapInOverlay(page, userZelvakId);
        // Half a second outlasts the 0.45 s block, so after an accepted tap the overlay is gone
        // and the next step starts from rest. After a refused tap the overlay is still there.
        mApp.advance(0.5);
    }
    // Null until the dialog appears, which lets it serve as the condition of runUntil.
    Keltra::YesNoDialog* yesNo() { return findDialog<Keltra::YesNoDialog>(); }
};

TEST_F(ZelvakEditTest, OpensOnTheCurrentPartyWithItsFigures) {
    // Party ids start at 1 and page indexes at 0, so party 2 has to open on index 1.
    ZelvakEditContents* page = openEditor("party_id = 2");
    EXPECT_EQ(page->getContentsId(), 1000) << "the id the menu knows the editor by";
    EXPECT_EQ(page->getTitle(), "パーティ編成");
    ASSERT_EQ(page->getPageScrollView()->getPageCount(), 2);
    EXPECT_EQ(page->getCurrentPageIndex(), 1);
    EXPECT_TRUE(page->canPartyDefineAPI());

    // Party 2: creature 3 (water and earth) leads creature 4 (earth and light).
    const auto* boss = mirror().getUserZelvakInfo(3);
    const auto* member = mirror().getUserZelvakInfo(4);
    EXPECT_EQ(panelText(page, UI::CostTag), Conv::convert("28", Conv::Normal));
    EXPECT_EQ(panelText(page, UI::SlashTag), Conv::convert("/", Conv::Normal));
    EXPECT_EQ(panelText(page, UI::CostMaxTag), Conv::convert("32", Conv::Normal));
    EXPECT_EQ(panelText(page, UI::HpTag),
              Conv::convert(std::to_string(boss->getCurHp() + member->getCurHp()), Conv::Normal));
    // In the order fire, water, earth, light, darkness. A creature's attack counts in full under
    // both its elements, so earth, which the two share, gets both attacks, while water has the
    // boss alone and light the member alone.
    const int attack[] = {0, boss->getCurAttack(), boss->getCurAttack() + member->getCurAttack(),
                          member->getCurAttack(), 0};
    const Conv::FontColor colors[] = {Conv::Fire, Conv::Water, Conv::Earth, Conv::Light, Conv::Darkness};
    // The element labels have consecutive tags, so e both offsets the tag and picks the colour.
    // Elements nobody has still show a coloured "0".
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(panelText(page, UI::FirstElementTag + e),
                  Conv::convert(std::to_string(attack[e]), colors[e]))
            << e;
    // The skill shown is the boss's; the member has no part in it.
    EXPECT_EQ(panelLabel(page, UI::SkillNameTag), "水の癒し");
    EXPECT_EQ(panelLabel(page, UI::SkillTextTag),
              Fenwaro::Data::Local::SkillDataManager::getInstance()->getBossSkillDescription(3));
    // Without this the comparison above would also pass if the table gave an empty description and
    // the label were blank.
    EXPECT_FALSE(panelLabel(page, UI::SkillTextTag).empty());

    // The slots show the copy: the boss, one member, three empty slots with empty figures.
    ZelvakParty* party = page->getParty(1);
    // Slot -1 is the boss, 0 to 3 are the members.
    EXPECT_EQ(party->getStatus(-1)->getIcon()->getUserZelvakId(), 3);
    EXPECT_EQ(party->getStatus(0)->getIcon()->getUserZelvakId(), 4);
    EXPECT_EQ(party->getStatus(1)->getIcon()->getIconType(), ZelvakIcon::Type::Blank2);
    EXPECT_EQ(party->getStatus(1)->getLabel(ZelvakStatus::LevelTag)->getString(), "");
    // The level is padded on the left to four characters, so 8 becomes three spaces and the digit.
    EXPECT_EQ(party->getStatus(0)->getLabel(ZelvakStatus::LevelTag)->getString(), "   8");
}

// totalsOf takes a party by itself, so no page is opened. The creatures' costs and attacks come
// from the mirror, which is why loadStatus comes first.
TEST_F(ZelvakEditTest, TotalsSkipEmptyAndUnknownSlotsAndCountBothElements) {
    loadStatus();
    struct Case {
        const char* what;
        UserPartyInfo party;
        int cost;
        int fire, water, earth;
    };
    // The attacks are read from the mirror, so the table states only which creatures add up and
    // not their figures.
    const int a2 = mirror().getUserZelvakInfo(2)->getCurAttack();
    const int a3 = mirror().getUserZelvakInfo(3)->getCurAttack();
    const int a5 = mirror().getUserZelvakInfo(5)->getCurAttack();
    // Creatures 2 and 3 cost 14 each and 5 costs 5, so the last row is 14 + 14 + 5 = 33. Creature
    // 2 is fire and water, 3 water and earth, 5 fire: fire is a2 + a5, water a2 + a3, earth a3. In
    // the third row the ids 999 and 7 match no creature of the player, and only 3 counts, even
    // with gaps around it.
    const Case cases[] = {
        {"empty", UserPartyInfo(1, -1, {-1, -1, -1, -1}), 0, 0, 0, 0},
        {"two elements count under both", UserPartyInfo(1, 2, {-1, -1, -1, -1}), 14, a2, a2, 0},
        {"not owned adds nothing", UserPartyInfo(1, 999, {7, -1, 3, -1}), 14, 0, a3, a3},
        {"full", UserPartyInfo(1, 2, {3, 5, -1, -1}), 33, a2 + a5, a2 + a3, a3},
    };
    for (const Case& c : cases) {
        const auto t = ZelvakEditContents::totalsOf(c.party);
        EXPECT_EQ(t.cost, c.cost) << c.what;
        EXPECT_EQ(t.attack[0], c.fire) << c.what;
        EXPECT_EQ(t.attack[1], c.water) << c.what;
        EXPECT_EQ(t.attack[2], c.earth) << c.what;
    }
}

TEST_F(ZelvakEditTest, TheOverlayFillsASlotBehindATapBlock) {
    ZelvakEditContents* page = openEditor();
    // Lets the page come to rest, so the centre of the slot's icon is where the tap will land.
    mApp.advance(0.5);
    // A person taps the empty member slot 1 of party 1.
    ZelvakStatus* slot = page->getParty(0)->getStatus(1);
    mApp.tap(engine::testing::TestApp::centerOf(slot->getIcon()));
    mApp.step();
    ZelvakEditSelectLayer* layer = overlay(page);
    ASSERT_NE(layer, nullptr);
    // No send may start while the overlay is open. It is allowed again as soon as a creature is
    // chosen, although taps are still blocked at that moment.
    EXPECT_FALSE(page->canPartyDefineAPI());
    EXPECT_TRUE(mManager->blocked);
    EXPECT_EQ(layer->getIconListView()->getAllIcons().front()->getIconType(), ZelvakIcon::Type::Zelvak)
        << "an empty slot has nothing to remove";
    // 0.3 s is still inside the 0.45 s block, and the further 0.2 s brings the time past it.
    mApp.advance(0.3);
    EXPECT_TRUE(mManager->blocked) << "taps stay blocked for 0.45 s";
    mApp.advance(0.2);
    EXPECT_FALSE(mManager->blocked);

    // Creature 6 (cost 4) brings the party to the limit exactly: not over.
    tapInOverlay(page, 6);
    // The choice goes into the working copy and the slot's icon within the same frame, without
    // waiting for the overlay to leave.
    EXPECT_EQ(page->getWorkingCopy(0)->getMemberZelvakId(1), 6);
    EXPECT_EQ(slot->getIcon()->getUserZelvakId(), 6);
    EXPECT_TRUE(page->canPartyDefineAPI());
    EXPECT_TRUE(mManager->blocked);
    mApp.advance(0.5);
    EXPECT_FALSE(mManager->blocked);
    EXPECT_EQ(page->getSelectLayer(), nullptr) << "the overlay is gone once the block ends";
    // 28 + 4 = 32 equals the limit, and the cost keeps its normal colour. Only a cost above the
    // limit counts as over.
    EXPECT_EQ(panelText(page, UI::CostTag), Conv::convert("32", Conv::Normal));
    EXPECT_FALSE(page->isPartyCostOver());

    // One point more is over, written in the over-limit colour.
    putMember(page, 2, 5);
    // 32 + 5 = 37 against a limit of 32.
    EXPECT_EQ(panelText(page, UI::CostTag), Conv::convert("37", Conv::OverLimit));
    EXPECT_TRUE(page->isPartyCostOverAt(0));
    // The mirror changes with the server's answer to a send, so it still has the slot empty.
    EXPECT_EQ(mirror().getUserPartyInfo(1)->getMemberZelvakId(1), -1) << "only the working copy changed";
}

TEST_F(ZelvakEditTest, RemovingEmptiesAMemberSlotAndTheBossSlotHasNoRemoveIcon) {
    ZelvakEditContents* page = openEditor();
    // Slot 0 holds creature 3, so the overlay opens with the remove icon in front.
    page->onZelvakPartyMemberTapped(page->getParty(0)->getStatus(0)->getIcon(), 0);
    tapInOverlay(page, -1);
    EXPECT_EQ(page->getWorkingCopy(0)->getMemberZelvakId(0), -1);
    mApp.advance(0.5);
    EXPECT_EQ(page->getParty(0)->getStatus(0)->getIcon()->getIconType(), ZelvakIcon::Type::Blank2);

    page->onZelvakPartyBossTapped(page->getParty(0)->getStatus(-1)->getIcon());
    ZelvakEditSelectLayer* layer = overlay(page);
    ASSERT_NE(layer, nullptr);
    // A boss can be replaced but not taken out, so the whole list is searched and not just its
    // front.
    for (const auto& icon : layer->getIconListView()->getAllIcons())
        EXPECT_NE(icon->getIconType(), ZelvakIcon::Type::Remove);
    // The boss itself is in this party: looked at, not placed again.
    tapInOverlay(page, 2);
    // The refused tap leaves the same overlay open, which is why the next tap needs no new one.
    EXPECT_FALSE(page->canPartyDefineAPI()) << "the overlay stays";
    EXPECT_EQ(page->getWorkingCopy(0)->getBossZelvakId(), 2);
    // Another creature takes the boss slot.
    tapInOverlay(page, 10);
    EXPECT_EQ(page->getWorkingCopy(0)->getBossZelvakId(), 10);
    mApp.advance(0.5);

    // Creature 2 of party 1 may also stand in party 2.
    page->getPageScrollView()->changePage(1);
    // The page-change handler is called directly here, right after the page is set.
    page->onPageScrollViewDidChangePage();
    // Creature 4 is already member 0 of party 2, so the tap is refused: within one party a
    // creature may stand only once.
    putMember(page, 1, 4);
    EXPECT_EQ(page->getWorkingCopy(1)->getMemberZelvakId(1), -1) << "4 is already in party 2";
    mApp.advance(0.5);
    page->onZelvakEditSelectFinished(1);  // closes the overlay left open by the refused tap
    mApp.advance(0.5);
    // Creature 10 has just become the boss of party 1, and party 2 takes it all the same. The
    // check for duplicates looks at one party at a time.
    putMember(page, 1, 10);
    EXPECT_EQ(page->getWorkingCopy(1)->getMemberZelvakId(1), 10);
}

TEST_F(ZelvakEditTest, BackClosesTheOverlayFirst) {
    ZelvakEditContents* page = openEditor();
    page->showEditSelectLayer(-1, false, 3);
    mApp.advance(0.5);
    // Asking for the back page acts as well: with the overlay open it starts closing it and
    // returns null, meaning stay here. A second call, once the overlay is gone, gives the page to
    // go back to.
    EXPECT_EQ(page->getBackContents(), nullptr);
    // Sending is allowed as soon as the closing starts, while the layer itself is looked for only
    // after the block has run out.
    EXPECT_TRUE(page->canPartyDefineAPI());
    mApp.advance(0.5);
    EXPECT_EQ(page->getSelectLayer(), nullptr);
    ContentsArea* back = page->getBackContents();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getContentsId(), 23);
}

TEST_F(ZelvakEditTest, LongTapsMidSlideDoNothing) {
    ZelvakEditContents* page = openEditor();
    // The status push sounds "Select" first, so the sounds tell whether it was asked for.
    mManager->allowSceneTransition = false;
    // Counts every "Select" played so far, so the checks below compare running totals: 0, then 1,
    // then still 1.
    auto selects = [&] {
        std::size_t n = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            n += call.find(Fenwaro::ResourcesPath::SE::Select) != std::string::npos;
        return n;
    };
    PageScrollView* view = page->getPageScrollView();
    // This offset leaves the view between two pages, where a long tap must be ignored.
    // changePage(0) puts it back at rest.
    view->setContentOffset({-360, 0});
    page->onZelvakPartyBossLongTapped(page->getParty(0)->getStatus(-1)->getIcon());
    EXPECT_EQ(selects(), 0u);
    view->changePage(0);
    page->onZelvakPartyMemberLongTapped(page->getParty(0)->getStatus(0)->getIcon(), 0);
    EXPECT_EQ(selects(), 1u) << "at rest the status scene is asked for";
    // The boss handler is given the icon of empty member slot 1. It goes by what the icon holds,
    // so nothing is asked for.
    page->onZelvakPartyBossLongTapped(page->getParty(0)->getStatus(1)->getIcon());
    EXPECT_EQ(selects(), 1u) << "an empty slot has nothing to show";
}

TEST_F(ZelvakEditTest, OneRequestCarriesEveryPartyAndTheCurrentOne) {
    ZelvakEditContents* page = openEditor();
    putMember(page, 1, 6);
    // The edit was made on page 0 and the send starts from page 1. The request has to carry the
    // edit of a page no longer shown and name party 2 as the current one.
    page->getPageScrollView()->changePage(1);
    int continued = 0;
    page->startPartyDefineAPI([&] { ++continued; });
    EXPECT_TRUE(mManager->blocked);
    ASSERT_TRUE(mApp.runUntil([&] { return continued > 0; }));
    const auto data = receivedData("party/define");
    EXPECT_EQ(data.at("party_id"), "2");
    // The text is compared exactly, so the order of parties and keys counts. Empty slots are sent
    // as -1 and not left out, and party 2 is sent although nothing in it changed.
    EXPECT_EQ(data.at("zelvak_parties"),
              "[{\"party_id\":1,\"boss_zelvak_id\":2,\"member_zelvak_id_1\":3,\"member_zelvak_id_2\":6,"
              "\"member_zelvak_id_3\":-1,\"member_zelvak_id_4\":-1},"
              "{\"party_id\":2,\"boss_zelvak_id\":3,\"member_zelvak_id_1\":4,\"member_zelvak_id_2\":-1,"
              "\"member_zelvak_id_3\":-1,\"member_zelvak_id_4\":-1}]");
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(mManager->blocked);
    // By the time the continuation runs the mirror already holds the saved parties, so what
    // follows can read them from there.
    EXPECT_EQ(mirror().getUserPartyInfo(1)->getMemberZelvakId(1), 6) << "the answer was written";
    EXPECT_EQ(mirror().getPartyId(), 2);
}

TEST_F(ZelvakEditTest, AnOverPartyOnAnyPageStopsTheSend) {
    ZelvakEditContents* page = openEditor();
    page->getPageScrollView()->changePage(1);
    page->onPageScrollViewDidChangePage();
    putMember(page, 1, 10);  // party 2: 28 + 7
    // Back to party 1, which costs 28 and is within the limit of 32. The refusal can therefore
    // come only from party 2 with its 35, on a page not shown.
    page->getPageScrollView()->changePage(0);
    int continued = 0;
    page->startPartyDefineAPI([&] { ++continued; });
    mApp.advance(0.3);
    // The part before the bar is empty: this dialog has a message but no title.
    EXPECT_EQ(dialogText(), std::string(" | ") + ZelvakEditContents::kCostOverMessage);
    pressOK();
    // OK only closes the dialog. Nothing is sent, the continuation is dropped and taps are not
    // left blocked.
    EXPECT_EQ(callsTo("party/define"), 0u);
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(mManager->blocked);
}

// The parameter is the HTTP status the server answers with.
class ZelvakEditDataSyncTest : public ZelvakEditTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZelvakEditDataSyncTest, MaintenanceAndVersionUpLeadToDataSync) {
    ZelvakEditContents* page = openEditor();
    answerOnce("party/define", GetParam(), "");
    int continued = 0;
    page->startPartyDefineAPI([&] { ++continued; });
    // Waits for the scene itself, since the page leaves without calling the continuation.
    ASSERT_TRUE(mApp.runUntil(
        [&] { return openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp) != nullptr; }));
    EXPECT_EQ(continued, 0);
}

// These two statuses take the player away from the menu, unlike the 500 in the tests below, which
// keeps the page and offers a retry.
INSTANTIATE_TEST_SUITE_P(Answers, ZelvakEditDataSyncTest, ::testing::Values(503, 409));

TEST_F(ZelvakEditTest, AFailedSendOffersARetryWithTheSameContinuation) {
    ZelvakEditContents* page = openEditor();
    int continued = 0;
    // Only the first request fails; the retry gets the server's normal answer.
    answerOnce("party/define", 500, "");
    page->startPartyDefineAPI([&] { ++continued; });
    ASSERT_TRUE(mApp.runUntil([&] { return yesNo() != nullptr; }));
    // The block has to be lifted before the dialog is of use, or its buttons could not be tapped.
    EXPECT_FALSE(mManager->blocked);
    EXPECT_EQ(yesNo()->getMessageLabel()->getString(), ZelvakEditContents::kRetryMessage);
    mApp.advance(0.3);
    mApp.tap(engine::testing::TestApp::centerOf(yesNo()->getYesButton()));
    ASSERT_TRUE(mApp.runUntil([&] { return continued > 0; }));
    // Two requests but one continuation: the failed one does not call it, and the retry passes the
    // same one on.
    EXPECT_EQ(callsTo("party/define"), 2u);
    EXPECT_EQ(continued, 1);
}

TEST_F(ZelvakEditTest, AFailedSendAnsweredNoDropsTheEdits) {
    ZelvakEditContents* page = openEditor();
    putMember(page, 1, 6);
    answerOnce("party/define", 500, "");
    int continued = 0;
    page->startPartyDefineAPI([&] { ++continued; });
    ASSERT_TRUE(mApp.runUntil([&] { return yesNo() != nullptr; }));
    mApp.advance(0.3);
    mApp.tap(engine::testing::TestApp::centerOf(yesNo()->getNoButton()));
    // Answering No leaves the editor through the menu's page change, so the test waits for the
    // manager to record one.
    ASSERT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
    EXPECT_EQ(mManager->changes.back().contentsId, 23);
    EXPECT_EQ(mManager->changes.back().direction, ContentsChangeDirection::Back);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(callsTo("party/define"), 1u);
    // The edit lived only in the working copy and goes with the page. The mirror still has slot 1
    // empty, as on the server.
    EXPECT_EQ(mirror().getUserPartyInfo(1)->getMemberZelvakId(1), -1);
}

TEST_F(ZelvakEditTest, Screenshots) {
    ZelvakEditContents* page = openEditor();
    mApp.advance(0.5);
    screenshot("zelvak_party_editor");
    page->showEditSelectLayer(3, false, 0);
    // Long enough for the slide and the tap block to be over before the picture is taken.
    mApp.advance(0.6);
    screenshot("zelvak_party_editor_overlay");
}

}  // namespace
