// The enemy row at its busiest: three enemies idling, shaking, counting HP and countdowns, all with
// poison bubbles, under the target marker. One frame against the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "bench/support/FrameCost.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/enemy/Target.h"

namespace {

namespace Q = Fenwaro::Scenes::Quest;
namespace Z = Fenwaro::Constants::Zelvak;

void BM_EnemyRowOneFrame(benchmark::State& state) {
    engine::testing::TestApp app;
    // The list handed to the layer points at these elements, so the container gets its full size
    // at once and is not resized later.
    std::deque<Fenwaro::Data::EnemyZelvakInfo> records(3);
    std::vector<const Fenwaro::Data::EnemyZelvakInfo*> list;
    for (int i = 0; i < 3; ++i) {
        Fenwaro::Data::EnemyZelvakInfo& r = records[static_cast<std::size_t>(i)];
        r.setId(i + 1);
        // The middle enemy gets the larger size, between two smaller ones.
        r.setDisplaySize(i == 1 ? Z::Size350 : Z::Size140);
        r.setElements({i});
        r.setHp(100000);
        r.setAttackInterval(3);
        list.push_back(&r);
    }
    engine::Scene* scene = engine::Scene::create();
    Q::EnemyLayer* layer = Q::EnemyLayer::createWithEnemies({720, 500}, list);
    layer->setPosition({360, 1000});
    scene->addChild(layer);
    Q::Target* target = Q::Target::create();
    scene->addChild(target);
    engine::Director::getInstance()->runWithScene(scene);
    // The enemies are shown before the states are set, and all of it happens before timing starts.
    layer->showEnemies(0);
    target->show(0);
    for (int i = 0; i < 3; ++i)
        layer->getEnemy(i)->setStateTurn(Z::Poison, 3);
    // Sixty untimed frames, so the row's start is not part of the measurement.
    app.step(60);
    int frame = 0;
    for (auto _ : state) {
        // Fifteen frames are 0.25 s at 60 frames a second, as long as the shake and the HP count,
        // so a new round starts when the last one ends.
        if (frame++ % 15 == 0) {
            for (int i = 0; i < 3; ++i) {
                Q::Enemy* enemy = layer->getEnemy(i);
                enemy->startDamageAnimation(0.25f, 1234);
                // frame has already been raised by one, so the rounds set 99999, 99984, 99969 and
                // so on: a new value every time, which gives the gauge something to count.
                enemy->setHPWithAnimation(100000 - frame, 0.25f);
                enemy->setAttackIntervalWithAnimation(frame % 5, 0.3f);
            }
        }
        app.step();
    }
    benchsupport::reportFrameCost(state);
}
BENCHMARK(BM_EnemyRowOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
