#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "devserver/resources/ResourceFixtures.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/DesktopHost.h"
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
#include "game/scenes/gacha/GachaStandIns.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace gachatest {

// Owned creatures of the fixture, by rarity of their species in the local server's master data.
struct Owned {
    int userZelvakId;
    int zelvakId;
    int rarity;
};
inline constexpr Owned kOwned[] = {
    {101, 26, 1}, {102, 1, 2}, {103, 16, 3}, {104, 2, 4}, {105, 3, 5},
    {106, 36, 6}, {107, 4, 2}, {108, 5, 4},  {109, 7, 2}, {110, 10, 2},
};
inline constexpr int kUnknownUserZelvakId = 999;

// A headless app with the local server's creature data, pictures and icon atlases in the writable
// directory as a download leaves them, the owned creatures above, the desktop host's indicator record,
// and a random device that counts.
struct Fixture : ::testing::Test {
    engine::testing::TestApp app;
    std::uint32_t draws = 0;

    void SetUp() override {
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        engine::setRandomDeviceSource([this] { return 0x9e3779b9u * ++draws; });
        engine::installDesktopHost();
        engine::resetDesktopHostRecord();
        namespace Paths = Fenwaro::DLResourcesPath;
        const auto& store = *Keltra::FileUtils::getInstance();
        for (const auto& file :
             devserver::makeFixtureFiles(std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data")) {
            if (file.type != Paths::Zelvak && file.type != Paths::Data) continue;
            const std::string path = Paths::getRootPathWithType(file.type) + "/" + file.name;
            ASSERT_TRUE(store.saveDataToFile(path, file.bytes.data(), file.bytes.size())) << path;
        }
        ASSERT_TRUE(Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Scenes::loadAllZelvakIconAtlas());
        Fenwaro::Scenes::registerZelvakIconStandIns();
        Fenwaro::Scenes::Status::registerStatusStandIns();
        Fenwaro::Scenes::Gacha::registerGachaStandIns();

        using engine::ValueMap;
        using engine::ValueVector;
        ValueVector owned;
        for (const Owned& o : kOwned)
            owned.push_back(
                ValueMap{{"user_zelvak_id", o.userZelvakId}, {"zelvak_id", o.zelvakId}, {"level", 1}});
        Fenwaro::Data::Server::DataWriter::updateUserZelvakData(
            ValueMap{{"data", ValueMap{{"user", ValueMap{{"user_zelvaks", owned}}}}}});
    }
    void TearDown() override { engine::setRandomDeviceSource(nullptr); }

    // Runs `scene` (replacing the running one, if any) and lets it finish entering.
    void run(engine::Scene* scene) { openingtest::startScene(app, scene); }

    // The screen layer of the running scene (of the incoming one during a transition), as T.
    template <class T>
    T* screen() const {
        return openingtest::screenOf<T>(app);
    }

    // Sound effects played so far whose file name contains `name`.
    int effects(const std::string& name) const {
        int n = 0;
        for (const std::string& call : app.audio().callsNamed("playEffect"))
            n += call.find(name) != std::string::npos;
        return n;
    }

    // Steps frames until `condition` holds; false when `seconds` pass first.
    template <class Condition>
    bool stepUntil(Condition condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) + 1; ++frame) {
            if (condition()) return true;
            app.step();
        }
        return condition();
    }
};

// The node at a tag path below `root` ("2/1/3"), or null.
inline engine::Node* nodeAt(const engine::Node* root, const std::string& path) {
    const engine::Node* node = root;
    std::size_t from = 0;
    while (node && from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        node = node->getChildByTag(std::stoi(path.substr(from, to - from)));
        from = to + 1;
    }
    return const_cast<engine::Node*>(node);
}

// Children of `node` of class T.
template <class T>
std::vector<T*> childrenOf(const engine::Node* node) {
    std::vector<T*> out;
    if (node)
        for (engine::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
    return out;
}

}  // namespace gachatest
