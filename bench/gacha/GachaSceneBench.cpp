// The busiest frame of a draw: the thrown fire ball, the five thunder bolts, the smoke at the shrine and
// a ten-creature grid all at once over the shrine's layout, stepped and drawn headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FrameCost.h"
#include "devserver/resources/ResourceFixtures.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/gacha/GachaPluralZelvakLayer.h"
#include "game/scenes/gacha/GachaScene.h"
#include "keltra/services/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using Fenwaro::Scenes::Gacha::GachaPluralZelvakLayer;
using Fenwaro::Scenes::Gacha::GachaScene;

// The local server's creatures in the writable directory, ten of them owned.
struct Draw {
    // Declared first, so the folder is destroyed last, after `app`.
    fwtest::TempDir dir{"fw-gacha-bench"};
    engine::testing::TestApp app;
    std::vector<int> results;

    // The order matters: the writable path is set before the files are saved, and the files are
    // saved before loadLocalData and the icon atlases read them. A failed step aborts, so a scene
    // without its creatures is never timed.
    Draw() {
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        engine::Files::getInstance().setWritablePath(dir.path());
        namespace Paths = Fenwaro::DLResourcesPath;
        const auto& store = *Keltra::FileUtils::getInstance();
        for (const auto& file :
             devserver::makeFixtureFiles(std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data")) {
            // Other kinds of fixture file are skipped; only the creatures' files and the data
            // files are written.
            if (file.type != Paths::Zelvak && file.type != Paths::Data) continue;
            if (!store.saveDataToFile(Paths::getRootPathWithType(file.type) + "/" + file.name,
                                      file.bytes.data(), file.bytes.size()))
                std::abort();
        }
        if (!Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData() ||
            !Fenwaro::Scenes::loadAllZelvakIconAtlas())
            std::abort();
        Fenwaro::Scenes::registerZelvakIconStandIns();
        engine::ValueVector owned;
        // Owned ids run from 100 to 109 and species from 1 to 28 in steps of three. `results`
        // holds the same owned ids, so each drawn creature is found among those the player has.
        for (int i = 0; i < 10; ++i) {
            results.push_back(100 + i);
            owned.push_back(
                engine::ValueMap{{"user_zelvak_id", 100 + i}, {"zelvak_id", 1 + i * 3}, {"level", 1}});
        }
        Fenwaro::Data::Server::DataWriter::updateUserZelvakData(engine::ValueMap{
            {"data", engine::ValueMap{{"user", engine::ValueMap{{"user_zelvaks", owned}}}}}});
    }
    // Runs before the members are destroyed, so the path no longer points at the folder when it is
    // removed.
    ~Draw() { engine::Files::getInstance().setWritablePath({}); }

    // The moment the thunder is at its brightest, with the grid already over it.
    void setUp() {
        // A new scene for each iteration, as the effects below run only once through. The first
        // call starts the director; later calls replace the scene left by the iteration before.
        engine::Scene* scene = GachaScene::createScene(results, {});
        if (!scene) std::abort();
        auto* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        app.step();
        // The cast is unchecked: it relies on createScene putting the GachaScene first among the
        // scene's children.
        auto* gacha = static_cast<GachaScene*>(scene->getChildren().front());
        app.advance(0.25);
        app.drag({{360, 510}, {360, 300}}, 0.1);
        // The end of ZoomIn and the shrine hit are signalled by hand right after the drag, without
        // waiting for the animations that would lead to them, so that ball, thunder and smoke
        // overlap. The callback is looked up by the name a layout would use.
        gacha->completedAnimationSequenceNamed("ZoomIn");
        gacha->onResolveCallFuncSelector("onShrineHit")(gacha);
        GachaPluralZelvakLayer* grid = GachaPluralZelvakLayer::create(results, {}, nullptr);
        grid->setPosition({360, 640});
        gacha->addChild(grid);
        // Leaves the effects and the grid partway through, so the next step, the timed one, draws
        // them together.
        app.advance(0.4);
    }
};

// Each timed frame costs about 0.75 s of untimed game time in setUp.
void BM_ThunderSmokeAndTenCardsOneFrame(benchmark::State& state) {
    Draw draw;
    for (auto _ : state) {
        state.PauseTiming();
        draw.setUp();
        state.ResumeTiming();
        draw.app.step();
    }
    benchsupport::reportFrameCost(state);
}
// The count is fixed because the library would otherwise choose it from the short timed part alone
// and repeat the long setup far more often.
BENCHMARK(BM_ThunderSmokeAndTenCardsOneFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
