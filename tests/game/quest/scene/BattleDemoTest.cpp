// The battle demo against the local server on loopback: a new player signs in, the stage opens, and
// leaving the battle sends the result, prints it, clears the interruption files and ends the program.
#include <gtest/gtest.h>

#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/quest/world/World.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/game/quest/scene/DemoTestSupport.h"

namespace {

namespace Path = Fenwaro::InterruptionDataPath;
using Fenwaro::Scenes::Quest::QuestScene;

TEST(BattleDemoTest, GivingUpPrintsTheLostResultClearsTheFilesAndEnds) {
    // Built before the demo, because its constructor sets the folders, the server address and the
    // host's answers for the new player.
    demotest::LocalGame game("6d1c0a7e-3b2f-4c55-9e41-000000000077", "fw-battle-demo");
    ASSERT_TRUE(game.started);
    engine::testing::TestApp& app = game.app;

    engine::Scene* demo = demos::create("battle");
    ASSERT_NE(demo, nullptr);
    engine::Director::getInstance()->runWithScene(demo);
    ASSERT_TRUE(app.runUntil([&] { return openingtest::screenOf<QuestScene>(app) != nullptr; }));
    // The RefPtr holds its own reference, so the battle stays valid here even if the director
    // moves on to another scene.
    engine::RefPtr<QuestScene> battle = openingtest::screenOf<QuestScene>(app);
    ASSERT_TRUE(app.runUntil([&] { return battle->getWorld()->isAllowUserAction(); }));
    const auto& files = *Keltra::FileUtils::getInstance();
    // Both files must exist while the battle runs; otherwise their absence at the end would not
    // show that leaving removed them.
    EXPECT_TRUE(files.isExistFileInWD(Path::QuestDataPath));
    EXPECT_TRUE(files.isExistFileInWD(Path::ProgressDataPath));

    ::testing::internal::CaptureStdout();
    battle->getWorld()->retreat();
    const bool ended = app.runUntil([] { return engine::Director::getInstance()->isEnded(); });
    // The captured text is taken before the assertion on the wait, so a timeout does not return
    // from the test with stdout still redirected. The text is also streamed into the failure
    // message below.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_NE(printed.find("battle result: lost, entrance 1"), std::string::npos) << printed;
    EXPECT_FALSE(files.isExistFileInWD(Path::QuestDataPath));
    EXPECT_FALSE(files.isExistFileInWD(Path::ProgressDataPath));
    EXPECT_FALSE(files.isExistFileInWD(Path::QuestHelperListDataPath));
}

}  // namespace
