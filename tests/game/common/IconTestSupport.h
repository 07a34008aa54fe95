/*
 * Gives icon tests an app whose files live in a temporary directory, master data to look creatures
 * up in, a running scene, and a listener that writes down what an icon reports. Species travel the
 * real way: loadSpecies turns them into JSON, saves that encrypted and has the manager read it
 * back. A test therefore calls loadSpecies before it creates anything that depends on a creature's
 * data.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/common/ZelvakIconTapListener.h"
#include "keltra/services/FileUtils.h"
#include "keltra/services/TimeUtils.h"
#include "tests/support/TempDir.h"

namespace icontest {

// One species of the test's master data.
struct Species {
    int id;
    int element1;
    int element2;
    // The defaults let a test give just the id and the two elements, as in {7, 2, 6}.
    int rarity = 2;
    int maxLv = 50;
};

// A headless app over an empty writable directory, with the species loaded as data sync loads them
// (encrypted creature file, then the manager).
class Fixture : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the directory already has its path here.
    Fixture() { engine::Files::getInstance().setWritablePath(mDir.path()); }
    // This body runs before mDir is destroyed, so the process-wide path is cleared while the
    // directory object still exists.
    ~Fixture() override { engine::Files::getInstance().setWritablePath({}); }

    void loadSpecies(const std::vector<Species>& species) {
        std::string rows;
        for (const Species& s : species) {
            // The comma goes in front of every row but the first, so an empty list still gives
            // valid JSON, {"list":[]}.
            if (!rows.empty()) rows += ',';
            rows += "{\"id\":" + std::to_string(s.id) + ",\"element1\":" + std::to_string(s.element1) +
                    ",\"element2\":" + std::to_string(s.element2) +
                    ",\"rarity\":" + std::to_string(s.rarity) + ",\"max_lv\":" + std::to_string(s.maxLv) +
                    ",\"type1\":1,\"type2\":4}";
        }
        const std::string json = "{\"list\":[" + rows + "]}";
        const auto& files = *Keltra::FileUtils::getInstance();
        ASSERT_TRUE(files.saveDataToFileWithBlowfish(Fenwaro::DLResourcesPath::getZelvakDataFilePath(),
                                                     Fenwaro::DLResourcesPath::getDataFileBFKey(),
                                                     json.data(), json.size()));
        // Must come after the save, since the manager loads what is in the file.
        ASSERT_TRUE(Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData());
    }

    // A running scene to put nodes on.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // One step lets the scene take over before a test adds nodes to it.
        app.step();
        return scene;
    }

    // Declared before the app and so destroyed after it: the app shuts down while the directory is
    // still there.
    fwtest::TempDir mDir{"fw-icons"};
    engine::testing::TestApp app;
};

// Everything an icon tells its listener, with the milliseconds since the touch began.
struct RecordingListener : Fenwaro::Scenes::ZelvakIconTapListener {
    std::vector<std::string> events;
    std::int64_t began = 0;
    // Stays at -1 until a long tap arrives, so no long tap can be told from one after 0 ms.
    std::int64_t longTapAfter = -1;
    virtual ~RecordingListener() = default;

    void onIconTapped(Fenwaro::Scenes::ZelvakIcon*) override { events.push_back("tap"); }
    void onIconLongTapped(Fenwaro::Scenes::ZelvakIcon*) override {
        events.push_back("long");
        // Means something only after onIconTouchBegan has set `began`; without it the result would
        // be the plain clock value.
        longTapAfter = Keltra::getMilliTime() - began;
    }
    void onIconTouchBegan(Fenwaro::Scenes::ZelvakIcon*) override {
        events.push_back("began");
        began = Keltra::getMilliTime();
    }
    void onIconTouchEnded(Fenwaro::Scenes::ZelvakIcon*) override { events.push_back("ended"); }
};

using Events = std::vector<std::string>;

}  // namespace icontest
