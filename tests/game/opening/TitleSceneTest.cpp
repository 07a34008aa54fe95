/*
 * Drives the title screen in a headless app: what it shows for the stored user, where its two
 * buttons lead, how the back key ends the app, and the timing of the start button's pulse. A test
 * first puts its state into the preferences, then opens the title, since the screen is judged by
 * what was stored before it opened. Taps and back presses go through the app, and landedOn() reads
 * the target from the placeholder scene that takes the title's place.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"
#include "game/scenes/opening/TitleScene.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/support/LogCapture.h"

using Fenwaro::Scenes::Opening::HandOver;
using Fenwaro::Scenes::Opening::HandOverPlaceholderScene;
using Fenwaro::Scenes::Opening::HandOverTarget;
using Fenwaro::Scenes::Opening::TitleScene;

namespace {

struct TitleSceneTest : openingtest::Fixture {
    TitleScene* openTitle() {
        start(TitleScene::createScene());
        return screen<TitleScene>();
    }
    // Where the screen that replaced the title leads, once its cross-fade is over.
    std::optional<HandOverTarget> landedOn() {
        app.advance(0.3);
        auto* placeholder = screen<HandOverPlaceholderScene>();
        // An empty result equals no target, so a test that lands elsewhere fails its comparison
        // instead of reading through null.
        if (!placeholder) return std::nullopt;
        return placeholder->getTarget();
    }
    bool ended() const { return engine::Director::getInstance()->isEnded(); }
};

TEST_F(TitleSceneTest, InfoLayerShowsTheIdOrTheDeviceChangeButton) {
    struct Case {
        int storedId;  // -1: none stored
        bool idShown;
        std::string idText;
        bool migrationShown;
    };
    // The case without an id has to come first: the later rounds store one and nothing removes it
    // between rounds. An id of 0 counts as stored, and the label groups digits by threes, so
    // 12345678 reads 12,345,678.
    for (const Case& c : {Case{-1, false, "", true}, Case{12345678, true, "ID: 12,345,678", false},
                          Case{7, true, "ID: 7", false}, Case{0, true, "ID: 0", false}}) {
        SCOPED_TRACE(c.storedId);
        if (c.storedId != -1) {
            ASSERT_TRUE(prefs()->saveUserID(c.storedId));
        }
        TitleScene* title = openTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->nodes().idLabel->isVisible(), c.idShown);
        if (c.idShown) {
            EXPECT_EQ(title->nodes().idLabel->getString(), c.idText);
        }
        EXPECT_EQ(title->nodes().dataMigrationButton->isVisible(), c.migrationShown);
        // The number comes from the version handler that the fixture registers with the host
        // bridge.
        EXPECT_EQ(title->nodes().versionLabel->getString(), "Version: 1.4.2");
    }
}

TEST_F(TitleSceneTest, StartLeadsWhereTheStoredUserAndTutorialSay) {
    fwtest::LogCapture log;
    struct Case {
        std::string uuid;
        int progress;  // -1: none stored
        HandOverTarget target;
    };
    // The first two cases differ in progress alone and both lead to user creation, so progress
    // matters only once there is a UUID. From there 9 goes to the plain data sync, while 8 and no
    // progress go to the tutorial's.
    for (const Case& c :
         {Case{"", -1, HandOverTarget::UserCreate}, Case{"", 9, HandOverTarget::UserCreate},
          Case{"uuid-a", 9, HandOverTarget::DataSync}, Case{"uuid-a", 8, HandOverTarget::TutorialDataSync},
          Case{"uuid-a", -1, HandOverTarget::TutorialDataSync}}) {
        SCOPED_TRACE(c.uuid + " " + std::to_string(c.progress));
        ASSERT_TRUE(prefs()->saveUserUUID(c.uuid));
        // Rounds share one store, so "none stored" is written as 0; skipping the write would leave
        // the 9 or 8 of an earlier round in place.
        ASSERT_TRUE(prefs()->saveTutorialProgressFlag(c.progress == -1 ? 0 : c.progress));
        TitleScene* title = openTitle();
        // The calls of earlier rounds would add up otherwise, and the second round would count two
        // start sounds.
        app.audio().clearCalls();
        tap(title->nodes().startButton);
        EXPECT_EQ(effects("se45_titlestart"), 1u);
        // The tap also stops the pulse: its tagged action is gone before the scene has changed.
        EXPECT_EQ(title->nodes().pulse->getActionByTag(TitleScene::kPulseActionTag), nullptr);
        EXPECT_EQ(landedOn(), c.target);
    }
    EXPECT_TRUE(log.never("uuid-a")) << "the UUID is never logged";
}

TEST_F(TitleSceneTest, DeviceChangeLeadsToTheMigration) {
    TitleScene* title = openTitle();
    tap(title->nodes().dataMigrationButton);
    EXPECT_EQ(effects("se45_titlestart"), 1u);
    EXPECT_EQ(landedOn(), HandOverTarget::DataMigration);
}

TEST_F(TitleSceneTest, TwoFastStartTapsReplaceTheTitleOnce) {
    int made = 0;
    // The factory counts how often a scene is built for this target, then returns the usual
    // placeholder so that landedOn() can still read where the title led.
    HandOver::setFactory(HandOverTarget::UserCreate, [&made] {
        ++made;
        return HandOverPlaceholderScene::createScene(HandOverTarget::UserCreate);
    });
    TitleScene* title = openTitle();
    // Both taps land in one frame, before the first replacement starts.
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at = engine::testing::TestApp::centerOf(title->nodes().startButton);
    using Phase = engine::EventDispatcher::TouchPhase;
    // Two touch ids make these two separate taps. Queuing both before the single step gives the
    // second one its chance while the title is still there.
    for (int id : {0, 1}) {
        events->queueTouch(Phase::Began, id, at);
        events->queueTouch(Phase::Ended, id, at);
    }
    app.step();
    EXPECT_EQ(made, 1) << "the guard refuses the second";
    EXPECT_EQ(landedOn(), HandOverTarget::UserCreate);
}

TEST_F(TitleSceneTest, TwoBackKeysEndTheApp) {
    openTitle();
    // The first press only opens the question, and the app must still run after it. The second,
    // with the question open, ends the app without a tap on yes.
    app.back();
    ASSERT_EQ(dialogs<Keltra::YesNoDialog>(), 1);
    auto* question = dialog<Keltra::YesNoDialog>();
    EXPECT_EQ(question->getTitleLabel()->getString(), "");
    EXPECT_EQ(question->getMessageLabel()->getString(), "アプリを終了しますか？\n\n");
    EXPECT_EQ(question->getYesButton()->getTitleLabel()->getString(), "終了する");
    EXPECT_EQ(question->getNoButton()->getTitleLabel()->getString(), "キャンセル");
    EXPECT_FALSE(ended());
    app.back();
    EXPECT_TRUE(ended());
}

TEST_F(TitleSceneTest, TheExitQuestionEndsTheAppOnYesAndAsksAgainAfterCancel) {
    openTitle();
    app.back();
    app.advance(0.5);
    tap(dialog<Keltra::YesNoDialog>()->getNoButton());
    // The full second lets the cancelled dialog leave the scene, so the count is 0 and the next
    // press cannot be taken for a second one in a row.
    app.advance(1);
    EXPECT_EQ(dialogs<Keltra::YesNoDialog>(), 0);
    app.back();
    EXPECT_FALSE(ended()) << "cancel cleared the flag: the press asks again";
    app.advance(0.5);
    ASSERT_EQ(dialogs<Keltra::YesNoDialog>(), 1);
    tap(dialog<Keltra::YesNoDialog>()->getYesButton());
    app.advance(1);
    EXPECT_TRUE(ended());
}

TEST_F(TitleSceneTest, StartButtonPulsesEveryTwoAndAQuarterSeconds) {
    TitleScene* title = openTitle();
    engine::Sprite* pulse = title->nodes().pulse;
    ASSERT_NE(pulse->getActionByTag(TitleScene::kPulseActionTag), nullptr);
    // The times add up from the opening. At 1.9 s the button is still at rest, and at 2.125 s it
    // is in the middle of its pulse, about a quarter larger and partly faded. At 4.225 s it is
    // 1.975 s into the second round of 2.25 s, back at full size and opacity and not yet pulsing
    // again.
    app.advance(1.9);
    EXPECT_FLOAT_EQ(pulse->getScale(), 1.0f);
    app.advance(0.225);  // halfway through the pulse
    // The tolerance allows for time moving in frames, which need not hit the exact middle.
    EXPECT_NEAR(pulse->getScale(), 1.25f, 0.05f);
    EXPECT_LT(pulse->getOpacity(), 200);
    app.advance(2.1);  // reset at the start of the next round
    EXPECT_FLOAT_EQ(pulse->getScale(), 1.0f);
    EXPECT_EQ(pulse->getOpacity(), 255);
}

TEST_F(TitleSceneTest, Screenshot) {
    // Stored before the title opens, so the picture shows the id label and not the device change
    // button.
    ASSERT_TRUE(prefs()->saveUserID(12345678));
    openTitle();
    app.step();
    const char* env = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = env ? env : ::testing::TempDir();
    ASSERT_TRUE(app.screenshot(folder + "/opening_title.png"));
    std::cout << "screenshots in " << folder << "\n";
}

}  // namespace
