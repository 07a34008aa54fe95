#pragma once

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include <SQLiteCpp/Database.h>

#include "engine/core/Director.h"
#include "engine/render/GeneratedFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace menutest {

// Menu pages against the local server: a plain running scene with a FakeMenuManager on it, and the
// shared message dialog read and answered as a player would.
class MenuPageTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        // Missing art takes the room the desktop build gives it, so screenshots look as a run does.
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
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
        mManager = std::make_unique<FakeMenuManager>();
    }
    void TearDown() override {
        mManager.reset();
        ::unsetenv("FENWARO_WEB_URL");
        EndpointTest::TearDown();
    }

    // Shows a new page of class Page (made with `args`) as the manager's first page.
    template <class Page, class... Args>
    Page* open(Args&&... args) {
        Page* page = Page::create(std::forward<Args>(args)...);
        if (page) mManager->show(page);
        return page;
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
    static std::string screenshotFolder() {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        return dir ? dir : ::testing::TempDir();
    }

    Keltra::MessageDialog* dialog() const { return findDialog<Keltra::MessageDialog>(); }
    // The title and message of the open dialog, joined by " | ".
    std::string dialogText() const {
        Keltra::MessageDialog* d = dialog();
        return d ? d->getTitleLabel()->getString() + " | " + d->getMessageLabel()->getString()
                 : std::string("(none)");
    }
    std::string dialogMessage() const {
        Keltra::MessageDialog* d = dialog();
        return d ? d->getMessageLabel()->getString() : std::string("(none)");
    }
    // Lets the dialog finish showing, then taps its OK and lets it close.
    void pressOK() {
        mApp.advance(0.3);
        Keltra::MessageDialog* d = dialog();
        ASSERT_NE(d, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(d->getButton()));
        mApp.advance(0.5);
    }
    // Runs until a dialog is up (an answer arrived and was shown).
    bool waitForDialog() {
        return mApp.runUntil([&] { return dialog() != nullptr; });
    }
    // Saves the screen as `name`.png where a person can look at it (FENWARO_SCREENSHOT_DIR, else the
    // test's writable folder).
    void screenshot(const std::string& name) {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
        const std::string folder = dir ? dir : writable ? writable : ::testing::TempDir();
        engine::Files::getInstance().createDirectories(folder);
        ASSERT_TRUE(mApp.screenshot(folder + "/" + name + ".png"));
        std::cout << "screenshot " << folder << "/" << name << ".png\n";
    }
    // Touches row `row` of a table page, building the row as scrolling to it would when it is not shown.
    template <class Page>
    static void touchRow(Page* page, long row) {
        ASSERT_NE(page, nullptr);
        engine::TableView* table = page->getTableView();
        engine::TableViewCell* cell = table->cellAtIndex(row);
        if (!cell) cell = page->tableCellAtIndex(table, row);
        ASSERT_NE(cell, nullptr);
        cell->setIdx(row);
        page->tableCellTouched(table, cell);
    }
    std::size_t callsTo(const std::string& path) const { return mServer->api().receivedCalls(path).size(); }

    std::unique_ptr<FakeMenuManager> mManager;
};

}  // namespace menutest
