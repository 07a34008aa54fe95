// The creature list of the creature pages: 250 icons with their levels, five to a row in a scroll
// view. How long building the grid takes, and one frame while it scrolls, against the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/ScrollView.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "keltra/services/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using Fenwaro::Scenes::ZelvakIcon;
constexpr int kIcons = 250;

// 250 species in the writable directory, loaded as data sync loads them.
bool loadSpecies() {
    // Ids start at 1, matching the i + 1 in buildGrid. The elements vary with the id: id 7 gets
    // element1 2 and element2 1.
    std::string rows;
    for (int id = 1; id <= kIcons; ++id) {
        if (id > 1) rows += ',';
        rows += "{\"id\":" + std::to_string(id) + ",\"element1\":" + std::to_string(id % 5) +
                ",\"element2\":" + std::to_string((id / 5) % 7) + ",\"max_lv\":50}";
    }
    const std::string json = "{\"list\":[" + rows + "]}";
    namespace Paths = Fenwaro::DLResourcesPath;
    // The load is tried only when the save succeeded, and either failure makes the result false.
    return Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
               Paths::getZelvakDataFilePath(), Paths::getDataFileBFKey(), json.data(), json.size()) &&
           Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData();
}

engine::ScrollView* buildGrid() {
    auto* view = engine::ScrollView::create({650, 700});
    view->setPosition(35, 150);
    // 50 rows of 130 make 6500. The division is exact only while kIcons is a multiple of five;
    // otherwise the last, partial row would get no height.
    const float height = 130.0f * (kIcons / 5);
    view->setContainerSize({650, height});
    for (int i = 0; i < kIcons; ++i) {
        ZelvakIcon* icon = ZelvakIcon::createWithZelvakID(i + 1);
        // Columns sit at x = 65, 195, 325, 455 and 585. Rows count down from the top, from y =
        // 6435 for the first to 65 for the last.
        icon->setPosition(65 + 130.0f * static_cast<float>(i % 5),
                          height - 65 - 130.0f * static_cast<float>(i / 5));
        // Levels run from 1 to 50, and the second argument is true just at 50, the max_lv that
        // loadSpecies writes.
        icon->showLevel(i % 50 + 1, i % 50 == 49, false);
        view->getContainer()->addChild(icon);
    }
    return view;
}

// Members are built before the constructor body and destroyed after the destructor body, so the
// app exists during loading and the writable path is reset while the directory is still there.
struct Grid {
    fwtest::TempDir dir{"fw-icon-bench"};
    engine::testing::TestApp app;
    Grid() {
        engine::Files::getInstance().setWritablePath(dir.path());
        if (!loadSpecies()) std::abort();
        Fenwaro::Scenes::registerZelvakIconStandIns();
    }
    ~Grid() { engine::Files::getInstance().setWritablePath({}); }
};

// Species are loaded once, outside the timed loop; releasing the view at the end of each pass is
// inside it.
void BM_Build250Icons(benchmark::State& state) {
    Grid grid;
    for (auto _ : state) {
        engine::RefPtr<engine::ScrollView> view(buildGrid());
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK(BM_Build250Icons)->Unit(benchmark::kMillisecond);

void BM_Scroll250IconsOneFrame(benchmark::State& state) {
    Grid grid;
    engine::Scene* scene = engine::Scene::create();
    engine::ScrollView* view = buildGrid();
    scene->addChild(view);
    engine::Director::getInstance()->runWithScene(scene);
    // Two frames run first, so that work done on first display stays out of the timing.
    grid.app.step(2);
    const float range = -view->minContainerOffset().y;
    float y = 0;
    for (auto _ : state) {
        // Scrolls 12 units a frame and jumps back to the start before passing the range. With a
        // range of 5800, 483 steps reach 5796 and the next gives 0.
        y = y + 12 > range ? 0 : y + 12;
        view->setContentOffset({0, -range + y});
        grid.app.step();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frame_time"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Inverting the rate gives measured time divided by frames / 60, so a 1 ms frame shows as
    // 0.06.
    state.counters["budget_share"] =
        benchmark::Counter(frames * (1.0 / 60), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Scroll250IconsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
