// The other pages against the local server: the other top's rows, the sound options, the user id, the
// profile forms with their text rules, the serial code and the device-change code.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/scene/ControlButton.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/other/HomeOtherChangeIntroduceContents.h"
#include "game/scenes/menu/other/HomeOtherChangeNameContents.h"
#include "game/scenes/menu/other/HomeOtherCouponContents.h"
#include "game/scenes/menu/other/HomeOtherDataMigrateCodeContents.h"
#include "game/scenes/menu/other/HomeOtherDataMigrateTopContents.h"
#include "game/scenes/menu/other/HomeOtherOptionContents.h"
#include "game/scenes/menu/other/HomeOtherTopContents.h"
#include "game/scenes/menu/other/HomeOtherUserInfoContents.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
namespace SE = Fenwaro::ResourcesPath::SE;

// The tests open a page, touch its rows or call its tap handlers, and then compare what mManager,
// the dialog, the local server and the audio log have recorded. Where a test needs a player, it
// logs in and loads the status before opening the page, because the forms start from the loaded
// data. The helpers switch the network answer, touch a row of the current page and count sound
// effects.
class OtherPagesTest : public menutest::MenuPageTest {
protected:
    void setOnline(bool online) {
        // The handler answers 2 for online and 0 for offline. It holds its own copy of `online`,
        // since it is called long after this method has returned.
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kGetNetworkState,
            [online](const engine::HostArgs&) -> engine::HostResult { return online ? 2 : 0; });
    }
    // Touches row `row` of the current page, a table page of class Page.
    template <class Page>
    void touchRow(long row) {
        // The base class name is needed: this template hides the inherited touchRow, so a plain
        // call would not find the two-argument one. The page is looked up at each call, so it must
        // be of class Page at that moment.
        MenuPageTest::touchRow(mManager->currentAs<Page>(), row);
    }
    // Counts the logged playEffect calls whose text contains `name`. The total grows until the log
    // is cleared, so a test that wants the effect of one tap compares it with a count taken
    // before.
    std::size_t effects(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            n += call.find(name) != std::string::npos;
        return n;
    }
};

TEST_F(OtherPagesTest, TheOtherTopsRowsLeadToTheirPagesAndWebPagesNeedTheNetwork) {
    // Contents ids in row order, which is not their numeric order: row 2 leads to 14 and row 3 to
    // 11.
    const int expected[] = {9, 10, 14, 11, 12, 13};
    for (long row = 0; row < 6; ++row) {
        // The touch in the previous round left the other top, so it has to be shown again before
        // the next row can be touched.
        mManager->show(HomeOtherTopContents::create());
        touchRow<HomeOtherTopContents>(row);
        EXPECT_EQ(mManager->changes.back().contentsId, expected[row]) << row;
        EXPECT_EQ(mManager->current()->getBackContents()->getContentsId(), 8) << "back to the other top";
    }
    mManager->show(HomeOtherTopContents::create());
    // Counted after the top is shown again, so a later difference can come from the touched web
    // rows alone.
    const std::size_t changes = mManager->changes.size();
    setOnline(false);
    touchRow<HomeOtherTopContents>(6);
    mApp.advance(0.3);
    EXPECT_EQ(mManager->changes.size(), changes) << "offline, the terms stay closed";
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(effects(SE::Select), 1u);
    pressOK();
    setOnline(true);
    touchRow<HomeOtherTopContents>(10);
    // The size is asserted before back() is read. Otherwise a touch that changed nothing would be
    // judged by the page change of an earlier row.
    ASSERT_EQ(mManager->changes.size(), changes + 1);
    EXPECT_EQ(mManager->changes.back().contentsId, 0)
        << "the web page (its placeholder until the home pages register)";
}

TEST_F(OtherPagesTest, BackToTheTitleGoesThroughTheGuard) {
    open<HomeOtherTopContents>();
    // getInstance() gives something that can be assigned to: false closes the guard and true opens
    // it. The state is shared, so the test sets it explicitly before each touch.
    Keltra::TransitionSupport::getInstance() = false;
    touchRow<HomeOtherTopContents>(11);
    // Both halves wait the same 0.6 s. The second half shows that this is long enough for the
    // title to appear, so its absence here means the change was refused and not merely late.
    mApp.advance(0.6);
    EXPECT_EQ(openingtest::screenOf<Fenwaro::Scenes::Opening::TitleScene>(mApp), nullptr);
    Keltra::TransitionSupport::getInstance() = true;
    touchRow<HomeOtherTopContents>(11);
    mApp.advance(0.6);
    EXPECT_NE(openingtest::screenOf<Fenwaro::Scenes::Opening::TitleScene>(mApp), nullptr);
}

TEST_F(OtherPagesTest, SoundSwitchesKeepOneWhiteDisabledButtonPerRow) {
    auto* sound = Keltra::SoundManager::getInstance();
    // Music has to be playing before the switch is turned off, or there would be no current BGM to
    // forget.
    sound->playBGM("sound/bgm/BGMa_Battle", true);
    auto* page = open<HomeOtherOptionContents>();
    const auto enabled = [page](int tag) {
        return dynamic_cast<engine::ControlButton*>(page->button(tag))->isEnabled();
    };
    // The button of the state in force is the disabled one. With music on and effects off, BGMOn
    // and SEOff are disabled while BGMOff and SEOn can be pressed. The sound manager is read
    // afresh at each call, so the same check serves after every switch.
    const auto check = [&] {
        EXPECT_NE(enabled(HomeOtherOptionContents::kBGMOnTag), sound->isBGMEnabled());
        EXPECT_EQ(enabled(HomeOtherOptionContents::kBGMOffTag), sound->isBGMEnabled());
        EXPECT_NE(enabled(HomeOtherOptionContents::kSEOnTag), sound->isSEEnabled());
        EXPECT_EQ(enabled(HomeOtherOptionContents::kSEOffTag), sound->isSEEnabled());
    };
    check();

    page->onTapBGMOff();
    EXPECT_FALSE(sound->isBGMEnabled());
    EXPECT_EQ(sound->getCurrentBGM(), "") << "the battle music is forgotten";
    check();
    // Clears what was logged while the battle music was started, so the count below covers what
    // onTapBGMOn plays.
    mApp.audio().clearCalls();
    page->onTapBGMOn();
    EXPECT_TRUE(sound->isBGMEnabled());
    const auto music = mApp.audio().callsNamed("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u) << "only the menu music plays";
    EXPECT_NE(music[0].find("BGMa_Opening_mix"), std::string::npos);
    EXPECT_FLOAT_EQ(sound->getBGMVolume(), 0.3f);
    check();

    // One starting count serves both switches: turning effects off must leave it as it is, and
    // turning them on must add exactly one.
    const std::size_t selects = effects(SE::Select);
    page->onTapSEOff();
    EXPECT_EQ(effects(SE::Select), selects) << "turning effects off plays nothing";
    check();
    page->onTapSEOn();
    EXPECT_EQ(effects(SE::Select), selects + 1) << "the select sound once effects are on";
    check();
    // The default passed is false, so a setting that was never stored fails here instead of
    // passing as true.
    EXPECT_EQ(engine::SettingsStore::getInstance().getBool(Keltra::SoundManager::kSEEnabledKey, false), true);
}

TEST_F(OtherPagesTest, TheUserInfoShowsThePlayersId) {
    loginAs(2);
    loadStatus();
    EXPECT_EQ(open<HomeOtherUserInfoContents>()->getShownId(), "2");
}

TEST_F(OtherPagesTest, TheNameFormRefusesBlankAndUnchangedNamesAndSendsANewOne) {
    loginAs(2);
    loadStatus();
    auto* page = open<HomeOtherChangeNameContents>();
    engine::EditBox* box = page->getEditBox();
    ASSERT_NE(box, nullptr);
    // The form starts with the player's current name. The second refused case below types this
    // same name.
    EXPECT_EQ(box->getText(), "ナカバ");

    struct Refused {
        const char* typed;
        const char* message;
    };
    // The first name is two full-width spaces, so the blank check has to cover more than the ASCII
    // space.
    for (const Refused& r :
         {Refused{"　　", "名前を入力してください。"}, Refused{"ナカバ", "同じ名前です。"}}) {
        // The box is emptied first because type() adds to the text already there, as the emoji
        // case further down shows.
        box->setText("");
        box->type(r.typed);
        page->onTapOK();
        mApp.advance(0.3);
        EXPECT_EQ(dialogMessage(), r.message) << r.typed;
        pressOK();
    }
    // Both refusals are decided on the client. Checked before the valid name is sent, while the
    // count must still be zero.
    EXPECT_EQ(callsTo("user/profile"), 0u);

    box->setText("");
    box->type("あ😀い");
    EXPECT_EQ(box->getText(), "あい") << "an emoji goes at once";
    // Two characters are in the box and twelve are typed, which makes fourteen; the last one, せ,
    // is dropped. The limit counts characters and not bytes.
    box->type("うえおかきくけこさしすせ");
    EXPECT_EQ(box->getText(), "あいうえおかきくけこさしす") << "13 characters at most";
    page->onTapOK();
    // No frame has run since the tap, so the menu must be blocked at once, while the request is
    // under way. It is free again by the time the dialog is up.
    EXPECT_TRUE(mManager->blocked);
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogMessage(), "名前を変更しました。");
    EXPECT_FALSE(mManager->blocked);
    EXPECT_EQ(mManager->reloads, std::vector<std::string>{"all"});
    const auto sent = receivedData("user/profile");
    // Text arrives in its quotation marks, so they are part of the expected value. The
    // introduction goes along unchanged, since one request carries both fields.
    EXPECT_EQ(sent.at("name"), "\"あいうえおかきくけこさしす\"");
    EXPECT_EQ(sent.at("introduce"), "\"毎日ログイン中\"");
    EXPECT_EQ(mirror().getName(), "あいうえおかきくけこさしす");
}

// The counterpart of the name form: the same request goes out, this time with the name unchanged
// and the introduction new.
TEST_F(OtherPagesTest, TheIntroductionFormSendsTheNewTextWithTheCurrentName) {
    loginAs(2);
    loadStatus();
    auto* page = open<HomeOtherChangeIntroduceContents>();
    page->getEditBox()->setText("");
    page->getEditBox()->type("よろしくね");
    page->onTapOK();
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogMessage(), "自己紹介文を変更しました。");
    const auto sent = receivedData("user/profile");
    EXPECT_EQ(sent.at("name"), "\"ナカバ\"");
    EXPECT_EQ(sent.at("introduce"), "\"よろしくね\"");
    EXPECT_EQ(page->getEditBox()->getText(), "よろしくね");
}

TEST_F(OtherPagesTest, SerialCodesAreSentUnlessEmptyAndTheServersWordIsShown) {
    loginAs(2);
    loadStatus();
    auto* page = open<HomeOtherCouponContents>();
    // The box is still empty, so the refusal comes from the page itself and a short advance is
    // enough; the later presses wait for the server's answer.
    page->onTapSend();
    mApp.advance(0.3);
    EXPECT_EQ(dialogMessage(), "シリアルコードを入力してください。");
    pressOK();

    page->getEditBox()->type("   ");
    page->onTapSend();
    ASSERT_TRUE(waitForDialog());
    // A total of one also shows that the empty press before it sent nothing.
    EXPECT_EQ(callsTo("coupon/consume"), 1u) << "blanks go to the server";
    EXPECT_EQ(dialogMessage(), "シリアルコードが正しくありません。");
    EXPECT_FALSE(mManager->blocked);
    pressOK();

    // setText replaces the three blanks, where type() would have put the code after them.
    page->getEditBox()->setText("LOCALTEST");
    page->onTapSend();
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogMessage(), "ゼルバク石1個を受け取りました。");
}

TEST_F(OtherPagesTest, TheDeviceChangeCodeIsIssuedNeverShownAndMaintenanceLeadsToDataSync) {
    loginAs(2);
    loadStatus();
    auto* top = open<HomeOtherDataMigrateTopContents>();
    EXPECT_EQ(top->getBackContents()->getContentsId(), 8);
    // The code page is reached through the row and not opened directly, so that its back page is
    // tested as the player would meet it.
    touchRow<HomeOtherDataMigrateTopContents>(1);
    auto* page = mManager->currentAs<HomeOtherDataMigrateCodeContents>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getBackContents()->getContentsId(), 8)
        << "back to the other top, not the device-change top";

    page->onTapButton();
    ASSERT_TRUE(waitForDialog());
    // The whole dialog is compared, title and message together, so a code shown anywhere in it
    // would fail the test.
    EXPECT_EQ(
        dialogText(),
        "機種変更コード発行 | \n "
        "「機種変更コード」の発行が完了しました。\nゲームを一度閉じてから運営メールをご確認ください。\n\n");
    pressOK();
    EXPECT_EQ(callsTo("data_migration/issue"), 1u);

    // The prepared answer holds for one request. The first issue therefore reached the real
    // handler, and this second press on the same page gets the 503.
    answerOnce("data_migration/issue", 503, "");
    page->onTapButton();
    ASSERT_TRUE(mApp.runUntil(
        [&] { return openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp) != nullptr; }));
}

TEST_F(OtherPagesTest, Screenshots) {
    loginAs(2);
    loadStatus();
    open<HomeOtherTopContents>();
    mApp.advance(0.5);
    screenshot("other_top");
    // Each page made just before it is shown: an unowned page lives only until the frame ends.
    const std::vector<ContentsArea* (*)()> makers{
        []() -> ContentsArea* { return HomeOtherOptionContents::create(); },
        []() -> ContentsArea* { return HomeOtherUserInfoContents::create(); },
        []() -> ContentsArea* { return HomeOtherChangeNameContents::create(); },
        []() -> ContentsArea* { return HomeOtherCouponContents::create(); },
        []() -> ContentsArea* { return HomeOtherDataMigrateCodeContents::create(); }};
    for (const auto make : makers) {
        ContentsArea* page = make();
        // The id is read before the frames run and names the screenshot file after the page.
        const int id = page->getContentsId();
        mManager->requestChangeContents(page, ContentsChangeDirection::Forward, false);
        mApp.advance(0.5);
        screenshot("other_page_" + std::to_string(id));
    }
}

}  // namespace
