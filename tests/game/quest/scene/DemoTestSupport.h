#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "devserver/DevServer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "tests/support/TempDir.h"

namespace demotest {

// What a desktop demo needs to run headless against the local server: files and settings in a folder of
// their own, the packaged resources, the server on loopback as the game's address, and the host's
// answers a new player needs (a UUID and a network).
class LocalGame {
public:
    explicit LocalGame(const std::string& uuid, const std::string& folder = "fw-demo") : dir(folder) {
        engine::Files::getInstance().setWritablePath(dir.path());
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        engine::SettingsStore::getInstance().setFilePath(dir / "settings.json");
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        devserver::DevServer::Options options;
        options.dataDir = std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver" / "data";
        server = std::make_unique<devserver::DevServer>(options);
        started = server->start();
        ::setenv("FENWARO_API_URL", (server->baseUrl() + "/v1/").c_str(), 1);
        auto& bridge = engine::HostBridge::getInstance();
        bridge.registerHandler(engine::host::kGenerateUUID,
                               [uuid](const engine::HostArgs&) -> engine::HostResult { return uuid; });
        bridge.registerHandler(engine::host::kGetNetworkState,
                               [](const engine::HostArgs&) -> engine::HostResult { return 2; });
    }
    ~LocalGame() {
        engine::HttpClient::destroyInstance();
        server->stop();
        ::unsetenv("FENWARO_API_URL");
    }
    LocalGame(const LocalGame&) = delete;
    LocalGame& operator=(const LocalGame&) = delete;

    engine::testing::TestApp app;
    fwtest::TempDir dir;
    std::unique_ptr<devserver::DevServer> server;
    bool started = false;
};

}  // namespace demotest
