#pragma once

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/level/LevelDataManager.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/menu/zelvak/ZelvakStandIns.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/ui/MessageDialog.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/menu/MenuTestSupport.h"
#include "tests/game/tutorial/SpotlightBox.h"

namespace tutorialmenu_test {

// The tutorial menu running over the local server as player 1 (the fresh player: creature 1 leads
// party 1, 1000 money), with the level tables loaded; pages are reached as the player reaches them.
class TutorialMenuPageTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        writeMaster("player_level_list");
        writeMaster("zelvak_level_list");
        ASSERT_TRUE(Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData());
        Fenwaro::Scenes::Menu::registerZelvakPageStandIns();
        loginAs(1);
    }

    void onServer(const std::string& sql) {
        mServer->game().database().transact([&](SQLite::Database& db) { db.exec(sql); });
    }
    // Gives player 1 a level-1 creature of that species.
    void give(int userZelvakId, int zelvakId) {
        onServer(
            "INSERT INTO user_zelvaks (id, user_id, zelvak_id, exp, level, hp_bonus, attack_bonus, "
            "recovery_bonus, skill_lv, assist_skill_lv) VALUES (" +
            std::to_string(userZelvakId) + ", 1, " + std::to_string(zelvakId) + ", 0, 1, 0, 0, 0, 1, 1)");
    }
    // A wider screen: the visible width follows the window's aspect at the fixed height.
    static void useVisibleWidth(float width) {
        engine::Director::getInstance()->getView()->setFrameSize({width, 1280});
    }
    static float centre() { return engine::Director::getInstance()->getVisibleSize().width / 2; }

    // A new tutorial menu at that progress, running, its first page entered.
    Fenwaro::Scenes::Tutorial::MenuScene* openAt(int progress) {
        loadStatus();
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(progress));
        engine::Scene* scene = Fenwaro::Scenes::Tutorial::MenuScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        auto* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        mApp.step();
        mMenu = menutest::running<Fenwaro::Scenes::Tutorial::MenuScene>();
        mApp.advance(0.1);
        return mMenu.get();
    }
    Fenwaro::Scenes::Menu::ContentsArea* current() const {
        return mMenu ? mMenu->getCurrentContents() : nullptr;
    }
    template <class Page>
    Page* currentAs() const {
        return dynamic_cast<Page*>(current());
    }
    int currentId() const { return current() ? current()->getContentsId() : -1; }
    // Lets a page change finish (0.45 s) and its guide come up.
    void settle() { mApp.advance(1.0); }

    Fenwaro::Scenes::Tutorial::SupportLayer* guide() const {
        return mMenu ? mMenu->getSupportLayer() : nullptr;
    }
    // The world rectangle around every spotlight of the last frame; empty when none is drawn.
    engine::Rect spotlight() const { return tutorial_test::spotlightBox(mApp.lastFrame()); }
    // The spotlight box of a corner, as every creature page's guide draws it.
    static engine::Rect box(float x, float y) { return {x, y, 107, 107}; }
    static void expectRect(const engine::Rect& got, const engine::Rect& want, const std::string& what) {
        EXPECT_NEAR(got.origin.x, want.origin.x, 0.01f) << what;
        EXPECT_NEAR(got.origin.y, want.origin.y, 0.01f) << what;
        EXPECT_NEAR(got.size.width, want.size.width, 0.01f) << what;
        EXPECT_NEAR(got.size.height, want.size.height, 0.01f) << what;
    }
    // The lit box holds the middle of what it lights.
    static void expectInside(const engine::Node* node, const engine::Rect& lit, const std::string& what) {
        ASSERT_NE(node, nullptr) << what;
        const engine::Vec2 c = engine::testing::TestApp::centerOf(node);
        EXPECT_TRUE(lit.containsPoint(c)) << what << ": its middle is at " << c.x << "," << c.y;
    }
    // The arrow stands at x over the target and bounces 75 points around its height.
    void expectArrow(float x, float height, const std::string& what) const {
        engine::Sprite* arrow = guide()->getArrow();
        EXPECT_TRUE(arrow->isVisible()) << what;
        EXPECT_NEAR(arrow->getPositionX(), x, 0.01f) << what;
        EXPECT_NEAR(arrow->getPositionY(), height, 75.01f) << what;
    }
    std::string guideMessage() const {
        return guide() && guide()->getMessageBox()->isVisible() ? guide()->getMessageLabel()->getString()
                                                                : std::string("(none)");
    }

    // Touches row `row` of a table page, building the row as scrolling to it would.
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

    // The open message dialog anywhere under the running scene, or null.
    static Keltra::MessageDialog* dialog() {
        Keltra::MessageDialog* found = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* d = dynamic_cast<Keltra::MessageDialog*>(child); d && d->isVisible()) found = d;
                walk(child);
            }
        };
        walk(engine::Director::getInstance()->getRunningScene());
        return found;
    }
    void pressOK() {
        mApp.advance(0.3);
        Keltra::MessageDialog* d = dialog();
        ASSERT_NE(d, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(d->getButton()));
        mApp.advance(0.5);
    }
    std::size_t callsTo(const std::string& path) const { return mServer->api().receivedCalls(path).size(); }
    int played(const std::string& effect) const {
        int count = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            if (call.find(effect + ".ogg") != std::string::npos) ++count;
        return count;
    }

    // Saves the screen as `name`.png where a person can look at it.
    void screenshot(const std::string& name) {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        const std::string folder = dir ? dir : ::testing::TempDir();
        engine::Files::getInstance().createDirectories(folder);
        ASSERT_TRUE(mApp.screenshot(folder + "/" + name + ".png"));
        std::cout << "screenshot " << folder << "/" << name << ".png\n";
    }

    engine::RefPtr<Fenwaro::Scenes::Tutorial::MenuScene> mMenu;
};

}  // namespace tutorialmenu_test
