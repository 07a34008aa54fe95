// Data sync over loopback against the local server: the gauge, the hand-over and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/resources/ResourceSite.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Files.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/QuestResume.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Fenwaro::Scenes::Opening::DataSyncScene;
using Fenwaro::Scenes::Opening::HandOver;
using Fenwaro::Scenes::Opening::HandOverPlaceholderScene;
using Fenwaro::Scenes::Opening::HandOverTarget;
namespace Path = Fenwaro::InterruptionDataPath;

namespace {

// SetUp stores this id together with the UUID below before a test opens a screen, so the sync logs
// in as an existing player. The UUID is also the text TearDown looks for in the log.
constexpr int kPlayer = 2;
const std::string kUuid = "00000000-0000-4000-8000-000000000002";

// A seeded player on a fresh install, with the game and resource server on loopback.
struct DataSyncSceneTest : openingtest::Fixture {
    // Members are destroyed in reverse order, so this directory outlives the server and the log
    // capture.
    fwtest::TempDir dir{"fw-datasync"};
    std::unique_ptr<devserver::DevServer> server;
    // Built with the fixture, before SetUp runs, so the checks in TearDown also cover what is
    // logged while the server starts.
    fwtest::LogCapture log;

    void SetUp() override {
        openingtest::Fixture::SetUp();
        // Both paths are set before the ids are saved further down, so those ids land in this
        // test's own directory and do not carry over from an earlier run.
        engine::Files::getInstance().setWritablePath(dir.path());
        engine::SettingsStore::getInstance().setFilePath(dir / "settings.json");
        devserver::DevServer::Options options;
        options.dataDir = std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver" / "data";
        server = std::make_unique<devserver::DevServer>(options);
        // The base URL is read from the running server, so it has to be up before the two
        // environment variables are filled in.
        ASSERT_TRUE(server->start());
        ::setenv("FENWARO_API_URL", (server->baseUrl() + "/v1/").c_str(), 1);
        ::setenv("FENWARO_RESOURCE_URL", (server->baseUrl() + "/res/").c_str(), 1);
        ASSERT_TRUE(prefs()->saveUserID(kPlayer));
        ASSERT_TRUE(prefs()->saveUserUUID(kUuid));
    }
    // The log checks come first because the session id is still readable from the preferences. The
    // HTTP client is then destroyed before the server stops, so no client is left talking to a
    // stopped server.
    void TearDown() override {
        EXPECT_TRUE(log.never(kUuid)) << "the UUID is never logged";
        const std::string session = prefs()->getSessionID();
        // A test that ends before a login succeeds has no session id, and then there is nothing to
        // look for.
        if (!session.empty()) {
            EXPECT_TRUE(log.never(session)) << "the session id is never logged";
        }
        engine::HttpClient::destroyInstance();
        server->stop();
        ::unsetenv("FENWARO_API_URL");
        ::unsetenv("FENWARO_RESOURCE_URL");
    }

    // Gives null when the sync is not the current screen, so callers assert on the result. The raw
    // pointer does not keep the scene alive: tests that read it after the hand-over hold a RefPtr
    // as well.
    DataSyncScene* openSync() {
        start(DataSyncScene::createScene());
        return screen<DataSyncScene>();
    }
    // The placeholder the sync handed over to, once its cross-fade is over.
    std::optional<HandOverTarget> landedOn() {
        // When the wait runs out the result is nullopt, which compares unequal to any target, so a
        // caller's EXPECT_EQ fails without a check of its own.
        if (!app.runUntil([&] { return screen<HandOverPlaceholderScene>() != nullptr; })) return std::nullopt;
        app.advance(0.4);
        return screen<HandOverPlaceholderScene>()->getTarget();
    }
    // Runs until the sync has handed over, returning the percent seen after each frame.
    std::vector<float> traceToHandOver(DataSyncScene* sync) {
        // The last call of the predicate reads the progress when the placeholder has already
        // replaced the sync, so the scene must be kept alive here.
        engine::RefPtr<DataSyncScene> held = sync;
        std::vector<float> trace;
        app.runUntil([&] {
            // A value is added just when it differs from the previous one, so a sync that sits at
            // 5 for many frames adds one entry. If the wait runs out, the trace so far is still
            // returned, and the caller has to check the hand-over separately.
            if (trace.empty() || trace.back() != held->getProgress()) trace.push_back(held->getProgress());
            return screen<HandOverPlaceholderScene>() != nullptr;
        });
        return trace;
    }
    // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop there too.
    void fullSync() {
        ASSERT_NE(openSync(), nullptr);
        ASSERT_EQ(landedOn(), HandOverTarget::Menu);
    }

    // The network reads offline while `offline` holds (it sees the sync's progress), online otherwise.
    void networkOfflineWhen(std::function<bool()> offline) {
        // The predicate is evaluated again on each network query, so it can carry state such as a
        // one-time trigger. It is captured by value because the handler outlives this call, and an
        // empty function counts as online.
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kGetNetworkState, [offline](const engine::HostArgs&) -> engine::HostResult {
                return offline && offline() ? 0 : 2;
            });
    }
    // Waits for a message dialog to be shown and lets its opening finish.
    Keltra::MessageDialog* waitForMessage() {
        // Null means no message dialog came up before the wait ran out. The dialog is looked up
        // again after the pause, so the returned pointer reflects the screen as it is then.
        if (!app.runUntil([&] { return dialog<Keltra::MessageDialog>() != nullptr; })) return nullptr;
        app.advance(0.3);
        return dialog<Keltra::MessageDialog>();
    }
    // An answer whose `data` is the map `fields` (string values), with a header of status 200.
    static std::string answer(const std::map<std::string, std::string>& fields) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> pk(buffer);
        // The map sizes are written before their contents, so the number of pairs packed
        // afterwards has to match: two here (header and data) and one inside the header.
        pk.pack_map(2);
        pk.pack(std::string("header"));
        pk.pack_map(1);
        pk.pack(std::string("status"));
        pk.pack(200);
        pk.pack(std::string("data"));
        pk.pack(fields);
        // MessagePack is binary and may contain zero bytes, so the length is passed along instead
        // of relying on a terminator.
        return std::string(buffer.data(), buffer.size());
    }
};

TEST_F(DataSyncSceneTest, NothingToDownloadJumpsTenToSeventyAndEndsAtNinetyFiveOnTheMenuHome) {
    ASSERT_NO_FATAL_FAILURE(fullSync());  // the fresh install fetches everything once

    // The second sync finds the files of the first already in place. It goes from the finished
    // list (5 + 5 = 10) straight to the end of the file share (10 + 60 = 70).
    DataSyncScene* sync = openSync();
    ASSERT_NE(sync, nullptr);
    engine::RefPtr<DataSyncScene> held = sync;
    const std::vector<float> trace = traceToHandOver(sync);
    ASSERT_FALSE(trace.empty());
    // The bounds are strict, so 10 and 70 themselves may appear in the trace while a value such as
    // 12 would show that a file had been counted.
    for (float p : trace)
        EXPECT_FALSE(p > 10.0f && p < 70.0f) << p << " is between the list and the files";
    EXPECT_FALSE(log.contains("master-data")) << "master load";
    EXPECT_FLOAT_EQ(trace.back(), 95.0f);
    EXPECT_EQ(held->getPercentLabel()->getString(), "95.0%");
    EXPECT_FLOAT_EQ(held->getGauge()->getValue(), 95.0f);
    // The sprite travels 413 units from x = 132.44 in proportion to the percent, so 95 % puts it
    // at 132.44 + 392.35 = 524.79.
    EXPECT_NEAR(held->getProgressSprite()->getPositionX(), 132.44f + 413.0f * 0.95f, 0.01f);
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);
    EXPECT_EQ(HandOver::lastMenuEntrance(), DataSyncScene::kMenuEntranceHome);
}

TEST_F(DataSyncSceneTest, AnUnusableInterruptionLeavesNoFileAndOpensHome) {
    ASSERT_NO_FATAL_FAILURE(fullSync());
    const auto& files = *Keltra::FileUtils::getInstance();
    // Each row says which of the three interruption files exist before the sync. In the second row
    // the progress file is absent, and in the third all three exist but hold unusable text.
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
            // The JSON lacks its closing brace and is saved as plain text, whereas the resume test
            // further down writes this file through Blowfish.
            ASSERT_TRUE(files.saveStringToFile(Path::ProgressDataPath, "{\"progress_flag\":1"));
        }
        ASSERT_NE(openSync(), nullptr);
        EXPECT_EQ(landedOn(), HandOverTarget::Menu);
        EXPECT_EQ(HandOver::lastMenuEntrance(), DataSyncScene::kMenuEntranceHome);
        // In the rows that wrote files these checks show that the sync removed them, including the
        // quest and helper files that had no progress file beside them.
        EXPECT_FALSE(files.isExistFileInWD(Path::QuestDataPath));
        EXPECT_FALSE(files.isExistFileInWD(Path::QuestHelperListDataPath));
        EXPECT_FALSE(files.isExistFileInWD(Path::ProgressDataPath));
    }
}

TEST_F(DataSyncSceneTest, OfflineOnEntryAsksThenRestartsFromLogin) {
    // Set before the scene opens, because the sync looks at the network on entry.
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
    // Not even the login has been done, so the retry has to start from the first step.
    EXPECT_EQ(sync->getStepMask(), 0);
    // The network must be back before the tap, since OK starts the sync again and would otherwise
    // run into the same question.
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
    // Sampled once the dialog is up. An unchanged count two seconds later shows that the failed
    // file is not requested again until the player answers.
    const int requests = server->resources().fileRequestCount();
    app.advance(2.0);
    EXPECT_EQ(server->resources().fileRequestCount(), requests) << "nothing fetched while the dialog waits";
    EXPECT_EQ(dialog<Keltra::MessageDialog>()->getMessageLabel()->getString(),
              Fenwaro::Scenes::kNetworkDisconnectMessage);
    // The other files may have arrived, but the resource step counts as done just when none is
    // missing. The mask therefore stays at the login and the percent below 70.
    EXPECT_EQ(held->getStepMask(), DataSyncScene::LoginDone);
    EXPECT_LT(held->getProgress(), 70.0f);

    // The fault is lifted before the tap because OK fetches again at once.
    server->resources().setFaults({});
    tap(dialog<Keltra::MessageDialog>()->getButton());
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);
}

TEST_F(DataSyncSceneTest, ServerFailuresShowTheirDialog) {
    // A login failure leaves the mask at 0. The user status comes after the steps 1, 2 and 4, so
    // its failures are expected with all three bits set.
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
        // These hooks have no use count and would stay active. A leftover login failure would keep
        // the user status rows from getting past the login.
        server->clearHooks();
        devserver::DevServer::Hook hook;
        hook.status = c.status;
        server->setHook(c.path, hook);
        DataSyncScene* sync = openSync();
        ASSERT_NE(sync, nullptr);
        engine::RefPtr<DataSyncScene> held = sync;
        // The hand-over also ends the wait, so a sync that carries on despite the failure is
        // reported by the check below and does not run into the time limit.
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

TEST_F(DataSyncSceneTest, AnInterruptedBattleResumesOrShowsItsResult) {
    ASSERT_NO_FATAL_FAILURE(fullSync());
    const auto& files = *Keltra::FileUtils::getInstance();
    // The target depends on the saved progress flag: 1 goes back into the battle, while 2 and 3
    // open the menu at the quest result. An entrance of -1 means it is not checked, as the battle
    // is not entered through the menu.
    const struct {
        int flag;
        std::optional<HandOverTarget> target;
        int entrance;
    } cases[] = {
        {1, HandOverTarget::QuestBattle, -1},
        {2, HandOverTarget::Menu, DataSyncScene::kMenuEntranceQuestResult},
        {3, HandOverTarget::Menu, DataSyncScene::kMenuEntranceQuestResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // A quest started on the server, as the stage list leaves it: helpers fetched, then the stage.
        endpoint_test::Recorder r;
        const auto& user = *Fenwaro::Data::Server::UserDataManager::getInstance();
        // The helpers have to arrive before the stage is requested, because that request names the
        // first helper of the list by user id.
        ASSERT_TRUE(Fenwaro::API::FriendsAvailable::getInstance()->request(&r, 1, 1, 101));
        ASSERT_TRUE(app.runUntil([&] { return r.calls.size() == 1; }));
        ASSERT_FALSE(user.getUserFriendInfoList().empty());
        ASSERT_TRUE(Fenwaro::API::QuestStage::getInstance()->request(
            &r, 2, 1, 101, user.getPartyId(), user.getUserFriendInfoList()[0]->getUserId()));
        ASSERT_TRUE(app.runUntil([&] { return r.calls.size() == 2; }));
        ASSERT_EQ(r.calls[1].outcome, endpoint_test::Outcome::Succeeded);
        ASSERT_TRUE(files.isExistFileInWD(Path::QuestDataPath));
        ASSERT_TRUE(files.isExistFileInWD(Path::QuestHelperListDataPath));
        // The stage request has left the quest and helper files behind. The progress file is added
        // by hand, encrypted with the key the game uses for it.
        ASSERT_TRUE(files.saveStringToFileWithBlowfish(Path::ProgressDataPath, Path::getBFKey(),
                                                       "{\"progress_flag\":" + std::to_string(c.flag) + "}"));

        ASSERT_NE(openSync(), nullptr);
        EXPECT_EQ(landedOn(), c.target);
        if (c.entrance != -1) {
            EXPECT_EQ(HandOver::lastMenuEntrance(), c.entrance);
        }
        EXPECT_TRUE(files.isExistFileInWD(Path::QuestDataPath)) << "kept for the battle or its result";
        EXPECT_TRUE(files.isExistFileInWD(Path::ProgressDataPath));
        // Clears the files the sync kept, so the next flag starts without leftovers from this
        // round.
        ASSERT_TRUE(Fenwaro::Data::Local::removeAllInterruptionData());
    }
}

TEST_F(DataSyncSceneTest, ThirtyFilesWithTwoFailingCountTwoEachThenTheSecondPassFinishes) {
    // The master data and enough of the other fixture files to make thirty; two of the others fail.
    auto& site = server->resources();
    std::vector<devserver::ResourceSite::File> files;
    // Data files are taken first and without a limit. The next loop tops the list up to thirty, so
    // 12 data files would be joined by 18 others, and more than thirty would fail the size check.
    for (const auto& f : site.files())
        if (f.type == Fenwaro::DLResourcesPath::Data) files.push_back(f);
    std::vector<std::string> others;
    for (const auto& f : site.files())
        if (f.type != Fenwaro::DLResourcesPath::Data && files.size() < 30) {
            files.push_back(f);
            others.push_back(f.name);
        }
    ASSERT_EQ(files.size(), 30u);
    ASSERT_GE(others.size(), 2u);
    site.replaceFiles(files);
    devserver::ResourceSite::Faults faults;
    // Both failing files come from the others, so the master data itself downloads in the first
    // pass.
    faults.missing = {others[0], others[1]};
    site.setFaults(faults);

    DataSyncScene* sync = openSync();
    ASSERT_NE(sync, nullptr);
    engine::RefPtr<DataSyncScene> held = sync;
    std::vector<float> trace;
    // Shared by both passes. It reads through the held scene and skips repeated values, as
    // traceToHandOver does, but this test must also stop at a dialog.
    const auto record = [&] {
        if (trace.empty() || trace.back() != held->getProgress()) trace.push_back(held->getProgress());
    };
    ASSERT_TRUE(app.runUntil([&] {
        record();
        return dialog<Keltra::MessageDialog>() != nullptr;
    }));
    app.advance(0.3);
    EXPECT_EQ(dialog<Keltra::MessageDialog>()->getMessageLabel()->getString(),
              Fenwaro::Scenes::kNetworkDisconnectMessage);
    // Login 5, list 5, then +60/30 for each of the 28 files that came.
    EXPECT_NEAR(held->getProgress(), 10 + 28 * 2.0f, 0.01f);
    for (float p : trace) {
        // Each file is worth 60 / 30 = 2 points, so 66 gives (66 - 10) / 2 = 28 files. A value
        // such as 11 would give 0.5 and fail, because progress within a file must not show. The
        // tolerance absorbs float rounding from the repeated additions.
        const float count = (p - 10) / 2;
        EXPECT_TRUE(p == 0 || p == 5 || (p >= 10 && std::fabs(count - std::round(count)) < 0.01f))
            << p << " is not the login, the list or a number of whole files";
    }
    EXPECT_EQ(held->getPercentLabel()->getString(), "66.0%");
    // 66 % of 413 is 272.58, which puts the sprite at x = 405.02.
    EXPECT_NEAR(held->getProgressSprite()->getPositionX(), 132.44f + 413.0f * 0.66f, 0.01f);

    site.setFaults({});
    tap(dialog<Keltra::MessageDialog>()->getButton());
    trace.clear();
    ASSERT_TRUE(app.runUntil([&] {
        record();
        return held->getStepMask() & DataSyncScene::ResourcesDone;
    }));
    // The two remaining files add 2 each, so 66 becomes 70. The master data step may finish before
    // this frame is seen and adds another 5, so the expected value is 70 or 75 depending on its
    // bit.
    EXPECT_NEAR(held->getProgress(), 70.0f + (held->getStepMask() & DataSyncScene::MasterDataDone ? 5 : 0),
                0.01f)
        << "the second pass fetches the two at the first pass's rate";
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);
}

TEST_F(DataSyncSceneTest, GoingOfflineBeforeAStepWaitsInTheNetworkDialogThenGoesOn) {
    // With the files already in place, progress passes through known values: 5 after the login, 10
    // after the list, 70 after the files and 75 after the master data.
    ASSERT_NO_FATAL_FAILURE(fullSync());
    const struct {
        const char* name;
        std::function<bool(const DataSyncScene&)> before;  // the moment the step would start
        int mask;
        float progress;
    } cases[] = {
        {"the resource list", [](const DataSyncScene& s) { return s.getProgress() == 5.0f; },
         DataSyncScene::LoginDone, 5},
        {"the files", [](const DataSyncScene& s) { return s.getProgress() == 10.0f; },
         DataSyncScene::LoginDone, 10},
        {"the user status",
         [](const DataSyncScene& s) { return s.getStepMask() == (1 | 2 | 4) && s.getProgress() == 75.0f; },
         1 | 2 | 4, 75},
    };
    // Shared between the test and the network handler, which stays registered after the round that
    // created it. For that reason it is held by shared_ptr and not on the stack.
    struct Watch {
        const DataSyncScene* sync = nullptr;
        bool fired = false;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watch = std::make_shared<Watch>();
        const auto before = c.before;
        networkOfflineWhen([watch, before] {
            // Reads online until the scene pointer is set, which lets the check on entry pass. It
            // then reads offline exactly once, at the chosen moment, so the retry after OK finds
            // the network again.
            if (watch->fired || !watch->sync || !before(*watch->sync)) return false;
            return watch->fired = true;
        });
        engine::RefPtr<DataSyncScene> held = openSync();
        ASSERT_NE(held, nullptr);
        watch->sync = held.get();
        Keltra::MessageDialog* lost = waitForMessage();
        ASSERT_NE(lost, nullptr);
        EXPECT_TRUE(watch->fired);
        EXPECT_EQ(lost->getMessageLabel()->getString(), Fenwaro::Scenes::kNetworkDisconnectMessage);
        app.advance(1.0);
        // A full second has passed with the dialog open. The list adds 5 points but no bit of its
        // own, which is why the files row still expects just the login bit at 10.
        EXPECT_EQ(held->getStepMask(), c.mask) << "nothing sent while offline";
        EXPECT_FLOAT_EQ(held->getProgress(), c.progress);
        tap(lost->getButton());
        EXPECT_EQ(landedOn(), HandOverTarget::Menu) << "OK runs the step again";
        // The handler can still be called after this round, so it must not be left with a pointer
        // to a scene that may be gone.
        watch->sync = nullptr;
    }
}

TEST_F(DataSyncSceneTest, LoginTroubleAsksAndStartsOverFromNothing) {
    // The requester is busy with another call: the login is refused at once and the player retries.
    devserver::DevServer::Hook slow;
    // The delay keeps the other call in flight while the sync opens and tries to log in. It
    // applies to one call, so the sync's own user status request is answered normally.
    slow.delay = std::chrono::milliseconds(600);
    slow.times = 1;
    server->setHook("/v1/user/status", slow);
    endpoint_test::Recorder other;
    ASSERT_TRUE(Fenwaro::API::UserStatus::getInstance()->request(&other, 9));
    DataSyncScene* sync = openSync();
    ASSERT_NE(sync, nullptr);
    engine::RefPtr<DataSyncScene> held = sync;
    Keltra::MessageDialog* retry = waitForMessage();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->getMessageLabel()->getString(), "通信エラー。リトライしますか？");
    EXPECT_EQ(held->getStepMask(), 0);
    // The other call has to finish before the tap, or the repeated login would be refused for the
    // same reason.
    ASSERT_TRUE(app.runUntil([&] { return other.calls.size() == 1; }));
    tap(retry->getButton());
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);

    // A login answered without a session id is a failed login.
    devserver::DevServer::Hook empty;
    // The header still says 200, so the empty session id alone makes this login fail. The answer
    // is used once, and the retry reaches the real login.
    empty.body = answer({{"session_id", ""}});
    empty.times = 1;
    server->setHook("/v1/user/login", empty);
    sync = openSync();
    ASSERT_NE(sync, nullptr);
    held = sync;
    Keltra::MessageDialog* failed = waitForMessage();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getTitleLabel()->getString(), "ログインエラー");
    EXPECT_EQ(failed->getMessageLabel()->getString(), "リトライします");
    EXPECT_EQ(held->getStepMask(), 0);
    // The 5 points for the login are not granted for an answer without a session.
    EXPECT_FLOAT_EQ(held->getProgress(), 0);
    tap(failed->getButton());
    EXPECT_EQ(landedOn(), HandOverTarget::Menu);
}

TEST_F(DataSyncSceneTest, AVersionUpLeadsToTheTitleAndMaintenanceAsksUntilThePlayerGoesBack) {
    std::vector<std::string> opened;
    // Counts how often a page would be opened, without opening one or recording its address.
    engine::HostBridge::getInstance().registerHandler(
        engine::host::kOpenURL, [&opened](const engine::HostArgs& args) -> engine::HostResult {
            opened.push_back(args.empty() ? "" : "url");
            return {};
        });
    devserver::DevServer::Hook versionUp;
    versionUp.status = 409;
    versionUp.times = 1;
    server->setHook("/v1/user/login", versionUp);
    ASSERT_NE(openSync(), nullptr);
    Keltra::MessageDialog* message = waitForMessage();
    ASSERT_NE(message, nullptr);
    tap(message->getButton());
    ASSERT_TRUE(app.runUntil([&] { return screen<Fenwaro::Scenes::Opening::TitleScene>() != nullptr; }));
    app.advance(0.5);

    devserver::DevServer::Hook maintenance;
    maintenance.status = 503;
    // No use count this time: the server stays in maintenance, so each new attempt leads back to
    // the question.
    server->setHook("/v1/user/login", maintenance);
    ASSERT_NE(openSync(), nullptr);
    // Two rounds show that the question returns repeatedly: one page has been opened after the
    // first No and two after the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(app.runUntil([&] { return dialog<Keltra::YesNoDialog>() != nullptr; }));
        app.advance(0.3);
        auto* question = dialog<Keltra::YesNoDialog>();
        EXPECT_EQ(question->getNoButton()->getTitleLabel()->getString(), "確認する");
        tap(question->getNoButton());
        app.advance(0.6);
        EXPECT_EQ(opened.size(), static_cast<std::size_t>(round + 1)) << "the maintenance page opens";
        EXPECT_EQ(screen<Fenwaro::Scenes::Opening::TitleScene>(), nullptr) << "and the question comes back";
    }
    ASSERT_TRUE(app.runUntil([&] { return dialog<Keltra::YesNoDialog>() != nullptr; }));
    app.advance(0.3);
    EXPECT_EQ(dialog<Keltra::YesNoDialog>()->getYesButton()->getTitleLabel()->getString(), "戻る");
    tap(dialog<Keltra::YesNoDialog>()->getYesButton());
    EXPECT_TRUE(app.runUntil([&] { return screen<Fenwaro::Scenes::Opening::TitleScene>() != nullptr; }));
}

TEST_F(DataSyncSceneTest, ScreenshotsAtTheStartMidWayAndTheEnd) {
    devserver::ResourceSite::Faults slow;
    // Slows each file down so that the download spans enough frames for a picture to be taken in
    // the middle of it.
    slow.fileDelay = std::chrono::milliseconds(30);
    server->resources().setFaults(slow);
    const char* shots = std::getenv("FENWARO_SCREENSHOT_DIR");
    // Without the environment variable the pictures go to the test framework's temporary
    // directory, so the test also runs unattended.
    const std::string folder = shots ? shots : ::testing::TempDir();
    DataSyncScene* sync = openSync();
    ASSERT_NE(sync, nullptr);
    engine::RefPtr<DataSyncScene> held = sync;
    app.advance(0.35);  // the panel has grown
    EXPECT_LE(held->getProgress(), 10.0f);
    ASSERT_TRUE(app.screenshot(folder + "/datasync_start.png"));
    ASSERT_TRUE(app.runUntil([&] { return held->getProgress() >= 30.0f; }));
    // One more frame after the threshold lets the gauge and label be drawn with the new value
    // before the picture is taken.
    app.step();
    // Guards against a sync that jumped from below 30 straight to the end, which would make the
    // middle picture a second copy of the last.
    EXPECT_LT(held->getProgress(), 95.0f);
    ASSERT_TRUE(app.screenshot(folder + "/datasync_midway.png"));
    ASSERT_TRUE(app.runUntil([&] { return held->getProgress() >= 95.0f; }));
    app.step();
    EXPECT_EQ(held->getPercentLabel()->getString(), "95.0%");
    ASSERT_TRUE(app.screenshot(folder + "/datasync_end.png"));
    std::cout << "screenshots in " << folder << "\n";
}

}  // namespace
