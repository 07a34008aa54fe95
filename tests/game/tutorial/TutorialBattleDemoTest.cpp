// The tutorial battle demo against the local server on loopback: each of its three buttons signs a new
// player in and opens that scripted battle under its opening lesson; leaving the battle ends the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/Quest3Scene.h"
#include "keltra/ui/MessageDialog.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/game/quest/scene/DemoTestSupport.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;

// Plays one battle of the demo from button to exit. playDemoBattle starts a local game, runs the
// demo scene, taps a button, waits for the battle screen and its first message, then leaves
// through onTapBack until the director has ended. messageOn serves as the polling condition, so it
// answers null for a missing scene or one without a dialog instead of failing, and it looks only
// at the scene's direct children.
Keltra::MessageDialog* messageOn(engine::Scene* scene) {
    for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>{})
        if (auto* dialog = dynamic_cast<Keltra::MessageDialog*>(child)) return dialog;
    return nullptr;
}

template <class S>
void playDemoBattle(int button, int progress, const std::string& firstLesson) {
    demotest::LocalGame game("6d1c0a7e-3b2f-4c55-9e41-000000000078", "fw-tutorial-demo");
    ASSERT_TRUE(game.started);
    engine::testing::TestApp& app = game.app;

    engine::Scene* demo = demos::create("tutorial-battle");
    ASSERT_NE(demo, nullptr);
    engine::Director::getInstance()->runWithScene(demo);
    app.advance(0.2);
    // The buttons stand 180 points apart from x = 180, so button 1 is tapped at 180 and button 3
    // at 180 + 180 * 2 = 540.
    app.tap({180.0f + 180.0f * static_cast<float>(button - 1), 640});
    ASSERT_TRUE(app.runUntil([&] { return openingtest::screenOf<S>(app) != nullptr; }));
    // The reference keeps the battle alive through the waits below, until onTapBack is called on
    // it.
    engine::RefPtr<S> battle = openingtest::screenOf<S>(app);
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag(), progress);
    ASSERT_TRUE(app.runUntil([&] { return messageOn(engine::Director::getInstance()->getRunningScene()); }));
    EXPECT_EQ(messageOn(engine::Director::getInstance()->getRunningScene())->getMessageLabel()->getString(),
              firstLesson);

    ::testing::internal::CaptureStdout();
    // Capturing starts only once the lesson is up, so the text checked below was printed while
    // leaving.
    battle->onTapBack();
    // The outcome is stored and not asserted here, so the capture is closed even when the program
    // doesn't end in time.
    const bool ended = app.runUntil([] { return engine::Director::getInstance()->isEnded(); });
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ended);
    EXPECT_NE(printed.find("tutorial battle: finished"), std::string::npos) << printed;
    EXPECT_TRUE(game.server->api().receivedCalls("quest/result").empty())
        << "the tutorial menu would send it";
}

TEST(TutorialBattleDemoTest, TheFirstButtonOpensTheFirstBattleAndLeavingEndsTheProgram) {
    playDemoBattle<Tutorial::Quest1Scene>(
        1, 1, "ゼルバクティルメルは数珠をつないで悪いゼルバク？を倒していくゲームだよ！");
}

TEST(TutorialBattleDemoTest, TheThirdButtonOpensTheThirdBattleUnderItsElementLesson) {
    playDemoBattle<Tutorial::Quest3Scene>(3, 7,
                                          "ゼルバクは火・水・地・闇・光の中のどれかの属性を持っているよ！");
}

}  // namespace
