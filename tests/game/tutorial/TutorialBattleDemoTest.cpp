// The tutorial battle demo against the local server on loopback: each of its three buttons signs a new
// player in and opens that scripted battle under its opening lesson; leaving the battle ends the program.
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
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/Quest3Scene.h"
#include "keltra/ui/MessageDialog.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;

Keltra::MessageDialog* messageOn(engine::Scene* scene) {
    for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>{})
        if (auto* dialog = dynamic_cast<Keltra::MessageDialog*>(child)) return dialog;
    return nullptr;
}

template <class S>
void playDemoBattle(int button, int progress, const std::string& firstLesson) {
    engine::testing::TestApp app;
    fwtest::TempDir dir{"fw-tutorial-demo"};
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
    auto& bridge = engine::HostBridge::getInstance();
    bridge.registerHandler(engine::host::kGenerateUUID, [](const engine::HostArgs&) -> engine::HostResult {
        return std::string("6d1c0a7e-3b2f-4c55-9e41-000000000078");
    });
    bridge.registerHandler(engine::host::kGetNetworkState,
                           [](const engine::HostArgs&) -> engine::HostResult { return 2; });

    engine::Scene* demo = demos::create("tutorial-battle");
    ASSERT_NE(demo, nullptr);
    engine::Director::getInstance()->runWithScene(demo);
    app.advance(0.2);
    app.tap({180.0f + 180.0f * static_cast<float>(button - 1), 640});
    ASSERT_TRUE(app.runUntil([&] { return openingtest::screenOf<S>(app) != nullptr; }));
    engine::RefPtr<S> battle = openingtest::screenOf<S>(app);
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag(), progress);
    ASSERT_TRUE(app.runUntil([&] { return messageOn(engine::Director::getInstance()->getRunningScene()); }));
    EXPECT_EQ(messageOn(engine::Director::getInstance()->getRunningScene())->getMessageLabel()->getString(),
              firstLesson);

    ::testing::internal::CaptureStdout();
    battle->onTapBack();
    const bool ended = app.runUntil([] { return engine::Director::getInstance()->isEnded(); });
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ended);
    EXPECT_NE(printed.find("tutorial battle: finished"), std::string::npos) << printed;
    EXPECT_TRUE(server->api().receivedCalls("quest/result").empty()) << "the tutorial menu would send it";

    engine::HttpClient::destroyInstance();
    server->stop();
    ::unsetenv("FENWARO_API_URL");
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
