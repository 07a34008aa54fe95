#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/tutorial/TutorialBattles.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/tutorial/SpotlightBox.h"

namespace tutorial_test {

// The client's dungeon master with dungeon `dungeonId` moved to the tutorial's category (the server
// keeps its own category for it).
inline void useTutorialDungeonMaster(int dungeonId) {
    std::ifstream in(endpoint_test::sourceDir() / "devserver" / "data" / "master" / "dungeon_list.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const auto dungeon = json.find("\"id\": " + std::to_string(dungeonId) + ",");
    ASSERT_NE(dungeon, std::string::npos) << dungeonId;
    const std::string key = "\"category\": ";
    const auto category = json.find(key, dungeon);
    ASSERT_NE(category, std::string::npos) << dungeonId;
    const auto value = category + key.size();
    json.replace(value, json.find(',', value) - value, "5");
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveStringToFileWithBlowfish(
        "res/dat/dungeon_list.dat", Fenwaro::DLResourcesPath::getDataFileBFKey(), json));
    ASSERT_TRUE(
        Fenwaro::Data::Local::DungeonDataManager::getInstance()->loadDungeonList("res/dat/dungeon_list.dat"));
}

// The tutorial menu scene running against the local server, its pages reached as a player reaches
// them, and stand-ins for the three tutorial battles (scenes tagged 100, 101, 102).
class TutorialMenuTest : public menutest::MenuPageTest {
protected:
    using MenuScene = Fenwaro::Scenes::Tutorial::MenuScene;
    using Item = Fenwaro::Scenes::Menu::MenuTabItem;
    using TutorialBattle = Fenwaro::Scenes::Tutorial::TutorialBattle;

    static constexpr int kFirstBattleTag = 100;

    void SetUp() override {
        MenuPageTest::SetUp();
        // The client's clock agrees with the server's.
        mApp.clock().setEpochMilliseconds(kNow * 1000);
        for (TutorialBattle battle : {TutorialBattle::Quest1, TutorialBattle::Quest2, TutorialBattle::Quest3})
            Fenwaro::Scenes::Tutorial::TutorialBattles::setFactory(battle, [battle] {
                engine::Scene* scene = engine::Scene::create();
                scene->setTag(kFirstBattleTag + static_cast<int>(battle));
                return scene;
            });
    }
    void TearDown() override {
        mMenu = nullptr;
        MenuPageTest::TearDown();
    }

    // A new tutorial menu at `progress`, running and entered.
    MenuScene* openAt(int progress) {
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(progress));
        engine::Scene* scene = MenuScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        mApp.step(2);
        mMenu = menutest::running<MenuScene>();
        return mMenu.get();
    }
    template <class T>
    T* current() const {
        return mMenu ? dynamic_cast<T*>(mMenu->getCurrentContents()) : nullptr;
    }
    int currentId() const {
        return mMenu && mMenu->getCurrentContents() ? mMenu->getCurrentContents()->getContentsId() : -1;
    }
    // Goes to `page` as a page of the menu would, and waits until it has entered.
    void changeTo(Fenwaro::Scenes::Menu::ContentsArea* page) {
        ASSERT_NE(page, nullptr);
        mMenu->requestChangeContents(page, Fenwaro::Scenes::Menu::ContentsChangeDirection::Forward, false);
        ASSERT_TRUE(mApp.runUntil([&] { return mMenu->getCurrentContents() == page; }));
        mApp.advance(0.1);
    }
    // Taps the tab bar's item as a player would.
    void tapTab(int item) {
        mApp.tap(engine::testing::TestApp::centerOf(
            mMenu->getMenuTab()->getItem(static_cast<Item::ItemType>(item))));
        mApp.step();
    }
    // The tutorial dungeon of the master data and its stage.
    static int tutorialDungeon() {
        return Fenwaro::Scenes::Tutorial::QuestDungeonContents::tutorialDungeonId();
    }
    static int tutorialStage() {
        const auto* dungeon =
            Fenwaro::Data::Local::DungeonDataManager::getInstance()->getDungeonInfo(tutorialDungeon());
        return dungeon && !dungeon->getStages().empty() ? dungeon->getStages().front()->getId() : -1;
    }
    int runningTag() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getTag() : -1;
    }
    // Where the guide's spotlights lie on screen: the box around every lit shape, or an empty rect.
    engine::Rect litBox() const { return spotlightBox(mApp.lastFrame()); }

    engine::RefPtr<MenuScene> mMenu;
};

}  // namespace tutorial_test
