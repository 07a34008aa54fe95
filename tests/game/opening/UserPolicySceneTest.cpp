/*
 * Exercises the way from the splash through the terms to the title: opening and closing the terms
 * page, refusing, agreeing, being offline and pressing back at awkward moments. The terms come
 * from a local server whose address goes into the "web_url" setting before a scene is opened. Many
 * checks watch the tap block, which is on while the terms layer fades in or out and off at rest,
 * so they can tell whether a change has begun or ended. The order of presses matters, because the
 * back key acts on the layer only after the terms have been opened once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "devserver/DevServer.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/ui/WebView.h"
#include "game/scenes/opening/SplashScene.h"
#include "game/scenes/opening/TitleScene.h"
#include "game/scenes/opening/UserPolicyScene.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/support/TempDir.h"

using Fenwaro::Scenes::Opening::SplashScene;
using Fenwaro::Scenes::Opening::TitleScene;
using Fenwaro::Scenes::Opening::UserPolicyScene;

namespace {

// The terms screen after the splash, with the maker's pages on the local server.
struct UserPolicySceneTest : openingtest::Fixture {
    // Declared before the server, which takes the folder's path when it is built and is destroyed
    // before the folder.
    fwtest::TempDir dir{"fw-opening"};
    // Port 0 leaves the choice of a free port to the system, so tests read the address from
    // baseUrl() once the server has started.
    devserver::DevServer server{{"127.0.0.1", 0, dir.path(), false}};

    void SetUp() override {
        openingtest::Fixture::SetUp();
        ASSERT_TRUE(server.start());
        engine::SettingsStore::getInstance().setString("web_url", server.baseUrl() + "/");
    }
    void TearDown() override {
        // The client goes while the server still runs, so it is not left talking to a stopped one.
        engine::HttpClient::destroyInstance();
        server.stop();
    }

    UserPolicyScene* openTerms() {
        start(UserPolicyScene::createScene());
        return screen<UserPolicyScene>();
    }
    static bool layerShown(UserPolicyScene* s) { return s->nodes().termsLayer->isVisible(); }
};

TEST_F(UserPolicySceneTest, SplashLeadsToTheTermsUntilTheyAreAgreed) {
    // The rounds share one app: the second splash replaces the terms that the first one led to.
    for (bool agreed : {false, true}) {
        SCOPED_TRACE(agreed ? "agreed" : "not agreed");
        ASSERT_TRUE(prefs()->saveAgreeUserPolicy(agreed));
        start(SplashScene::createWithSplash());
        EXPECT_EQ(app.quadsNamed("texture/item_keltra_logo.png").size(), 1u);
        // Five frames are still within the logo's 0.1 s and two more take it past the end.
        app.step(5);
        EXPECT_NE(screen<SplashScene>(), nullptr) << "the logo stays for 0.1 s";
        app.step(2);
        // The lookup sees the incoming scene during a transition, so the next screen is found
        // while the cross-fade is still running.
        EXPECT_EQ(screen<UserPolicyScene>() != nullptr, !agreed);
        EXPECT_EQ(screen<TitleScene>() != nullptr, agreed);
        EXPECT_TRUE(engine::Director::getInstance()->isInTransition()) << "a cross-fade";
        app.advance(0.25);
        EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
        EXPECT_TRUE(Keltra::TransitionSupport::getInstance()) << "the new screen opened the guard again";
    }
}

TEST_F(UserPolicySceneTest, TermsOpenInAWebViewAtAboutHalfASecondAndCloseOnBack) {
    UserPolicyScene* terms = openTerms();
    ASSERT_NE(terms, nullptr);
    EXPECT_FALSE(layerShown(terms));
    EXPECT_EQ(app.audio().callsNamed("playBackgroundMusic"),
              std::vector<std::string>{"playBackgroundMusic sound/bgm/BGMa_Opening_mix.ogg loop=1"});

    tap(terms->nodes().policyButton);
    EXPECT_EQ(effects("se38_tap"), 1u);
    EXPECT_TRUE(layerShown(terms));
    // During the fade-in the block is on and the yes button is off. Both switch back when the web
    // view appears.
    EXPECT_TRUE(terms->nodes().tapBlock->isEnabled());
    EXPECT_FALSE(terms->nodes().yesButton->isEnabled());
    // Checks at 0.40 s and 0.47 s bracket the moment when the web view is made.
    app.advance(0.40);
    EXPECT_EQ(terms->getWebView(), nullptr) << "not before the fade's callback";
    app.advance(0.07);
    // The reference keeps the first view alive after the screen has removed it. Its address
    // therefore cannot be used again, and the later comparison proves that the second opening made
    // a new view.
    engine::RefPtr<engine::WebView> web(terms->getWebView());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->getURL(), server.baseUrl() + "/kiyaku/kiyaku.html");
    EXPECT_EQ(web->getContentSize(), engine::Size(630, 935));
    EXPECT_EQ(web->getPosition(), engine::Vec2(360, 590));
    EXPECT_FALSE(terms->nodes().tapBlock->isEnabled());
    EXPECT_TRUE(terms->nodes().yesButton->isEnabled());

    ASSERT_TRUE(app.runUntil([&] { return !web->isLoading(); }));
    // The heading may be on any line of the page, so one match is enough.
    bool sawHeading = false;
    for (const std::string& line : web->getLaidOutText())
        sawHeading = sawHeading || line.find("利用規約") != std::string::npos;
    EXPECT_TRUE(sawHeading) << "the local server's terms page is laid out";

    tap(terms->nodes().closeButton);
    // The view goes at once and the layer only after its fade; the block stays on between the two.
    EXPECT_EQ(terms->getWebView(), nullptr) << "removed at once on 戻る";
    EXPECT_TRUE(terms->nodes().tapBlock->isEnabled());
    app.advance(0.5);
    EXPECT_FALSE(layerShown(terms));
    EXPECT_FALSE(terms->nodes().tapBlock->isEnabled());

    // Opened again: a new web view, and from now on the back key closes the layer.
    tap(terms->nodes().policyButton);
    app.advance(0.5);
    ASSERT_NE(terms->getWebView(), nullptr);
    EXPECT_NE(terms->getWebView(), web.get());
    app.back();
    EXPECT_EQ(terms->getWebView(), nullptr);
    app.advance(0.5);
    EXPECT_FALSE(layerShown(terms));
    EXPECT_NE(screen<UserPolicyScene>(), nullptr) << "the back key never leaves the terms";
}

TEST_F(UserPolicySceneTest, BackKeyDoesNothingBeforeTheTermsWereOpenedOrWhileTheyOpen) {
    UserPolicyScene* terms = openTerms();
    app.back();
    app.advance(0.5);
    // The sound count shows that the press was ignored and not handled as a close.
    EXPECT_EQ(effects("se38_tap"), 0u);

    // Opening and closing once makes the back key act on the layer. Without this round the later
    // press would be ignored for the other reason, that the terms had not been opened yet.
    tap(terms->nodes().policyButton);
    app.advance(0.5);
    tap(terms->nodes().closeButton);
    app.advance(0.5);
    // Opening again: a back press during the fade-in must not leave the web view on a closed layer.
    tap(terms->nodes().policyButton);
    // At 0.1 s the fade-in is under way and the web view, due at nearly half a second, does not
    // exist yet.
    app.advance(0.1);
    app.back();
    app.advance(0.5);
    EXPECT_TRUE(layerShown(terms));
    EXPECT_NE(terms->getWebView(), nullptr);
}

TEST_F(UserPolicySceneTest, OfflineTheTermsStayClosedAndTheNetworkDialogShows) {
    // The host bridge's handler returns this field's value at the time of the call, so setting it
    // here is enough to be offline.
    network = 0;
    UserPolicyScene* terms = openTerms();
    tap(terms->nodes().policyButton);
    // A second is well past the time at which the web view would have appeared.
    app.advance(1);
    ASSERT_EQ(dialogs<Keltra::MessageDialog>(), 1);
    EXPECT_EQ(dialog<Keltra::MessageDialog>()->getTitleLabel()->getString(), "通信エラー");
    EXPECT_FALSE(layerShown(terms));
    EXPECT_EQ(terms->getWebView(), nullptr);
    EXPECT_FALSE(terms->nodes().tapBlock->isEnabled());
}

TEST_F(UserPolicySceneTest, RefusingAsksToAgreeAndStays) {
    UserPolicyScene* terms = openTerms();
    tap(terms->nodes().noButton);
    app.advance(0.5);
    ASSERT_EQ(dialogs<Keltra::MessageDialog>(), 1);
    auto* asked = dialog<Keltra::MessageDialog>();
    EXPECT_EQ(asked->getTitleLabel()->getString(), "お願い");
    EXPECT_EQ(asked->getMessageLabel()->getString(),
              "ゼルバクティルメルをプレイするには利用規約に同意していただく必要があります。");
    tap(asked->getButton());
    app.advance(1);
    EXPECT_EQ(dialogs<Keltra::MessageDialog>(), 0);
    // The same pointer as before: refusing did not rebuild the screen.
    EXPECT_EQ(screen<UserPolicyScene>(), terms);
    EXPECT_FALSE(prefs()->isAgreeUserPolicy());
}

TEST_F(UserPolicySceneTest, OneBackPressWithTheRequestOpenClosesOnlyTheRequest) {
    UserPolicyScene* terms = openTerms();
    tap(terms->nodes().policyButton);
    app.advance(0.5);
    tap(terms->nodes().closeButton);
    app.advance(0.5);  // the back key now closes the terms layer
    tap(terms->nodes().noButton);
    app.advance(0.5);
    ASSERT_EQ(dialogs<Keltra::MessageDialog>(), 1);

    app.back();
    // Closing switches the block on at once, so a look straight after the press, before time moves
    // on, tells whether the screen handled it.
    EXPECT_FALSE(terms->nodes().tapBlock->isEnabled()) << "the screen's close did not run";
    app.advance(0.5);
    EXPECT_EQ(dialogs<Keltra::MessageDialog>(), 0) << "the dialog took the press";
    app.back();
    // The terms layer is already hidden here, yet the close still switches the block on, which
    // makes it a usable sign for this press too.
    EXPECT_TRUE(terms->nodes().tapBlock->isEnabled()) << "the next press is the screen's";
}

TEST_F(UserPolicySceneTest, AgreeingIsStoredOnDiskAndLeadsToTheTitle) {
    UserPolicyScene* terms = openTerms();
    tap(terms->nodes().yesButton);
    EXPECT_EQ(effects("se38_tap"), 1u);
    // Drop what is in memory: the agreement must be in the file.
    auto& store = engine::SettingsStore::getInstance();
    store.setFilePath(store.getFilePath());
    EXPECT_TRUE(prefs()->isAgreeUserPolicy());
    // One frame is enough for the title to be the incoming scene; after another 0.3 s the fade is
    // over and it is the running one.
    app.step();
    EXPECT_NE(screen<TitleScene>(), nullptr);
    app.advance(0.3);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), app.scene());
    EXPECT_NE(screen<TitleScene>(), nullptr);
    // One call in total, the one from the terms, so the music neither stops and restarts nor plays
    // twice.
    EXPECT_EQ(app.audio().callsNamed("playBackgroundMusic").size(), 1u)
        << "the title keeps the music the terms started";
}

TEST_F(UserPolicySceneTest, Screenshots) {
    UserPolicyScene* terms = openTerms();
    app.step();
    const char* env = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = env ? env : ::testing::TempDir();
    ASSERT_TRUE(app.screenshot(folder + "/opening_terms.png"));
    tap(terms->nodes().policyButton);
    app.advance(0.5);
    // Half a second brings the web view but not surely its page, so the shot waits for the loading
    // to end and for one more frame.
    ASSERT_TRUE(app.runUntil([&] { return !terms->getWebView()->isLoading(); }));
    app.step();
    ASSERT_TRUE(app.screenshot(folder + "/opening_terms_page.png"));
    std::cout << "screenshots in " << folder << "\n";
}

}  // namespace
