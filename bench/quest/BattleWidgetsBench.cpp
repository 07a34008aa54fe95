// The battle widgets at their busiest: six allies attacking all three enemies at once, every element's
// effect with its particles running, six damage numbers on each enemy and two of them dying with their
// rewards, over the party panel, the party's HP gauge and the enemy row with the target marker. One
// frame stepped and drawn headless, 0.6 s after the balls were thrown; prints its share of the 16.7 ms
// frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/FrameCost.h"
#include "bench/support/RatioReporter.h"
#include "desktop/demos/BattleWidgetsScene.h"
#include "engine/core/Director.h"
#include "engine/testing/TestApp.h"

namespace {

constexpr const char* kName = "BM_BattleWidgetsBusiestFrame";
constexpr double kFrameMicroseconds = 1e6 / 60;

void BM_BattleWidgetsBusiestFrame(benchmark::State& state) {
    engine::testing::TestApp app;
    auto* scene = demos::BattleWidgetsScene::create();
    engine::Director::getInstance()->runWithScene(scene);
    app.step();
    scene->lockTarget(1);
    for (auto _ : state) {
        state.PauseTiming();
        // Long enough for the last round's effects and drops to be gone: every frame measured is alike.
        scene->newWave();
        app.advance(4.0);
        scene->attackWithWholeParty();
        app.advance(0.6);
        state.ResumeTiming();
        app.step();
    }
    benchsupport::reportFrameCost(state);
}
BENCHMARK(BM_BattleWidgetsBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(150)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fwbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.time(kName);
    if (frame > 0)
        std::printf("busiest battle-widgets frame: %.1f us, %.2f %% of the 16.7 ms frame\n", frame,
                    100 * frame / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
