// The tutorial's last step against the local server: the gacha top and the stone page in the tutorial
// menu, the paid draw that finishes the tutorial, the tutorial gacha scene back to the stone page, and the
// closing message into the normal menu at home.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/WebView.h"
#include "game/data/server/GachaDataManager.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialGachaScene.h"
#include "game/scenes/tutorial/menu/TutorialGachaTopContents.h"
#include "game/scenes/tutorial/menu/TutorialGachaZelvakStoneContents.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/api/EndpointTestSupport.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
using Item = Fenwaro::Scenes::Menu::MenuTabItem;
using Fenwaro::Scenes::Menu::GachaDrawContents;
using Fenwaro::Scenes::Opening::HandOver;

class TutorialGachaTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kShowIndicator, [this](const engine::HostArgs&) -> engine::HostResult {
                ++mIndicatorShows;
                return {};
            });
        HandOver::setMenuFactory([this](int entrance) {
            mNormalMenuEntrance = entrance;
            return engine::Scene::create();
        });
        loginAs(2);
    }

    // Player 2 with `stones`, the mirror loaded, and the tutorial menu running at `progress`.
    Tutorial::MenuScene* openAt(int progress, int stones = 10) {
        onServer("UPDATE users SET stones = " + std::to_string(stones) + " WHERE id = 2");
        loadStatus();
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(progress));
        return run(Tutorial::MenuScene::createScene());
    }
    Tutorial::MenuScene* run(engine::Scene* scene) {
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        auto* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        mApp.step();
        mMenu = running<Tutorial::MenuScene>();
        return mMenu.get();
    }
    // The stone page reached from the gacha top as a player gets there.
    Tutorial::GachaZelvakStoneContents* openStonePage(int stones = 10) {
        if (!openAt(8, stones)) return nullptr;
        tapRow(1);
        mApp.advance(1.0);
        return page<Tutorial::GachaZelvakStoneContents>();
    }
    void onServer(const std::string& sql) {
        mServer->game().database().transact([&](SQLite::Database& db) { db.exec(sql); });
    }
    template <class T>
    static T* running() {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    template <class T>
    T* page() const {
        return mMenu ? dynamic_cast<T*>(mMenu->getCurrentContents()) : nullptr;
    }
    int currentId() const {
        return mMenu && mMenu->getCurrentContents() ? mMenu->getCurrentContents()->getContentsId() : -1;
    }
    // Taps row `row` of the gacha top where it is on screen.
    void tapRow(long row) {
        auto* top = page<Tutorial::GachaTopContents>();
        ASSERT_NE(top, nullptr);
        engine::TableView* table = top->getTableView();
        ASSERT_NE(table->cellAtIndex(row), nullptr) << row;
        const engine::Size cell = top->tableCellSizeForIndex(table, row);
        mApp.tap(table->getContainer()->convertToWorldSpace(table->offsetFromIndex(row) +
                                                            engine::Vec2(cell.width / 2, cell.height / 2)));
        mApp.step();
    }
    static float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }
    static void useVisibleWidth(float width) {
        engine::Director::getInstance()->getView()->setFrameSize({width, 1280});
    }
    // The world rectangle lit last, from what was drawn; empty when nothing is lit.
    engine::Rect litRect() const {
        const engine::TrianglesCommand* lit = nullptr;
        for (const auto& c : mApp.lastFrame().commands)
            if (const auto* t = std::get_if<engine::TrianglesCommand>(&c);
                t && t->blend == engine::BlendMode::Brighten && t->vertices.size() >= 6)
                lit = t;
        if (!lit) return {};
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto it = lit->vertices.end() - 6; it != lit->vertices.end(); ++it) {
            const engine::Vec2 p = lit->transform.apply(*it);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    engine::Sprite* arrow() const { return mMenu->getSupportLayer()->getArrow(); }
    // Where the bouncing arrow was put: the lowest point it passes over two seconds of bouncing.
    engine::Vec2 arrowPlace() {
        engine::Vec2 low = arrow()->getPosition();
        for (int frame = 0; frame < 120; ++frame) {
            mApp.step();
            if (arrow()->getPositionY() < low.y) low = arrow()->getPosition();
        }
        return low;
    }
    static void expectRect(const engine::Rect& got, const engine::Rect& want) {
        EXPECT_NEAR(got.origin.x, want.origin.x, 0.01f);
        EXPECT_NEAR(got.origin.y, want.origin.y, 0.01f);
        EXPECT_NEAR(got.size.width, want.size.width, 0.01f);
        EXPECT_NEAR(got.size.height, want.size.height, 0.01f);
    }
    // The draw button's own world rectangle.
    static engine::Rect buttonRect(Tutorial::GachaZelvakStoneContents* stone) {
        engine::Node* button = stone->part(GachaDrawContents::kManyTag);
        const engine::Rect box = button->getBoundingBox();
        return {button->getParent()->convertToWorldSpace(box.origin), box.size};
    }
    template <class T>
    static int countUnder(engine::Node* node) {
        int n = 0;
        for (engine::Node* child : node->getChildren())
            n += (dynamic_cast<T*>(child) ? 1 : 0) + countUnder<T>(child);
        return n;
    }
    std::size_t callsTo(const std::string& path) const { return mServer->api().receivedCalls(path).size(); }
    bool allTabsLocked() const {
        for (int item = 0; item < Item::kItemCount; ++item)
            if (mMenu->isMenuTabEnabled(item)) return false;
        return true;
    }
    Keltra::MessageDialog* message() const {
        Keltra::MessageDialog* found = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* d = dynamic_cast<Keltra::MessageDialog*>(child); d && d->isVisible()) found = d;
                walk(child);
            }
        };
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) walk(scene);
        return found;
    }
    std::string messageText() const {
        return message() ? message()->getMessageLabel()->getString() : "(none)";
    }
    void pressOK() {
        mApp.advance(0.3);
        ASSERT_NE(message(), nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(message()->getButton()));
        mApp.advance(0.5);
    }
    void screenshot(const std::string& name) {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        const std::string folder = dir ? dir : mDir.path();
        engine::Files::getInstance().createDirectories(folder);
        ASSERT_TRUE(mApp.screenshot(folder + "/" + name + ".png"));
    }

    engine::RefPtr<Tutorial::MenuScene> mMenu;
    std::optional<int> mNormalMenuEntrance;
    int mIndicatorShows = 0;
};

TEST_F(TutorialGachaTest, TheGachaTopLightsTheStoneRowAndOnlyThatRowActs) {
    struct Case {
        long row;
        bool acts;
        float width;
    };
    for (const Case& c : {Case{0, false, 720}, Case{1, true, 720}, Case{1, true, 960}}) {
        SCOPED_TRACE(std::to_string(c.row) + " at " + std::to_string(c.width));
        useVisibleWidth(c.width);
        ASSERT_NE(openAt(8), nullptr);
        auto* top = page<Tutorial::GachaTopContents>();
        ASSERT_NE(top, nullptr) << "the tutorial's own gacha top";
        EXPECT_EQ(currentId(), 42);
        EXPECT_FALSE(top->isSubContents());
        mApp.step();
        expectRect(litRect(), {c.width / 2 - 314, 741 - 116, 620, 94});
        const engine::Vec2 place = arrowPlace();
        EXPECT_FLOAT_EQ(place.x, c.width / 2);
        EXPECT_NEAR(place.y, 835 - 116, 0.5f) << "over row 1";
        EXPECT_TRUE(allTabsLocked());
        EXPECT_EQ(countUnder<engine::WebView>(top), 0) << "no message of the offer";

        tapRow(c.row);
        mApp.advance(1.0);
        EXPECT_EQ(currentId(), c.acts ? 44 : 42);
        if (c.acts) {
            auto* stone = page<Tutorial::GachaZelvakStoneContents>();
            ASSERT_NE(stone, nullptr) << "the tutorial's own stone page";
            EXPECT_FALSE(stone->isSubContents()) << "no back button";
        }
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), 8);
    }
}

TEST_F(TutorialGachaTest, TheGachaTabOpensTheTutorialGachaTop) {
    ASSERT_NE(openAt(6), nullptr);
    mApp.advance(0.5);
    mMenu->enableMenuTab(Item::Gacha);
    mMenu->onTapGacha(nullptr, engine::ControlEvent::TouchUpInside);
    mApp.advance(1.0);
    EXPECT_NE(page<Tutorial::GachaTopContents>(), nullptr);
    EXPECT_TRUE(allTabsLocked()) << "the new page locked the tabs again";
}

TEST_F(TutorialGachaTest, TheDrawButtonIsLitTwoPointsNarrowerAndRaisedByTwoWhereverTheCentreIs) {
    for (float width : {720.0f, 960.0f}) {
        SCOPED_TRACE(width);
        useVisibleWidth(width);
        ASSERT_FLOAT_EQ(visibleWidth(), width);
        auto* stone = openStonePage();
        ASSERT_NE(stone, nullptr);
        const engine::Rect button = buttonRect(stone);
        EXPECT_NEAR(button.origin.x, width / 2 - 77, 0.01f) << "the button moves with the centre";
        expectRect(litRect(),
                   {button.origin.x, button.origin.y + 2, button.size.width - 2, button.size.height});
        ASSERT_TRUE(arrow()->isVisible());
        const engine::Vec2 place = arrowPlace();
        EXPECT_FLOAT_EQ(place.x, width / 2);
        EXPECT_NEAR(place.y, button.origin.y + button.size.height, 0.5f) << "on the button's top edge";
        EXPECT_TRUE(allTabsLocked());
    }
}

TEST_F(TutorialGachaTest, TheDrawSendsTheNormalPaidDrawOfOneAndFinishesTheTutorialOnlyOnSuccess) {
    auto* stone = openStonePage();
    ASSERT_NE(stone, nullptr);
    const Fenwaro::Data::GachaInfo* gacha =
        Fenwaro::Data::Server::GachaDataManager::getInstance()->getValidGachaInfo(1);
    ASSERT_NE(gacha, nullptr);

    answerOnce("gacha/paid", 500, "");
    mApp.tap(engine::testing::TestApp::centerOf(stone->part(GachaDrawContents::kManyTag)));
    ASSERT_TRUE(mApp.runUntil([&] { return message() != nullptr; }));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 8) << "a failed draw finishes nothing";
    EXPECT_EQ(currentId(), 44);
    pressOK();

    mApp.tap(engine::testing::TestApp::centerOf(stone->part(GachaDrawContents::kManyTag)));
    ASSERT_TRUE(mApp.runUntil([] { return running<Tutorial::GachaScene>() != nullptr; }));
    const auto calls = mServer->api().receivedCalls("gacha/paid");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().dataFields.at("count"), "1");
    EXPECT_EQ(calls.back().dataFields.at("gacha_id"), std::to_string(gacha->getId()));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 9);
    auto* scene = running<Tutorial::GachaScene>();
    EXPECT_EQ(scene->getResults(),
              std::vector<int>{mirror().getUserZelvakInfoList().back()->getUserZelvakId()});
    EXPECT_FALSE(Fenwaro::Scenes::Gacha::GachaScene::isFriendGacha());
}

TEST_F(TutorialGachaTest, TheGachaSceneFadesToBlackIntoTheTutorialMenuOnTheStonePageWithoutTheIndicator) {
    onServer("UPDATE users SET stones = 10 WHERE id = 2");
    loadStatus();
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    const int drawn = mirror().getUserZelvakInfoList().back()->getUserZelvakId();
    run(Tutorial::GachaScene::createScene({drawn}, {}));
    auto* scene = running<Tutorial::GachaScene>();
    ASSERT_NE(scene, nullptr);
    mApp.advance(0.5);
    scene->transitionToMenuScene();
    scene->transitionToMenuScene();
    mApp.advance(0.7);
    EXPECT_EQ(running<Tutorial::GachaScene>(), scene) << "still fading";
    ASSERT_TRUE(mApp.runUntil([] { return running<Tutorial::MenuScene>() != nullptr; }, 2));
    mMenu = running<Tutorial::MenuScene>();
    EXPECT_NE(page<Tutorial::GachaZelvakStoneContents>(), nullptr);
    EXPECT_EQ(mIndicatorShows, 0);
    EXPECT_FALSE(mNormalMenuEntrance) << "the menu came once, and it is the tutorial's";
}

TEST_F(TutorialGachaTest, TheClosingMessageComesAfterAMomentAndItsOKOpensTheNormalMenuAtHome) {
    ASSERT_NE(openAt(9), nullptr);
    EXPECT_EQ(message(), nullptr) << "not at once";
    mApp.advance(0.1);
    EXPECT_EQ(messageText(), Tutorial::GachaZelvakStoneContents::kFinishedMessage);
    EXPECT_FALSE(arrow()->isVisible()) << "nothing is pointed at";

    // A closed guard keeps the player here.
    Keltra::TransitionSupport::getInstance() = false;
    pressOK();
    EXPECT_FALSE(mNormalMenuEntrance);

    ASSERT_NE(openAt(9), nullptr);
    mApp.advance(0.1);
    pressOK();
    EXPECT_EQ(mNormalMenuEntrance, std::optional<int>(0));
    EXPECT_EQ(running<Tutorial::MenuScene>(), nullptr);
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 9);
}

TEST_F(TutorialGachaTest, TooFewStonesLightNothingAndLeadToTheNormalMenuWithTheDrawStillAhead) {
    auto* stone = openStonePage(4);
    ASSERT_NE(stone, nullptr);
    EXPECT_FALSE(stone->part(GachaDrawContents::kManyTag)->isVisible());
    mApp.step();
    EXPECT_EQ(litRect().size.width, 0) << "no spotlight on a hidden button";
    EXPECT_FALSE(arrow()->isVisible());
    ASSERT_TRUE(mApp.runUntil([&] { return message() != nullptr; }, 1));
    EXPECT_EQ(messageText(), "ゼルバク石が足りません");
    pressOK();
    EXPECT_EQ(mNormalMenuEntrance, std::optional<int>(0));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 8) << "the guided draw waits for enough stones";
    EXPECT_EQ(callsTo("gacha/paid"), 0u);
}

TEST_F(TutorialGachaTest, Screenshots) {
    ASSERT_NE(openAt(8), nullptr);
    mApp.advance(0.2);
    screenshot("tutorial_gacha_top");
    tapRow(1);
    mApp.advance(1.0);
    screenshot("tutorial_gacha_stone");
    ASSERT_NE(openAt(9), nullptr);
    mApp.advance(0.5);
    screenshot("tutorial_gacha_finished");
}

}  // namespace
