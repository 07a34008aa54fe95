// Data sync over loopback against the local server: the gauge, the hand-over and its failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/resources/ResourceSite.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Files.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Fenwaro::Scenes::Opening::DataSyncScene;
using Fenwaro::Scenes::Opening::HandOver;
using Fenwaro::Scenes::Opening::HandOverPlaceholderScene;
using Fenwaro::Scenes::Opening::HandOverTarget;
namespace Path = Fenwaro::InterruptionDataPath;

namespace {

constexpr int kPlayer = 2;
const std::string kUuid = "00000000-0000-4000-8000-000000000002";

// A seeded player on a fresh install, with the game and resource server on loopback.
struct DataSyncSceneTest : openingtest::Fixture {
    fwtest::TempDir dir{"fw-datasync"};
    std::unique_ptr<devserver::DevServer> server;
    fwtest::LogCapture log;

    void SetUp() override {
        openingtest::Fixture::SetUp();
        engine::Files::getInstance().setWritablePath(dir.path());
        engine::SettingsStore::getInstance().setFilePath(dir / "settings.json");
        devserver::DevServer::Options options;
        options.dataDir = std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver" / "data";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->start());
        ::setenv("FENWARO_API_URL", (server->baseUrl() + "/v1/").c_str(), 1);
        ::setenv("FENWARO_RESOURCE_URL", (server->baseUrl() + "/res/").c_str(), 1);
        ASSERT_TRUE(prefs()->saveUserID(kPlayer));
        ASSERT_TRUE(prefs()->saveUserUUID(kUuid));
    }
    void TearDown() override {
        EXPECT_TRUE(log.never(kUuid)) << "the UUID is never logged";
        const std::string session = prefs()->getSessionID();
        if (!session.empty()) {
            EXPECT_TRUE(log.never(session)) << "the session id is never logged";
        }
        engine::HttpClient::destroyInstance();
        server->stop();
        ::unsetenv("FENWARO_API_URL");
        ::unsetenv("FENWARO_RESOURCE_URL");
    }

    DataSyncScene* openSync() {
        start(DataSyncScene::createScene());
        return screen<DataSyncScene>();
    }
    // The placeholder the sync handed over to, once its cross-fade is over.
    std::optional<HandOverTarget> landedOn() {
        if (!app.runUntil([&] { return screen<HandOverPlaceholderScene>() != nullptr; })) return std::nullopt;
        app.advance(0.4);
        return screen<HandOverPlaceholderScene>()->getTarget();
    }
    // Runs until the sync has handed over, returning the percent seen after each frame.
    std::vector<float> traceToHandOver(DataSyncScene* sync) {
        engine::RefPtr<DataSyncScene> held = sync;
        std::vector<float> trace;
        app.runUntil([&] {
            if (trace.empty() || trace.back() != held->getProgress()) trace.push_back(held->getProgress());
            return screen<HandOverPlaceholderScene>() != nullptr;
        });
        return trace;
    }
    void fullSync() {
        ASSERT_NE(openSync(), nullptr);
        ASSERT_EQ(landedOn(), HandOverTarget::Menu);
    }
};

TEST_F(DataSyncSceneTest, NothingToDownloadJumpsTenToSeventyAndEndsAtNinetyFiveOnTheMenuHome) {
    ASSERT_NO_FATAL_FAILURE(fullSync());  // the fresh install fetches everything once

    DataSyncScene* sync = openSync();
    ASSERT_NE(sync, nullptr);
    engine::RefPtr<DataSyncScene> held = sync;
    const std::vector<float> trace = traceToHandOver(sync);
    ASSERT_FALSE(trace.empty());
    for (float p : trace)
        EXPECT_FALSE(p > 10.0f && p < 70.0f) << p << " is between the list and the files";
    EXPECT_FALSE(log.contains("master-data")) << "master load";
    EXPECT_FLOAT_EQ(trace.back(), 95.0f);
    EXPECT_EQ(held->getPercentLabel()->getString(), "95.0%");
    EXPECT_FLOAT_EQ(held->getGauge()->getValue(), 95.0f);
    EXPECT_NEAR(held->getProgressSprite()->getPositionX(), 132.44f + 413.0f * 0.95f, 0.01f);
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);
    EXPECT_EQ(HandOver::lastMenuEntrance(), DataSyncScene::kMenuEntranceHome);
}

TEST_F(DataSyncSceneTest, AnUnusableInterruptionLeavesNoFileAndOpensHome) {
    ASSERT_NO_FATAL_FAILURE(fullSync());
    const auto& files = *Keltra::FileUtils::getInstance();
    const struct {
        const char* name;
        bool quest, helpers, progress;
    } cases[] = {
        {"none", false, false, false},
        {"progress missing", true, true, false},
        {"all corrupt", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.quest) {
            ASSERT_TRUE(files.saveStringToFile(Path::QuestDataPath, "not a quest"));
        }
        if (c.helpers) {
            ASSERT_TRUE(files.saveStringToFile(Path::QuestHelperListDataPath, "not helpers"));
        }
        if (c.progress) {
            ASSERT_TRUE(files.saveStringToFile(Path::ProgressDataPath, "{\"progress_flag\":1"));
        }
        ASSERT_NE(openSync(), nullptr);
        EXPECT_EQ(landedOn(), HandOverTarget::Menu);
        EXPECT_EQ(HandOver::lastMenuEntrance(), DataSyncScene::kMenuEntranceHome);
        EXPECT_FALSE(files.isExistFileInWD(Path::QuestDataPath));
        EXPECT_FALSE(files.isExistFileInWD(Path::QuestHelperListDataPath));
        EXPECT_FALSE(files.isExistFileInWD(Path::ProgressDataPath));
    }
}

TEST_F(DataSyncSceneTest, OfflineOnEntryAsksThenRestartsFromLogin) {
    network = 0;
    DataSyncScene* sync = openSync();
    ASSERT_NE(sync, nullptr);
    app.advance(0.5);
    Keltra::MessageDialog* dialog = nullptr;  // shown on the screen layer itself
    for (engine::Node* child : sync->getChildren())
        if (auto* d = dynamic_cast<Keltra::MessageDialog*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "通信エラー");
    EXPECT_EQ(dialog->getMessageLabel()->getString(),
              "通信に失敗しました。\n電波の良いところで、再度お試しください。");
    EXPECT_EQ(sync->getStepMask(), 0);
    network = 2;
    tap(dialog->getButton());
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);
}

TEST_F(DataSyncSceneTest, AFileThatKeepsFailingWaitsForThePlayerInsteadOfLooping) {
    devserver::ResourceSite::Faults faults;
    faults.missing.insert(server->resources().files().at(0).name);
    server->resources().setFaults(faults);
    DataSyncScene* sync = openSync();
    ASSERT_NE(sync, nullptr);
    engine::RefPtr<DataSyncScene> held = sync;
    ASSERT_TRUE(app.runUntil([&] { return dialogs<Keltra::MessageDialog>() > 0; }));
    const int requests = server->resources().fileRequestCount();
    app.advance(2.0);
    EXPECT_EQ(server->resources().fileRequestCount(), requests) << "nothing fetched while the dialog waits";
    EXPECT_EQ(dialog<Keltra::MessageDialog>()->getMessageLabel()->getString(),
              Fenwaro::Scenes::kNetworkDisconnectMessage);
    EXPECT_EQ(held->getStepMask(), DataSyncScene::LoginDone);
    EXPECT_LT(held->getProgress(), 70.0f);

    server->resources().setFaults({});
    tap(dialog<Keltra::MessageDialog>()->getButton());
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);
}

TEST_F(DataSyncSceneTest, ServerFailuresShowTheirDialog) {
    const struct {
        const char* path;
        int status;
        bool yesNo;           // the maintenance question
        const char* message;  // of the message dialog; null: not checked (the server's own text)
        int mask;             // the steps done meanwhile
    } cases[] = {
        {"/v1/user/login", 401, false, "リトライします", 0},
        {"/v1/user/login", 503, true,
         "只今、メンテナンス中です。メンテナンス情報を確認するか、タイトルに戻ります。", 0},
        {"/v1/user/login", 409, false, nullptr, 0},
        {"/v1/user/status", 500, false, "通信エラー。リトライしますか？", 1 | 2 | 4},
        {"/v1/user/status", 503, true,
         "只今、メンテナンス中です。メンテナンス情報を確認するか、タイトルに戻ります。", 1 | 2 | 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
        server->clearHooks();
        devserver::DevServer::Hook hook;
        hook.status = c.status;
        server->setHook(c.path, hook);
        DataSyncScene* sync = openSync();
        ASSERT_NE(sync, nullptr);
        engine::RefPtr<DataSyncScene> held = sync;
        ASSERT_TRUE(app.runUntil([&] {
            return dialogs<Keltra::MessageDialog>() + dialogs<Keltra::YesNoDialog>() > 0 ||
                   screen<HandOverPlaceholderScene>() != nullptr;
        }));
        app.advance(0.1);
        EXPECT_EQ(screen<HandOverPlaceholderScene>(), nullptr) << "no hand-over after a failure";
        EXPECT_EQ(held->getStepMask(), c.mask);
        if (c.yesNo) {
            auto* question = dialog<Keltra::YesNoDialog>();
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->getTitleLabel()->getString(), "メンテナンス");
            EXPECT_EQ(question->getMessageLabel()->getString(), c.message);
        } else {
            auto* message = dialog<Keltra::MessageDialog>();
            ASSERT_NE(message, nullptr);
            if (c.message) {
                EXPECT_EQ(message->getMessageLabel()->getString(), c.message);
            }
        }
    }
}

}  // namespace
