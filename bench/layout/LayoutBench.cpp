// A battle-sized layout file: reading it when the screen opens, and one frame of a sequence that
// animates every node of it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

// Answers every callback name with nothing to do.
class Owner : public Ref, public layout::SelectorResolver {
public:
    // Returns a callable that does nothing rather than an empty handler, so the sequence's
    // callbacks have something to call.
    CallFuncHandler onResolveCallFuncSelector(const std::string&) override {
        return [](Node*) {};
    }
};

// `groups` groups of a sprite, a label and a colour layer, each animated over four properties in a 2 s
// sequence with a callback every 0.1 s.
std::string makeLayout(int groups) {
    // Each group makes four nodes, so 100 groups give 400 below the root. The sprite has four
    // animated properties, the colour layer one and the label none: 500 animated properties in
    // all. The "Run" keys must match the name of the sequence at the end, which is the one the
    // frame benchmark starts.
    std::string nodes;
    for (int i = 0; i < groups; ++i) {
        const std::string n = std::to_string(i);
        if (i) nodes += ",";
        // The modulo keeps positions within 700 by 1200: group 99 sits at (99, 693). Frame names
        // differ from group to group, while a.png and b.png are shared by all the sprites.
        nodes += R"({"class": "Node", "tag": )" + n + R"(, "position": [)" + std::to_string(i % 700) + ", " +
                 std::to_string(i * 7 % 1200) + R"(], "children": [
          {"class": "Sprite", "tag": 1, "frame": "enemy_)" +
                 n + R"(.png", "animations": {"Run": {
            "position": [{"time": 0, "value": [0, 0], "ease": "sineOut"}, {"time": 1, "value": [40, 10]}, {"time": 2, "value": [0, 0]}],
            "scale": [{"time": 0, "value": 1, "ease": "bounceOut"}, {"time": 2, "value": 1.5}],
            "opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 255}],
            "frame": [{"time": 0, "value": "a.png"}, {"time": 1, "value": "b.png"}]}}},
          {"class": "LabelTTF", "tag": 2, "text": "00120", "font": "fonts/mplus-1c-heavy.ttf", "fontSize": 30},
          {"class": "LayerColor", "tag": 3, "size": [110, 110], "color": [255, 255, 255], "opacity": 0,
           "animations": {"Run": {"opacity": [{"time": 0, "value": 0}, {"time": 1, "value": 120}, {"time": 2, "value": 0}]}}}]})";
    }
    std::string callbacks;
    // The bound is inclusive, so there are 21 callbacks, from 0 to 2.0 s, the last one at the very
    // end of the sequence.
    for (int i = 0; i <= 20; ++i)
        callbacks += std::string(i ? "," : "") + R"({"time": )" + std::to_string(i * 0.1) +
                     R"(, "selector": "on)" + std::to_string(i) + R"("})";
    return R"({"root": {"class": "Layer", "children": [)" + nodes +
           R"(]}, "sequences": [{"name": "Run", "duration": 2,
      "callbacks": [)" +
           callbacks + "]}]}";
}

// The text and the loader library are made once outside the loop; a new reader parses the same
// text in each iteration.
void BM_ReadBattleSizedLayout(benchmark::State& state) {
    testing::TestApp app;
    const std::string json = makeLayout(static_cast<int>(state.range(0)));
    // The RefPtr keeps the owner alive when the loop drains the autorelease pool.
    RefPtr<Owner> owner(autoreleased(new Owner()));
    RefPtr<layout::NodeLoaderLibrary> library(layout::NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    for (auto _ : state) {
        RefPtr<layout::LayoutReader> reader(layout::LayoutReader::create(library));
        benchmark::DoNotOptimize(reader->readNodeGraphFromString(json, "bench", owner.get()));
        // No frame is stepped in this loop, so the pool is emptied by hand; otherwise the trees
        // would pile up from one iteration to the next. Freeing the tree is therefore part of the
        // measured time.
        AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_ReadBattleSizedLayout)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_FrameOfASequence(benchmark::State& state) {
    testing::TestApp app;
    RefPtr<Owner> owner(autoreleased(new Owner()));
    // Held for the whole run, because the animation manager used in the loop is taken from this
    // reader.
    RefPtr<layout::LayoutReader> reader(
        layout::LayoutReader::create(layout::NodeLoaderLibrary::newDefaultNodeLoaderLibrary()));
    Node* root =
        reader->readNodeGraphFromString(makeLayout(static_cast<int>(state.range(0))), "bench", owner.get());
    Scene* scene = Scene::create();
    scene->addChild(root);
    Director::getInstance()->runWithScene(scene);
    layout::AnimationManager* manager = reader->getAnimationManager();
    manager->setDelegate(nullptr);
    app.step(2);
    for (auto _ : state) {
        // The sequence lasts 2 s, about 120 frames at 60 a second, and is started again once it
        // has ended, so every timed frame has animations to run. The restart is timed with its
        // frame.
        if (!manager->isRunning()) manager->runAnimationsForSequenceNamed("Run");
        app.step();
    }
    const auto frames = static_cast<double>(state.iterations());
    // An inverted rate is time divided by the value, here the time taken over the time allowed at
    // 60 frames a second. With 1,000 frames in 2 s, 1,000 / 60 = 16.7 s are allowed and the share
    // is 0.12.
    state.counters["budget_share"] =
        benchmark::Counter(frames * (1.0 / 60), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfASequence)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
