// The battle demo against the local server on loopback: a new player signs in, the stage opens, and
// leaving the battle sends the result, prints it, clears the interruption files and ends the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/demos/Demos.h"
#include "devserver/DevServer.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/quest/world/World.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace Path = Fenwaro::InterruptionDataPath;
using Fenwaro::Scenes::Quest::QuestScene;

TEST(BattleDemoTest, GivingUpPrintsTheLostResultClearsTheFilesAndEnds) {
    engine::testing::TestApp app;
    fwtest::TempDir dir{"fw-battle-demo"};
    engine::Files::getInstance().setWritablePath(dir.path());
    engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
    engine::SettingsStore::getInstance().setFilePath(dir / "settings.json");
    engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                 "/res/placeholder_sizes.txt");
    devserver::DevServer::Options options;
    options.dataDir = std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver" / "data";
    auto server = std::make_unique<devserver::DevServer>(options);
    ASSERT_TRUE(server->start());
    ::setenv("FENWARO_API_URL", (server->baseUrl() + "/v1/").c_str(), 1);

    // The host's answers a new player needs: a UUID and a network.
    auto& bridge = engine::HostBridge::getInstance();
    bridge.registerHandler(engine::host::kGenerateUUID, [](const engine::HostArgs&) -> engine::HostResult {
        return std::string("6d1c0a7e-3b2f-4c55-9e41-000000000077");
    });
    bridge.registerHandler(engine::host::kGetNetworkState,
                           [](const engine::HostArgs&) -> engine::HostResult { return 2; });

    engine::Scene* demo = demos::create("battle");
    ASSERT_NE(demo, nullptr);
    engine::Director::getInstance()->runWithScene(demo);
    ASSERT_TRUE(app.runUntil([&] { return openingtest::screenOf<QuestScene>(app) != nullptr; }));
    engine::RefPtr<QuestScene> battle = openingtest::screenOf<QuestScene>(app);
    ASSERT_TRUE(app.runUntil([&] { return battle->getWorld()->isAllowUserAction(); }));
    const auto& files = *Keltra::FileUtils::getInstance();
    EXPECT_TRUE(files.isExistFileInWD(Path::QuestDataPath));
    EXPECT_TRUE(files.isExistFileInWD(Path::ProgressDataPath));

    ::testing::internal::CaptureStdout();
    battle->getWorld()->retreat();
    const bool ended = app.runUntil([] { return engine::Director::getInstance()->isEnded(); });
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_NE(printed.find("battle result: lost, entrance 1"), std::string::npos) << printed;
    EXPECT_FALSE(files.isExistFileInWD(Path::QuestDataPath));
    EXPECT_FALSE(files.isExistFileInWD(Path::ProgressDataPath));
    EXPECT_FALSE(files.isExistFileInWD(Path::QuestHelperListDataPath));

    engine::HttpClient::destroyInstance();
    server->stop();
    ::unsetenv("FENWARO_API_URL");
}

}  // namespace
