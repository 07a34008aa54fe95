// One frame of the engine (input, updates, actions, headless draw, pool) over a tree of 2,000 nodes
// that all run actions.
#include <benchmark/benchmark.h>

#include "bench/support/FrameCost.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

// `nodes` counts only the sprites: 2,000 of them hang in 40 groups of 50, and the scene, the
// groups and one label come on top of that.
Scene* buildScene(int nodes) {
    Scene* scene = Scene::create();
    Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        // i = 0 passes this test, so `group` is set before the first sprite is added to it.
        if (i % 50 == 0) {
            group = Node::create();
            group->setPosition(float(i % 700), float(i % 1200));
            scene->addChild(group, i % 3);
        }
        auto* sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, 20, 20));
        sprite->setPosition(float(i % 37) * 3, float(i % 41) * 3);
        // The two moves cancel out, so a sprite is back at its start after each 1 s round and the
        // scene doesn't drift however long the run lasts.
        sprite->runAction(RepeatForever::create(Sequence::create(
            {EaseSineInOut(MoveBy::create(0.5f, {10, 0})), MoveBy::create(0.5f, {-10, 0})})));
        sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        // One sprite in ten, 200 of 2,000, carries a third endless action.
        if (i % 10 == 0)
            sprite->runAction(
                RepeatForever::create(Sequence::create({FadeTo::create(0.3f, 100), FadeIn::create(0.3f)})));
        group->addChild(sprite, i % 5);
    }
    auto* label = Label::createWithTTF("コンボ 12", "fonts/mplus-1c-heavy.ttf", 40);
    label->setPosition(360, 640);
    scene->addChild(label, 10);
    return scene;
}

void BM_Frame2000Nodes(benchmark::State& state) {
    engine::testing::TestApp app;
    Director::getInstance()->runWithScene(buildScene(static_cast<int>(state.range(0))));
    // Two frames run before the loop, so the first frames of the new scene stay out of the timing.
    app.step(2);
    for (auto _ : state)
        app.step();
    benchsupport::reportFrameCost(state);
}
BENCHMARK(BM_Frame2000Nodes)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
