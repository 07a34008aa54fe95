// One frame of twenty preset emitters (all nineteen presets and a second dust) held at their maximum
// particle counts: each keeps its figures but emits forever and fast enough to refill at once.
#include <benchmark/benchmark.h>

#include "bench/support/FrameCost.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/particles/QuestParticles.h"

using namespace engine;
namespace G = Fenwaro::Scenes::Particles::Gacha;
namespace Q = Fenwaro::Scenes::Particles::Quest;

namespace {

void BM_TwentyPresetsFull(benchmark::State& state) {
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    ParticleSystem* systems[] = {
        G::Flash::create(),          G::Smoke::create(),       G::Soul::create(),
        G::WideShine::create(),      Q::ClearSakura::create(), Q::ClearShine::create(),
        Q::Darkness::create(),       Q::DropPower::create(),   Q::Dust::create(),
        Q::Earth01::create(),        Q::Earth02::create(),     Q::Fire::create(),
        Q::FireAll::create(),        Q::Fog::create(),         Q::Light::create(),
        Q::PoisonAttack::create(),   Q::PoisonState::create(), Q::RecoveryShine::create(),
        Q::WithstandShine::create(), Q::Dust::create(),
    };
    int total = 0;
    // The bound has to equal the number of entries in systems.
    for (int i = 0; i < 20; ++i) {
        ParticleSystem* p = systems[i];
        p->setDuration(ParticleSystem::DURATION_INFINITY);
        // Sixty times the maximum per second is one full set per frame at 60 frames a second: an
        // emitter of 100 particles gets 6000 a second, or 100 a frame.
        p->setEmissionRate(static_cast<float>(p->getTotalParticles()) * 60);
        // Four columns and five rows; i / 4 is a whole-number division. Emitter 0 is at (120, 200)
        // and emitter 19 at (600, 1000).
        p->setPosition(120 + 160 * float(i % 4), 200 + 200 * float(i / 4));
        scene->addChild(p);
        // Adds up the maximums, not the particles alive at a given moment.
        total += p->getTotalParticles();
    }
    Director::getInstance()->runWithScene(scene);
    // Untimed frames let the emitters fill before measuring starts.
    app.step(3);
    for (auto _ : state)
        app.step();
    // Shown beside the time, so that a change in a preset's maximum can be told from a change in
    // speed.
    state.counters["particles"] = total;
    benchsupport::reportFrameCost(state);
}
BENCHMARK(BM_TwentyPresetsFull)->Unit(benchmark::kMicrosecond);

}  // namespace
