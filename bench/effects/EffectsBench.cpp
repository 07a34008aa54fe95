// The busiest moment of a battle's attack: six allies attacking all three enemies at once (every
// element's effect on all enemies, fire twice, with their particles and six damage numbers each), one
// frame stepped and drawn headless 0.6 s after the balls were thrown.
#include <benchmark/benchmark.h>

#include "bench/support/FrameCost.h"
#include "desktop/demos/EffectsStage.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

void BM_SixAttacksOnAllEnemies(benchmark::State& state) {
    engine::testing::TestApp app;
    for (auto _ : state) {
        state.PauseTiming();
        const demos::EffectsStage stage = demos::makeEffectsStage();
        engine::Director::getInstance()->runWithScene(stage.scene);
        app.step();
        for (int ally = 0; ally < 6; ++ally)
            demos::playAttack(stage, ally, ally % 5, -1, 999);
        app.advance(0.6);
        state.ResumeTiming();
        app.step();
    }
    benchsupport::reportFrameCost(state);
}
BENCHMARK(BM_SixAttacksOnAllEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
