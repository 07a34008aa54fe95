// The creature box of a player with 1,000 creatures: building its grid, and one frame while it scrolls a
// whole screen per frame, against the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "keltra/services/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using Fenwaro::Scenes::Menu::ZelvakIconListView;
constexpr int kSpecies = 50;
// Used both for the creatures owned and for the size of the box, so the box is exactly full.
constexpr int kOwned = 1000;

// Writes a species list with ids 1 to 50 and elements cycling through 0 to 4, then has the data
// manager load it. If saving fails, && stops there and the load isn't tried.
bool loadSpecies() {
    std::string rows;
    for (int id = 1; id <= kSpecies; ++id) {
        if (id > 1) rows += ',';
        rows +=
            "{\"id\":" + std::to_string(id) + ",\"element1\":" + std::to_string(id % 5) + ",\"max_lv\":50}";
    }
    const std::string json = "{\"list\":[" + rows + "]}";
    namespace Paths = Fenwaro::DLResourcesPath;
    return Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
               Paths::getZelvakDataFilePath(), Paths::getDataFileBFKey(), json.data(), json.size()) &&
           Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData();
}

// 1,000 owned creatures and a box of 1,000 places, as a user status answer leaves them.
void fillOwned() {
    engine::ValueVector owned;
    // Species and level both follow i % 50, so each species is owned 20 times, always at the level
    // equal to its id: i = 50 gives owned id 51, species 1, level 1. The highest level, 50, is
    // just the `max_lv` written by loadSpecies.
    for (int i = 0; i < kOwned; ++i)
        owned.push_back(engine::Value(engine::ValueMap{
            {"user_zelvak_id", i + 1}, {"zelvak_id", i % kSpecies + 1}, {"level", i % 50 + 1}, {"exp", 0}}));
    // One answer serves both writers below: the box size and the creatures sit side by side under
    // data.user.
    const engine::ValueMap user{{"max_zelvak_box", kOwned}, {"user_zelvaks", owned}};
    const engine::ValueMap answer{{"data", engine::ValueMap{{"user", user}}}};
    Fenwaro::Data::Server::DataWriter::updateUserData(answer);
    Fenwaro::Data::Server::DataWriter::updateUserZelvakData(answer);
}

struct Box {
    fwtest::TempDir dir{"fw-box-bench"};
    engine::testing::TestApp app;
    // The writable path comes first, as loadSpecies saves its file and reads it back.
    Box() {
        engine::Files::getInstance().setWritablePath(dir.path());
        if (!loadSpecies()) std::abort();
        Fenwaro::Scenes::registerZelvakIconStandIns();
        fillOwned();
    }
    // Resets the path while `dir` still exists; members are destroyed only after this body.
    ~Box() { engine::Files::getInstance().setWritablePath({}); }
};

void BM_BuildBoxOf1000(benchmark::State& state) {
    Box box;
    for (auto _ : state) {
        // The grid is neither added to a scene nor stepped, so building it is timed without any
        // frame.
        engine::RefPtr<ZelvakIconListView> grid(
            ZelvakIconListView::create(ZelvakIconListView::UserBox, false, 90));
        benchmark::DoNotOptimize(grid.get());
    }
}
BENCHMARK(BM_BuildBoxOf1000)->Unit(benchmark::kMillisecond);

void BM_ScrollBoxOf1000OneScreenAFrame(benchmark::State& state) {
    Box box;
    engine::Scene* scene = engine::Scene::create();
    ZelvakIconListView* grid = ZelvakIconListView::create(ZelvakIconListView::UserBox, false, 90);
    grid->showLevel();
    scene->addChild(grid);
    engine::Director::getInstance()->runWithScene(scene);
    box.app.step(2);
    // The smallest offset is negative, so `range` is the positive distance the grid can scroll.
    const float range = -grid->minContainerOffset().y;
    float y = 0;
    for (auto _ : state) {
        // Offsets start from -range and rise by 673 a frame. The test looks ahead, so the offset
        // never passes 0: with a range of 1,500, y goes 673, 1,346 and back to 0.
        y = y + 673 > range ? 0 : y + 673;
        grid->setContentOffset({0, -range + y});
        box.app.step();
    }
    // Inverted rates give time divided by value. For 600 frames in 3 s, `frame_time` is 3 / 600 =
    // 0.005 s and `budget_share` is 3 / (600 / 60) = 0.3 of a frame at 60 a second; a share above
    // 1 means the frame is too slow.
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frame_time"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["budget_share"] =
        benchmark::Counter(frames * (1.0 / 60), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollBoxOf1000OneScreenAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
