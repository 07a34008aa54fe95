#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "devserver/resources/ResourceFixtures.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/evolution/ResultSceneStandIns.h"
#include "game/scenes/gacha/GachaStandIns.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/services/FileUtils.h"

namespace resulttest {

// A headless app with the layouts of the source tree and the local server's master data, level tables,
// creature pictures and icon atlases in the writable directory as a download leaves them.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        namespace Paths = Fenwaro::DLResourcesPath;
        const auto& store = *Keltra::FileUtils::getInstance();
        for (const auto& file : devserver::makeFixtureFiles(FENWARO_SOURCE_DIR "/devserver/data")) {
            const std::string path = Paths::getRootPathWithType(file.type) + "/" + file.name;
            ASSERT_TRUE(store.saveDataToFile(path, file.bytes.data(), file.bytes.size())) << path;
        }
        ASSERT_TRUE(Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Scenes::loadAllZelvakIconAtlas());
        Fenwaro::Scenes::registerZelvakIconStandIns();
        Fenwaro::Scenes::Status::registerStatusStandIns();
        Fenwaro::Scenes::Evolution::registerResultSceneStandIns();
        Fenwaro::Scenes::Gacha::registerGachaStandIns();
    }

    // Owned creatures as an answer's `data/user/user_zelvaks` leaves them.
    static void own(const std::vector<engine::ValueMap>& creatures) {
        engine::ValueVector rows(creatures.begin(), creatures.end());
        Fenwaro::Data::Server::DataWriter::updateUserZelvakData(
            engine::ValueMap{{"data", engine::ValueMap{{"user", engine::ValueMap{{"user_zelvaks", rows}}}}}});
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    template <class T>
    static T* layerOf(const engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    // The menu stand-in the result scenes return to, when it is running.
    static bool menuIsRunning() {
        return layerOf<Fenwaro::Scenes::Opening::HandOverPlaceholderScene>(director()->getRunningScene()) !=
               nullptr;
    }

    // How often an effect (a name of ResourcesPath::SE) has been played.
    int played(const std::string& effect) const {
        int count = 0;
        for (const std::string& call : app.audio().callsNamed("playEffect"))
            if (call.find(effect + ".ogg") != std::string::npos) ++count;
        return count;
    }

    // Screenshots at moments (seconds from now, rising) into FENWARO_SCREENSHOT_DIR or the test's
    // temporary folder, named "<name>.png".
    void shoot(const std::vector<std::pair<double, std::string>>& moments) {
        const char* env = std::getenv("FENWARO_SCREENSHOT_DIR");
        const std::string folder = env ? env : ::testing::TempDir();
        double now = 0;
        for (const auto& [at, name] : moments) {
            app.advance(at - now);
            now = at;
            EXPECT_TRUE(app.screenshot(folder + "/" + name + ".png")) << name;
        }
        std::cout << "screenshots in " << folder << "\n";
    }

    engine::testing::TestApp app;
};

}  // namespace resulttest
