#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <SQLiteCpp/Database.h>

#include "engine/core/Director.h"
#include "engine/render/GeneratedFrame.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace hometest {

// A home page test: the local server with its seeded players, a running scene with the fake menu
// around the page, the menu's stand-in frames, and the maker's web pages on the same server.
class HomePageTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        ::setenv("FENWARO_WEB_URL", (mServer->baseUrl() + "/").c_str(), 1);
        Fenwaro::Scenes::Menu::registerMenuWidgetStandIns();
        Fenwaro::Scenes::registerZelvakIconStandIns();  // the scroll bar's frames
        engine::addGeneratedFrame("pane_common_009.png", 96, 96, [](float u, float v) {
            const bool edge = std::abs(u) > 0.9f || std::abs(v) > 0.9f;
            return edge ? engine::ShadeColor{0.85f, 0.75f, 0.45f, 1}
                        : engine::ShadeColor{0.15f, 0.18f, 0.33f, 1};
        });
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        mApp.step();
        mManager = std::make_unique<menutest::FakeMenuManager>();
    }
    void TearDown() override {
        mManager.reset();
        ::unsetenv("FENWARO_WEB_URL");
        EndpointTest::TearDown();
    }

    // Runs SQL on the server's players.
    void onServer(const std::string& sql) {
        mServer->game().database().transact([&](SQLite::Database& db) { db.exec(sql); });
    }
    // Taps the row's cell as a person would.
    void tapRow(engine::TableView* table, long row) {
        const engine::Vec2 p =
            table->getContainer()->convertToWorldSpace(table->offsetFromIndex(row) + engine::Vec2(360, 50));
        mApp.tap(p);
        mApp.step();
    }
    static std::string screenshotFolder() {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        return dir ? dir : ::testing::TempDir();
    }

    std::unique_ptr<menutest::FakeMenuManager> mManager;
};

}  // namespace hometest
