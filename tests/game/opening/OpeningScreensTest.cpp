// The opening's screens one after another on one sheet for a person to look over: the terms, the title,
// the three steps of user creation and the four layers of the device change, each captioned.
#include <cstdlib>
#include <iostream>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/WebView.h"
#include "game/scenes/opening/DataMigrationScene.h"
#include "game/scenes/opening/TitleScene.h"
#include "game/scenes/opening/UserCreateScene.h"
#include "game/scenes/opening/UserPolicyScene.h"
#include "tests/game/opening/OpeningServerTest.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/game/opening/ScreenSheet.h"

namespace {

using devserver::MsgMap;
using namespace Fenwaro::Scenes::Opening;

// The sheet lives in the fixture while the screens come and go, so shots from scenes that have
// since been replaced stay on it until the test saves it.
class OpeningScreensTest : public openingtest::OpeningServerTest {
protected:
    template <class T>
    T* open(engine::Scene* scene) {
        // The half second after the start lets the change from the previous screen finish. The
        // result is null when the scene has no child of type T, so callers check it before use.
        openingtest::startScene(mApp, scene);
        mApp.advance(0.5);
        return openingtest::screenOf<T>(mApp);
    }
    void tap(engine::Node* node) {
        mApp.tap(engine::testing::TestApp::centerOf(node));
        mApp.advance(0.5);
    }

    // The running screen with `caption` on a band at its foot, added to the sheet.
    void shoot(const std::string& caption) {
        engine::Scene* scene = mApp.scene();
        ASSERT_NE(scene, nullptr) << caption;
        auto* band = engine::LayerColor::create({0, 0, 0, 170});
        band->setContentSize({720, 64});
        // The number is the count before this shot plus one, so the first caption starts with "1."
        // on an empty sheet.
        auto* text = engine::Label::createWithTTF(std::to_string(mSheet.size() + 1) + ". " + caption,
                                                  "fonts/mplus-1c-heavy.ttf", 30);
        text->setPosition(360, 32);
        band->addChild(text);
        // The high z-order puts the band over the screen's own nodes, and the step after it runs a
        // frame with the band in place before the capture.
        scene->addChild(band, 1000);
        mApp.step();
        // One file name serves for each shot. That works because add() decodes the picture at
        // once, before the next shot overwrites it.
        const std::string file = screenshotPath("opening_sheet_part.png");
        // A failed assertion leaves only this helper, not the test; the count check at the end
        // then comes out short of ten.
        ASSERT_TRUE(mApp.screenshot(file)) << caption;
        ASSERT_TRUE(mSheet.add(file)) << caption;
        // The same scene is often shot again, so the band goes before the next caption is laid
        // over it.
        band->removeFromParent();
    }

    // Four columns at half size: ten shots make three rows, the last one holding two.
    openingtest::ScreenSheet mSheet{4, 2};
};

TEST_F(OpeningScreensTest, TheOpeningScreensOnOneSheet) {
    auto* terms = open<UserPolicyScene>(UserPolicyScene::createScene());
    ASSERT_NE(terms, nullptr);
    shoot("利用規約");
    tap(terms->nodes().policyButton);
    // The web view is made only some time after the tap, so the wait checks for null before it
    // asks about loading.
    ASSERT_TRUE(mApp.runUntil([&] { return terms->getWebView() && !terms->getWebView()->isLoading(); }));
    shoot("利用規約の本文");

    auto* title = open<TitleScene>(TitleScene::createScene());
    ASSERT_NE(title, nullptr);
    shoot("タイトル（ユーザーなし）");

    auto* create = open<UserCreateScene>(UserCreateScene::createScene());
    ASSERT_NE(create, nullptr);
    create->nameBox()->type("たびびと");
    shoot("ユーザー作成: 名前");
    tap(create->decisionButton());
    shoot("ユーザー作成: 最初の仲間");
    tap(create->starterButton(3));
    shoot("ユーザー作成: 確認");

    auto* migration = open<DataMigrationScene>(DataMigrationScene::createScene());
    ASSERT_NE(migration, nullptr);
    shoot("機種変更: はじめ");
    tap(migration->nodes().guideButton);
    ASSERT_TRUE(mApp.runUntil([&] { return !migration->guideWebView()->isLoading(); }));
    shoot("機種変更: ガイド");
    mApp.back();
    mApp.advance(0.5);
    tap(migration->nodes().inputButton);
    migration->userIdBox()->type("12,345");
    migration->codeBox()->type("0123456789");
    shoot("機種変更: 入力");
    // The answer has to be queued before the confirm button is tapped. Its id 12345 matches the
    // "12,345" typed with a comma.
    answerOnce("data_migration/confirm", 200,
               answerBody(MsgMap(mZone)
                              .set("user", MsgMap(mZone)
                                               .setInt("id", 12345)
                                               .setText("name", "たびびと")
                                               .setInt("level", 7)
                                               .setInt("zelvak_stones", 30)
                                               .object())
                              .object()));
    // The tap goes out without the helper's fixed half second, because the next layer depends on
    // the server's answer; the wait below follows the layer itself.
    mApp.tap(engine::testing::TestApp::centerOf(migration->nodes().confirmButton));
    ASSERT_TRUE(mApp.runUntil([&] { return migration->currentLayer() == DataMigrationScene::Confirmation; }));
    shoot("機種変更: 確認");

    // Two shots of the terms, one title, three of user creation and four of the device change.
    EXPECT_EQ(mSheet.size(), 10u);
    const std::string sheet = screenshotPath("opening_sheet.png");
    ASSERT_TRUE(mSheet.save(sheet));
    std::cout << "the opening's screens on one sheet: " << sheet << "\n";
}

}  // namespace
