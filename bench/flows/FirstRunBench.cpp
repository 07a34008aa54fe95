// Whole roads of a new player, headless on the virtual clock against the local server on loopback, played
// by the scripted player: from a fresh install through the opening, then the tutorial's guide to the
// normal menu, and the normal road to a won first stage. Each prints its wall time and how many seconds of
// game time pass per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "tests/flows/support/FreshInstall.h"
#include "tests/flows/support/Roads.h"
#include "tests/flows/support/ScriptedPlayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class Road { Tutorial, FirstStage };

struct Timing {
    double wall = 0;
    double game = 0;
    int drags = 0;
    bool done = false;
};

// One new player from a fresh install along `road`.
Timing play(Road road, const fs::path& folder, std::string& error) {
    Timing t;
    fs::create_directories(folder);
    engine::testing::TestApp app;
    // Missing art is logged once a frame name; the timings are what is wanted here.
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
    engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                 "/res/placeholder_sizes.txt");
    app.clock().setEpochMilliseconds(flows::FreshInstall::kServerNow * 1000);
    engine::setRandomDeviceSource([random = std::mt19937(20261227)]() mutable { return random(); });
    flows::FreshInstall install({.writableDir = folder, .database = {}});
    if (!install.start()) {
        error = "the local server did not start";
        return t;
    }
    if (road == Road::FirstStage)
        (void)Fenwaro::Data::Local::PreferenceManager::getInstance()->saveTutorialProgressFlag(9);
    GameApplication game;
    flows::ScriptedPlayer player(app);
    const auto start = Clock::now();
    const auto firstFrame = app.frame();
    bool ok = game.applicationDidFinishLaunching() && flows::playOpening(player, "たびびと", 1);
    if (ok && road == Road::FirstStage) ok = player.settleMenu() && flows::playFirstNormalStage(player);
    if (ok && road == Road::Tutorial) ok = flows::playTutorial(player);
    t.wall = std::chrono::duration<double>(Clock::now() - start).count();
    t.game = static_cast<double>(app.frame() - firstFrame) * engine::testing::TestApp::kFrame;
    t.drags = player.dragsMade();
    t.done = ok;
    if (!ok) error = player.error();
    install.stop();
    engine::setRandomDeviceSource(nullptr);
    return t;
}

Timing gBest[2];

void runRoad(benchmark::State& state, Road road) {
    const fs::path root = fs::temp_directory_path() / ("fw-flowbench-" + std::to_string(::getpid()));
    int iteration = 0;
    for (auto _ : state) {
        std::string error;
        const Timing t = play(road, root / std::to_string(iteration++), error);
        state.SetIterationTime(t.wall);
        if (!t.done) {
            state.SkipWithError(("the player stopped: " + error).c_str());
            break;
        }
        Timing& best = gBest[static_cast<int>(road)];
        if (!best.done || t.wall < best.wall) best = t;
        state.counters["game_s"] = t.game;
        state.counters["game_per_wall"] = t.game / t.wall;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void BM_TutorialFirstRun(benchmark::State& state) {
    runRoad(state, Road::Tutorial);
}
void BM_FreshInstallToFirstStageWon(benchmark::State& state) {
    runRoad(state, Road::FirstStage);
}
BENCHMARK(BM_TutorialFirstRun)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshInstallToFirstStageWon)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const char* names[] = {"the tutorial's first run", "a fresh install to a won first stage"};
    for (int i = 0; i < 2; ++i) {
        const Timing& t = gBest[i];
        if (!t.done) continue;
        std::printf("%s: %.2f s of wall time for %.1f s of game time (%.0f times as fast), %d drags\n",
                    names[i], t.wall, t.game, t.game / t.wall, t.drags);
    }
    benchmark::Shutdown();
    return 0;
}
