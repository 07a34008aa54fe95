/*
 * Runs the application's start-up, background and foreground handling, and exit against a test
 * host whose frames are stepped by hand and whose audio calls are recorded. Tests of start-up
 * itself launch the game directly, while the others go through start(), which lets the splash
 * finish and empties the call record. Time is counted in frames of 1/60 s, so the half-second
 * delay before effects resume is checked as 29 frames without the call and a 30th with it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/opening/UserPolicyScene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/ExitApp.h"

using engine::testing::TestApp;

namespace {

// The test's own writable directory holds the settings, so start-up reads none of this machine's.
struct GameApplicationTest : ::testing::Test {
    // Must stay the first member: members are built in this order and destroyed in reverse, so the
    // host exists before the director is fetched and outlives the game.
    TestApp app{engine::Size(1080, 2400)};
    engine::Director* director = engine::Director::getInstance();
    GameApplication game;

    // Start-up, with the splash's own hand-over to the terms already over.
    void start() {
        // A failed ASSERT returns from start() alone; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(game.applicationDidFinishLaunching());
        app.advance(0.5);
        app.audio().clearCalls();
    }
    std::size_t count(const std::string& call) const { return app.audio().callsNamed(call).size(); }
};

TEST_F(GameApplicationTest, StartUpConfiguresTheViewAndShowsTheSplash) {
    // Takes the host's view away, so the launch has to make one itself.
    director->setView(nullptr);
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    ASSERT_NE(director->getView(), nullptr);
    EXPECT_EQ(director->getView()->getFrameName(), "Fenwaro");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
    EXPECT_EQ(director->getView()->getResolutionPolicy(), engine::ResolutionPolicy::FixedHeight);
    // The first scene is looked for after one frame has run, not straight after the launch.
    app.step();
    ASSERT_NE(app.scene(), nullptr);
    EXPECT_EQ(app.quadsNamed("texture/item_keltra_logo.png").size(), 1u);
}

TEST_F(GameApplicationTest, StartUpCreatesTheSoundManagerAndPreloadsTheTitleSounds) {
    // Stored before the launch, and set to the opposite of what the test would see if start-up
    // ignored the store.
    engine::SettingsStore::getInstance().setBool(Keltra::SoundManager::kBGMEnabledKey, false);
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    // Compares the complete record, so an extra call, such as one that starts music, or another
    // order fails as well.
    EXPECT_EQ(app.audio().calls(),
              (std::vector<std::string>{
                  "preloadEffect sound/se/se45_titlestart.ogg", "preloadEffect sound/se/se38_tap.ogg",
                  "preloadEffect sound/se/se39_return.ogg", "preloadEffect sound/se/se40_recovery.ogg",
                  "preloadEffect sound/se/se41_scroll.ogg"}));
    auto* sound = Keltra::SoundManager::getInstance();
    EXPECT_FALSE(sound->isBGMEnabled()) << "the stored switches are read at start-up";
    EXPECT_TRUE(director->getScheduler()->hasUpdate(sound));
}

TEST_F(GameApplicationTest, AnExistingViewIsKeptAndFixedHeightFollowsItsAspect) {
    engine::View* host = director->getView();
    // What the host may have set before: start-up still configures the director.
    director->setDisplayStats(true);
    // These values differ from the ones expected after the launch; otherwise the checks below
    // would pass even if start-up left them alone.
    director->setAnimationInterval(1.0 / 30);
    director->setContentScaleFactor(2.0f);
    start();
    EXPECT_EQ(director->getView(), host);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
    EXPECT_EQ(host->getResolutionPolicy(), engine::ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 1280);
    // The height is fixed at 1280 and the width follows the window: 1080 * 1280 / 2400 = 576.
    EXPECT_FLOAT_EQ(director->getWinSize().width, 1080.0f * 1280 / 2400);
}

TEST_F(GameApplicationTest, EffectsResumeHalfASecondAfterMusic) {
    start();
    game.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(app.audio().calls(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects"}));
    // These frames must not count towards the delay; the 30 counted below start at the return to
    // the foreground.
    app.step(10);  // no frames while in the background

    app.audio().clearCalls();
    game.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(app.audio().calls(), (std::vector<std::string>{"resumeBackgroundMusic"}));
    // 29 frames are just short of half a second, and the next one reaches it.
    app.step(29);
    EXPECT_EQ(count("resumeAllEffects"), 0u);
    app.step();
    EXPECT_EQ(count("resumeAllEffects"), 1u);
}

TEST_F(GameApplicationTest, SceneReplacedBeforeTheResumeDropsIt) {
    start();
    game.applicationDidEnterBackground();
    game.applicationWillEnterForeground();
    app.step(10);
    director->replaceScene(engine::Scene::create());
    // A full second, well past the moment when the dropped resume would have come.
    app.step(60);
    EXPECT_EQ(count("resumeAllEffects"), 0u) << "effects stay paused until the next return";
    // A second round trip with the new scene in place shows that the loss was limited to the one
    // return.
    game.applicationDidEnterBackground();
    game.applicationWillEnterForeground();
    app.step(30);
    EXPECT_EQ(count("resumeAllEffects"), 1u);
}

TEST_F(GameApplicationTest, ReturnDuringATransitionResumesWithTheTransitionScene) {
    start();
    director->replaceScene(engine::TransitionCrossFade::create(1.0f, engine::Scene::create()));
    // The transition lasts 60 frames. These 5 and the 30 below end at frame 35, so it is still
    // running when the effects resume.
    app.step(5);
    ASSERT_TRUE(director->isInTransition());
    game.applicationDidEnterBackground();
    game.applicationWillEnterForeground();
    EXPECT_EQ(app.audio().calls(),
              (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects", "resumeBackgroundMusic"}));
    app.step(29);
    EXPECT_EQ(count("resumeAllEffects"), 0u);
    app.step();
    EXPECT_EQ(count("resumeAllEffects"), 1u) << "the transition still runs: its resume comes on time";

    // A transition that ends first takes the resume with it, as any replaced scene does.
    director->replaceScene(engine::TransitionCrossFade::create(0.2f, engine::Scene::create()));
    app.step(2);
    game.applicationDidEnterBackground();
    game.applicationWillEnterForeground();
    // The second transition is over after about 12 frames, before the 30 the resume needs. The
    // record was not cleared in between, so a count that is still 1 means that no further call
    // came.
    app.step(60);
    EXPECT_EQ(count("resumeAllEffects"), 1u);
}

TEST_F(GameApplicationTest, AFreshDeviceGoesFromTheSplashToTheTerms) {
    start();
    ASSERT_NE(app.scene(), nullptr);
    // An ASSERT, because the next check reads the first child.
    ASSERT_EQ(app.scene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Fenwaro::Scenes::Opening::UserPolicyScene*>(app.scene()->getChildren()[0]),
              nullptr);
}

TEST_F(GameApplicationTest, ExitAppEndsTheMainLoop) {
    start();
    // Rules out that start-up had already ended the loop, which would make the last check
    // worthless.
    EXPECT_FALSE(director->isEnded());
    Keltra::exitApp();
    EXPECT_TRUE(director->isEnded());
}

}  // namespace
