// Data sync of a fresh install into the menu against the local server on loopback, every game call and
// file answer held back 20 ms as a distant server would: the whole time and its split by step (login,
// resource list and files, master data, user status, then the hand-over to the menu), measured at the
// frame in which each step is seen done.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/resources/ResourceSite.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "game/scenes/opening/DataSyncScene.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using Fenwaro::Scenes::Menu::MenuScene;
using Fenwaro::Scenes::Opening::DataSyncScene;

// The file delay, both API hooks and the printed summary all take this value, so the report shows
// the delay that was really set.
constexpr auto kLatency = 20ms;
constexpr int kPlayer = 2;
const char* const kUuid = "00000000-0000-4000-8000-000000000002";
// The order is the index order of ends and gBest: 0 to 3 follow the bits array in the benchmark
// and 4 is the menu. A new step needs a change in all of these places.
constexpr std::array<const char*, 5> kSteps = {"login", "resources", "master data", "user status",
                                               "to the menu"};

// One server for all iterations, with the delays set before it starts. The two URLs are put in the
// environment for the game code to reach it. A failed start does not throw; it leaves ready false,
// which the benchmark has to check.
struct Server {
    Server() {
        // The process id keeps two runs at the same time out of each other's directories.
        root = fs::temp_directory_path() / ("fw-syncbench-" + std::to_string(::getpid()));
        devserver::DevServer::Options options;
        options.dataDir = fs::path(FENWARO_SOURCE_DIR) / "devserver" / "data";
        server = std::make_unique<devserver::DevServer>(options);
        server->resources().setFaults({.fileDelay = kLatency});
        for (const char* path : {"/v1/user/login", "/v1/user/status"}) {
            devserver::DevServer::Hook hook;
            hook.delay = kLatency;
            server->setHook(path, hook);
        }
        ready = server->start();
        ::setenv("FENWARO_API_URL", (server->baseUrl() + "/v1/").c_str(), 1);
        ::setenv("FENWARO_RESOURCE_URL", (server->baseUrl() + "/res/").c_str(), 1);
    }
    ~Server() {
        server->stop();
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // must not escape a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::unique_ptr<devserver::DevServer> server;
    bool ready = false;
};

// Created on first use and destroyed at exit, so main can still ask it for the file count after
// the benchmarks.
Server& server() {
    static Server s;
    return s;
}

// Seconds from the start to the end of each step, the best of the iterations.
std::array<double, kSteps.size()> gBest{};
// Counts only the iterations that reached the menu; main prints the split when there is at least
// one.
int gRuns = 0;

void BM_FreshInstallToMenu(benchmark::State& state) {
    Server& s = server();
    if (!s.ready) return state.SkipWithError("the local server did not start");
    int iteration = 0;
    for (auto _ : state) {
        // A new directory for each iteration (wd0, wd1, wd2) keeps the files of one install from
        // turning the next into an update.
        const fs::path wd = s.root / ("wd" + std::to_string(iteration++));
        fs::create_directories(wd);
        // Zero stands for a step not seen yet, which the checks below rely on.
        std::array<double, kSteps.size()> ends{};
        bool ok = false;
        {
            // The app lives in this inner block, so it is gone before the result is recorded and
            // the next iteration builds another.
            engine::testing::TestApp app;
            // Both storage paths are moved to the empty directory before the player is saved and
            // the scene is created.
            engine::Files::getInstance().setWritablePath(wd.string() + "/");
            engine::SettingsStore::getInstance().setFilePath(wd / "settings.json");
            engine::HostBridge::getInstance().registerHandler(
                engine::host::kGetNetworkState,
                [](const engine::HostArgs&) -> engine::HostResult { return 2; });
            auto* prefs = Fenwaro::Data::Local::PreferenceManager::getInstance();
            (void)prefs->saveUserID(kPlayer);
            (void)prefs->saveUserUUID(kUuid);
            MenuScene::registerHandOver();

            // The clock starts after the set-up and before the scene is created, so directories
            // and preferences are not counted but building the scene is.
            const auto start = Clock::now();
            engine::Director::getInstance()->runWithScene(DataSyncScene::createScene());
            app.step();
            const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
            ok = app.runUntil(
                [&] {
                    // Looked up again in every frame, because the running scene changes on the way
                    // to the menu; sync then stays null and the step checks are skipped.
                    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
                    DataSyncScene* sync = nullptr;
                    if (running)
                        for (engine::Node* child : running->getChildren())
                            if (auto* d = dynamic_cast<DataSyncScene*>(child)) sync = d;
                    if (sync) {
                        // Each bit is timed in the first frame that shows it; the test for 0 keeps
                        // later frames from overwriting that time. Steps that finish within one
                        // frame get nearly the same time.
                        const int mask = sync->getStepMask();
                        const int bits[] = {DataSyncScene::LoginDone, DataSyncScene::ResourcesDone,
                                            DataSyncScene::MasterDataDone, DataSyncScene::UserStatusDone};
                        for (std::size_t i = 0; i < 4; ++i)
                            if ((mask & bits[i]) && ends[i] == 0) ends[i] = since();
                        // The mask goes back to 0 in the frame it is complete.
                        if (mask == 0 && ends[2] != 0 && ends[3] == 0) ends[3] = since();
                    }
                    if (app.scene())
                        for (engine::Node* child : app.scene()->getChildren())
                            if (dynamic_cast<MenuScene*>(child)) {
                                // The menu ends the wait, so this is the time of the whole run.
                                ends[4] = since();
                                return true;
                            }
                    return false;
                },
                60);
            // Drops the client while the app still exists, so that no connection or request is
            // carried into the next iteration.
            engine::HttpClient::destroyInstance();
        }
        // Manual timing takes seconds, and ends[4] already is in seconds from the start.
        state.SetIterationTime(ends[4]);
        if (!ok) return state.SkipWithError("data sync did not reach the menu");
        ++gRuns;
        // The whole array is taken from the fastest run, not the best of each step, so the
        // differences printed later belong to one real run.
        if (gBest[4] == 0 || ends[4] < gBest[4]) gBest = ends;
    }
}
// UseManualTime makes the library use the times set above instead of its own clock, which would
// also count the set-up.
BENCHMARK(BM_FreshInstallToMenu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Also keeps server() from starting a server just for this summary when the benchmark was
    // filtered out.
    if (gRuns > 0) {
        const auto files = server().server->resources().files().size();
        std::printf("fresh install to the menu, %zu files, %lld ms latency: %.0f ms\n", files,
                    static_cast<long long>(kLatency.count()), gBest[4] * 1000);
        double previous = 0;
        for (std::size_t i = 0; i < kSteps.size(); ++i) {
            // The stored times count from the start, so each step is the difference to the one
            // before: ends of 0.10 s and 0.45 s print as 100 ms and 350 ms.
            std::printf("  %-12s %6.0f ms\n", kSteps[i], (gBest[i] - previous) * 1000);
            previous = gBest[i];
        }
    }
    benchmark::Shutdown();
    return 0;
}
