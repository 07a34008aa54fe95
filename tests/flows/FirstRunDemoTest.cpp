// `--demo first-run` starts the game from the splash in a settings folder of its own that holds nothing
// yet, so the terms come first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/opening/UserPolicyScene.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

// Checks the demo's storage before the scene runs, then lets the scene run to see which screen a
// player without stored settings reaches.
TEST(FirstRunDemoTest, StartsFromTheSplashInAnEmptyFolderOfItsOwn) {
    engine::testing::TestApp app;
    engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                 "/res/placeholder_sizes.txt");
    engine::Files::getInstance().setWritablePath(::testing::TempDir());
    // Creating the demo moves the writable path, so the folder is read back only afterwards.
    engine::Scene* scene = demos::create("first-run");
    ASSERT_NE(scene, nullptr);
    const std::filesystem::path folder = engine::Files::getInstance().getWritablePath();
    EXPECT_NE(folder.string().find("fenwaro-first-run-"), std::string::npos) << folder;
    EXPECT_EQ(engine::SettingsStore::getInstance().getFilePath(), (folder / "settings.json").string());
    // This has to come before the scene runs, since the running game may store settings.
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.json")) << "nothing stored yet";

    engine::Director::getInstance()->runWithScene(scene);
    // One second of game time takes the scene from the splash to the terms.
    app.advance(1.0);
    EXPECT_NE(openingtest::screenOf<Fenwaro::Scenes::Opening::UserPolicyScene>(app), nullptr)
        << "no terms agreed in the fresh folder";
    // With an error code remove_all does not throw, so a failed clean-up does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
