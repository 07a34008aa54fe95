#pragma once

#include <cstdlib>
#include <string>

#include "engine/render/SpriteFrameCache.h"
#include "tests/game/api/EndpointTestSupport.h"

namespace openingtest {

// The local server's fixture for the opening's screens: missing art takes the room the desktop build
// gives it, the maker's pages come from the server, and screenshots go to FENWARO_SCREENSHOT_DIR (or the
// test's temporary folder).
class OpeningServerTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        engine::SettingsStore::getInstance().setString("web_url", mServer->baseUrl() + "/");
    }

    static std::string screenshotPath(const std::string& name) {
        const char* env = std::getenv("FENWARO_SCREENSHOT_DIR");
        return (env ? std::string(env) : ::testing::TempDir()) + "/" + name;
    }
};

}  // namespace openingtest
