#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <SQLiteCpp/Database.h>

#include "engine/core/Director.h"
#include "engine/render/GeneratedFrame.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace menutest {

// A menu page test: the local server with its seeded players (and the maker's web pages), a running
// scene with the fake menu around the page, the menu's stand-in frames, and reading and answering the
// game's dialogs.
class MenuPageTest : public endpoint_test::EndpointTest {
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
    // The front-most open dialog of type D anywhere under the running scene, or null.
    template <class D>
    static D* findDialog() {
        D* found = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* d = dynamic_cast<D*>(child); d && d->isVisible()) found = d;
                walk(child);
            }
        };
        walk(engine::Director::getInstance()->getRunningScene());
        return found;
    }
    // The title and message of the open message dialog, joined by " | ", or "(none)".
    static std::string messageText() {
        auto* d = findDialog<Keltra::MessageDialog>();
        return d ? d->getTitleLabel()->getString() + " | " + d->getMessageLabel()->getString() : "(none)";
    }
    // Lets the open message dialog finish showing, then taps its OK and lets it close.
    void pressOK() {
        mApp.advance(0.3);
        auto* d = findDialog<Keltra::MessageDialog>();
        ASSERT_NE(d, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(d->getButton()));
        mApp.advance(0.5);
    }
    static std::string screenshotFolder() {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        return dir ? dir : ::testing::TempDir();
    }

    std::unique_ptr<menutest::FakeMenuManager> mManager;
};

}  // namespace menutest
