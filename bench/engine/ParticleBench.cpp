// Twenty emitters of 500 particles (the largest preset) kept full, one frame each: simulation, and the
// draw commands the renderer is handed.
#include <benchmark/benchmark.h>

#include "bench/support/FrameCost.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

constexpr int kEmitters = 20;
constexpr int kParticles = 500;

void BM_Particles20x500(benchmark::State& state) {
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kEmitters; ++i) {
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(kParticles);
        // Lives long enough that the system stays full once filled; gravity mode with every term on.
        p->setLife(10);
        p->setLifeVar(1);
        p->setEmissionRate(kParticles * 60.0f);
        p->setAngleVar(360);
        p->setSpeed(100);
        p->setSpeedVar(50);
        p->setGravity({10, -20});
        p->setRadialAccel(-30);
        p->setTangentialAccel(20);
        p->setStartSize(30);
        p->setStartSizeVar(10);
        p->setEndSize(5);
        p->setStartSpinVar(180);
        p->setEndSpin(360);
        p->setStartColor({1, 0.6f, 0.2f, 1});
        p->setEndColor({0.5f, 0, 0, 0});
        p->setPosition(36.0f * float(i), 640);
        scene->addChild(p);
        systems.push_back(p);
    }
    Director::getInstance()->runWithScene(scene);
    app.step(3);
    for (ParticleSystem* p : systems)
        if (!p->isFull()) state.SkipWithError("emitters did not fill");
    for (auto _ : state)
        app.step();
    benchsupport::reportFrameCost(state);
}
BENCHMARK(BM_Particles20x500)->Unit(benchmark::kMicrosecond);

}  // namespace
