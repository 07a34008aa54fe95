// `--demo first-run`: the game as a new player meets it, from the splash, in a settings folder of its
// own that starts empty each time (no terms agreed, no account, no downloads), against the local server
// that scripts/run.sh starts. The player goes through the terms, the title, user creation, the data sync
// and the tutorial by hand; the folder is printed so a later run can be compared with it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "game/scenes/opening/SplashScene.h"

namespace demos {

engine::Scene* makeFirstRunDemo() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("fenwaro-first-run-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!fs::create_directories(folder, ec)) {
        std::fprintf(stderr, "first-run demo: cannot make %s\n", folder.c_str());
        return nullptr;
    }
    engine::Files::getInstance().setWritablePath(folder.string() + "/");
    engine::SettingsStore::getInstance().setFilePath(folder / "settings.json");
    std::printf("first run in the fresh folder %s\n", folder.c_str());
    return Fenwaro::Scenes::Opening::SplashScene::createWithSplash();
}

}  // namespace demos
