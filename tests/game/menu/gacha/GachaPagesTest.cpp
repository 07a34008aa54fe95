// The gacha pages against a seeded player: what each page offers by points and stones, the box and
// offer checks before a draw, and a draw into the gacha scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/storage/Files.h"
#include "game/api/ShopEndpoints.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/gacha/GachaScene.h"
#include "game/scenes/menu/gacha/GachaFriendContents.h"
#include "game/scenes/menu/gacha/GachaTopContents.h"
#include "game/scenes/menu/gacha/GachaZelvakStoneContents.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using namespace Fenwaro::Scenes::Menu;

// Opens the gacha pages for seeded player 2 with chosen points, stones and box size, and checks
// what they show, what stops a draw and what a finished draw hands to the gacha scene. The tests
// set the player by SQL on the server and then load the status, since the pages show the player's
// values from the loaded status; playerWith() does both after the login. shown() and text() read a
// page's parts by tag. Most checks call the tap handlers directly and then read the dialog, the
// recorded server calls or the scene.
class GachaPagesTest : public menutest::MenuPageTest {
protected:
    void playerWith(const std::string& assignments) {
        loginAs(2);
        onServer("UPDATE users SET " + assignments + " WHERE id = 2");
        loadStatus();
    }
    static bool shown(GachaDrawContents* page, int tag) { return page->part(tag)->isVisible(); }
    static std::string text(GachaDrawContents* page, int tag) { return page->label(tag)->getString(); }
};

TEST_F(GachaPagesTest, TheFriendPageOffersWhatThePointsPayFor) {
    struct Case {
        int points, draws;
        bool left, centre, many, shortage;
        const char* line3;
    };
    // A draw costs 200 points and one go takes ten at most: 1999 points pay for 9 draws at 1800,
    // while 2400 would pay for 12 but are cut to 10 at 2000. With 399 points just one draw is
    // left, so the single button moves to the centre and the many-draw button goes; 199 points
    // leave the shortage text alone.
    const Case cases[] = {{1999, 9, true, false, true, false, "9連続：1800ポイント"},
                          {2400, 10, true, false, true, false, "10連続：2000ポイント"},
                          {399, 1, false, true, false, false, ""},
                          {199, 0, false, false, false, true, ""}};
    loginAs(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // The new points reach the page through the status load that follows, so the page is
        // opened after both.
        onServer("UPDATE users SET friend_point = " + std::to_string(c.points) + " WHERE id = 2");
        loadStatus();
        auto* page = open<GachaFriendContents>();
        EXPECT_EQ(page->getDrawCount(), c.draws);
        EXPECT_EQ(shown(page, GachaFriendContents::kOnceLeftTag), c.left);
        EXPECT_EQ(shown(page, GachaFriendContents::kOnceCentreTag), c.centre);
        EXPECT_EQ(shown(page, GachaDrawContents::kManyTag), c.many);
        EXPECT_EQ(shown(page, GachaDrawContents::kShortTag), c.shortage);
        EXPECT_EQ(text(page, GachaDrawContents::kLine3Tag), c.line3);
        EXPECT_EQ(text(page, GachaDrawContents::kLine4Tag),
                  "現在の友だちポイント：" + std::to_string(c.points) + "ポイント");
        // The button's title is compared where the button is on show; with one draw or none it is
        // hidden.
        if (c.many) {
            auto* many = static_cast<engine::ControlButton*>(page->part(GachaDrawContents::kManyTag));
            EXPECT_EQ(many->getTitleLabelForState(engine::ControlState::Normal)->getString(),
                      std::to_string(c.draws) + "連続");
        }
    }
    // The gacha top's badge counts the draws the points pay for.
    auto* top = open<GachaTopContents>();
    // The last case left the player with 199 points, which pay for no draw, hence 0.
    EXPECT_EQ(top->getBadgeValue(0), 0);
}

TEST_F(GachaPagesTest, TheStonePageHidesItsDrawBelowFiveStones) {
    // A draw here costs 5 stones, so 4 is the highest number that still hides the button and 5 the
    // lowest that shows it with one draw left.
    playerWith("stones = 4");
    auto* page = open<GachaZelvakStoneContents>();
    EXPECT_FALSE(shown(page, GachaDrawContents::kManyTag));
    EXPECT_EQ(text(page, GachaDrawContents::kShortTag), "ゼルバク石が足りません");
    EXPECT_EQ(text(page, GachaDrawContents::kLine3Tag), "所持ゼルバク石：4個");

    onServer("UPDATE users SET stones = 5 WHERE id = 2");
    loadStatus();
    // The page is opened again so that its texts are built from the status just loaded.
    page = open<GachaZelvakStoneContents>();
    EXPECT_TRUE(shown(page, GachaDrawContents::kManyTag));
    EXPECT_EQ(text(page, GachaDrawContents::kLine3Tag), "あと1回引けます");
    EXPECT_EQ(text(page, GachaDrawContents::kLine4Tag), "所持ゼルバク石：5個");
}

TEST_F(GachaPagesTest, AFullBoxOrNoGachaOnOfferSendsNothing) {
    // Seven creatures fill a box of seven. The stones and points are plenty for a draw, so the
    // full box is the one thing that can stop it.
    playerWith("max_zelvak_box = 7, stones = 50, friend_point = 1000");  // player 2 owns 7
    open<GachaZelvakStoneContents>()->onTapOnce();
    mApp.advance(0.3);
    EXPECT_EQ(dialogMessage(), "ゼルバクボックスがいっぱいです。ボックスを拡張する等してください。");
    pressOK();
    open<GachaFriendContents>()->onTapMany();
    mApp.advance(0.3);
    EXPECT_EQ(dialogMessage(), "ゼルバクボックスがいっぱいです。ボックスを拡張する等してください。");
    pressOK();

    // The box gets room again before the offer is taken away; otherwise the full-box message would
    // come up in place of the one expected below.
    onServer("UPDATE users SET max_zelvak_box = 60 WHERE id = 2");
    loadStatus();
    Fenwaro::Data::Server::DataWriter::updateGachaData(engine::ValueMap{{"data", engine::ValueMap{}}});
    open<GachaFriendContents>()->onTapOnce();
    mApp.advance(0.5);
    EXPECT_EQ(dialogMessage(), "通信エラーが発生しました。");
    // Adding the two counts covers all three attempts above: none of them may reach the server.
    EXPECT_EQ(callsTo("gacha/free") + callsTo("gacha/paid"), 0u);
}

TEST_F(GachaPagesTest, AFriendDrawOfThreeOpensTheSceneWithTheAddedCreaturesInTheAnswersOrder) {
    engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
    playerWith("friend_point = 600");
    auto* page = open<GachaFriendContents>();
    // 600 points at 200 each make 3 draws.
    ASSERT_EQ(page->getDrawCount(), 3);
    // A single draw that does not go out leaves the many-draw button drawing what it says.
    onServer("UPDATE users SET max_zelvak_box = 7 WHERE id = 2");
    loadStatus();
    page->onTapOnce();
    mApp.advance(0.3);
    pressOK();
    // With room for 60 the seven owned creatures and the three new ones fit, so the next draw can
    // go out.
    onServer("UPDATE users SET max_zelvak_box = 60 WHERE id = 2");
    loadStatus();
    page->onTapMany();
    EXPECT_TRUE(mManager->blocked);
    // Waits for both sides: the server has received the call, and the client no longer has it
    // pending, so its answer is in before the owned list is read.
    ASSERT_TRUE(mApp.runUntil(
        [&] { return callsTo("gacha/free") == 1 && !Fenwaro::API::GachaFree::getInstance()->isPending(); }));
    const auto& owned = mirror().getUserZelvakInfoList();
    // Seven creatures before the draw and three from it make ten. The check also keeps the size()
    // - 3 index below within the list.
    ASSERT_GE(owned.size(), 10u);
    // The count sent must be 3 although onTapOnce() ran before; a single draw left over from that
    // tap would show here as 1.
    EXPECT_EQ(receivedData("gacha/free").at("count"), "3");
    EXPECT_TRUE(Fenwaro::Scenes::Gacha::GachaScene::isFriendGacha());
    mApp.advance(1.0);
    auto* scene = openingtest::screenOf<Fenwaro::Scenes::Gacha::GachaScene>(mApp);
    ASSERT_NE(scene, nullptr) << "the menu gives way to the gacha scene";
    // New creatures are added at the end of the owned list, so its last three, read front to back,
    // are the answer in its order.
    const std::vector<int> added{owned[owned.size() - 3]->getUserZelvakId(),
                                 owned[owned.size() - 2]->getUserZelvakId(),
                                 owned[owned.size() - 1]->getUserZelvakId()};
    EXPECT_EQ(scene->getResults(), added) << "the answer's creatures, in its order";
}

TEST_F(GachaPagesTest, Screenshots) {
    // 1999 points bring up the single button on the left and the nine-draw button, and 12 stones
    // pay for two draws, so both pages are pictured with their draw buttons.
    playerWith("friend_point = 1999, stones = 12");
    open<GachaTopContents>()->onFinishEnterAnimation();
    mApp.advance(0.5);
    screenshot("gacha_top");
    mManager->requestChangeContents(GachaFriendContents::create(), ContentsChangeDirection::Forward, false);
    mApp.advance(0.5);
    screenshot("gacha_friend");
    mManager->requestChangeContents(GachaZelvakStoneContents::create(), ContentsChangeDirection::Forward,
                                    false);
    mApp.advance(0.5);
    screenshot("gacha_stone");
}

}  // namespace
