// The tutorial's last step against the local server: the gacha top and the stone page in the tutorial
// menu, the paid draw that finishes the tutorial, the tutorial gacha scene back to the stone page, and the
// closing message into the normal menu at home.
#include <gtest/gtest.h>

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
#include "tests/game/tutorial/TutorialMenuPageTest.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
using Item = Fenwaro::Scenes::Menu::MenuTabItem;
using Fenwaro::Scenes::Menu::GachaDrawContents;
using Fenwaro::Scenes::Opening::HandOver;
using menutest::running;

// Player 1 after the third battle, with `stones` to draw with; the normal menu's entrance recorded.
class TutorialGachaTest : public tutorialmenu_test::TutorialMenuPageTest {
protected:
    void SetUp() override {
        // The base comes first: it starts the server side, loads the level tables and logs player
        // 1 in, which the helpers below rely on.
        TutorialMenuPageTest::SetUp();
        // The gacha scene's layout.
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        // Counts each request for the indicator and answers with an empty result, so a test can
        // prove that a transition never asked for it.
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kShowIndicator, [this](const engine::HostArgs&) -> engine::HostResult {
                ++mIndicatorShows;
                return {};
            });
        // A bare scene stands in for the normal menu, so after the hand-over no tutorial menu is
        // running and the entrance number is what remains to check.
        HandOver::setMenuFactory([this](int entrance) {
            mNormalMenuEntrance = entrance;
            return engine::Scene::create();
        });
    }

    Tutorial::MenuScene* openWith(int progress, int stones = 10) {
        // The stones are written before openAt, because openAt loads the status and the pages must
        // see the new amount.
        onServer("UPDATE users SET stones = " + std::to_string(stones) + " WHERE id = 1");
        return openAt(progress);
    }
    // The stone page reached from the gacha top as a player gets there.
    Tutorial::GachaZelvakStoneContents* openStonePage(int stones = 10) {
        // Progress 8 opens on the gacha top, whose row 1 leads to the stone page. The result is
        // null when the menu doesn't open or the tap ends on another page, so callers assert it.
        if (!openWith(8, stones)) return nullptr;
        tapRow(1);
        settle();
        return currentAs<Tutorial::GachaZelvakStoneContents>();
    }
    // Taps row `row` of the gacha top where it is on screen.
    void tapRow(long row) {
        auto* top = currentAs<Tutorial::GachaTopContents>();
        ASSERT_NE(top, nullptr);
        engine::TableView* table = top->getTableView();
        ASSERT_NE(table->cellAtIndex(row), nullptr) << row;
        // The middle of the row is its offset in the container plus half the cell, turned into
        // world coordinates. Unlike touchRow, this sends a real tap through the screen, so
        // whatever lies over the row can stop it.
        const engine::Size cell = top->tableCellSizeForIndex(table, row);
        mApp.tap(table->getContainer()->convertToWorldSpace(table->offsetFromIndex(row) +
                                                            engine::Vec2(cell.width / 2, cell.height / 2)));
        mApp.step();
    }
    engine::Sprite* arrow() const { return guide()->getArrow(); }
    // Where the bouncing arrow was put: the lowest point it passes over two seconds of bouncing.
    engine::Vec2 arrowPlace() {
        // The present position is the first candidate, so the result is right even if the arrow
        // starts at its lowest point.
        engine::Vec2 low = arrow()->getPosition();
        for (int frame = 0; frame < 120; ++frame) {
            mApp.step();
            if (arrow()->getPositionY() < low.y) low = arrow()->getPosition();
        }
        return low;
    }
    // The draw button's own world rectangle.
    static engine::Rect buttonRect(Tutorial::GachaZelvakStoneContents* stone) {
        engine::Node* button = stone->part(GachaDrawContents::kManyTag);
        const engine::Rect box = button->getBoundingBox();
        // The bounding box is in the parent's coordinates, so the parent converts its origin; the
        // size is taken over unchanged.
        return {button->getParent()->convertToWorldSpace(box.origin), box.size};
    }
    // Counts the nodes of type T at every depth below `node`, without `node` itself.
    template <class T>
    static int countUnder(engine::Node* node) {
        int n = 0;
        for (engine::Node* child : node->getChildren())
            n += (dynamic_cast<T*>(child) ? 1 : 0) + countUnder<T>(child);
        return n;
    }
    bool allTabsLocked() const {
        for (int item = 0; item < Item::kItemCount; ++item)
            if (mMenu->isMenuTabEnabled(item)) return false;
        return true;
    }
    // The placeholder lets a comparison fail with readable text when no dialog is open.
    std::string messageText() const { return dialog() ? dialog()->getMessageLabel()->getString() : "(none)"; }

    // Empty until the menu factory is called. Home is entrance 0, so a plain int starting at 0
    // couldn't tell "never opened" from "opened at home".
    std::optional<int> mNormalMenuEntrance;
    int mIndicatorShows = 0;
};

TEST_F(TutorialGachaTest, TheGachaTopLightsTheStoneRowAndOnlyThatRowActs) {
    struct Case {
        long row;
        bool acts;
        float width;
    };
    // Row 0 must stay dead, while row 1 must act at both widths, which shows that the light
    // follows the centre.
    for (const Case& c : {Case{0, false, 720}, Case{1, true, 720}, Case{1, true, 960}}) {
        SCOPED_TRACE(std::to_string(c.row) + " at " + std::to_string(c.width));
        // The width is set before the menu is opened, so the page and its guide are laid out for
        // it.
        useVisibleWidth(c.width);
        ASSERT_NE(openWith(8), nullptr);
        auto* top = currentAs<Tutorial::GachaTopContents>();
        ASSERT_NE(top, nullptr) << "the tutorial's own gacha top";
        EXPECT_EQ(currentId(), 42);
        EXPECT_FALSE(top->isSubContents());
        mApp.step();
        // At width 720 the light runs from x = 46 to 666 and from y = 625 to 719; at 960 it starts
        // at x = 166.
        expectRect(spotlight(), {c.width / 2 - 314, 741 - 116, 620, 94}, "row 1");
        engine::TableView* table = top->getTableView();
        const engine::Size cell = top->tableCellSizeForIndex(table, 1);
        const engine::Vec2 middle = table->getContainer()->convertToWorldSpace(
            table->offsetFromIndex(1) + engine::Vec2(cell.width / 2, cell.height / 2));
        EXPECT_TRUE(spotlight().containsPoint(middle))
            << "the stone row lies in the light: its middle is at " << middle.x << "," << middle.y;
        const engine::Vec2 place = arrowPlace();
        EXPECT_FLOAT_EQ(place.x, c.width / 2);
        // 835 - 116 = 719 is the top edge of the light (625 + 94). The half point of tolerance is
        // there because the bounce is sampled frame by frame.
        EXPECT_NEAR(place.y, 835 - 116, 0.5f) << "over row 1";
        EXPECT_TRUE(allTabsLocked());
        EXPECT_EQ(countUnder<engine::WebView>(top), 0) << "no message of the offer";

        tapRow(c.row);
        // One second is longer than a page change, so a move wrongly started by row 0 would have
        // shown by now.
        mApp.advance(1.0);
        EXPECT_EQ(currentId(), c.acts ? 44 : 42);
        if (c.acts) {
            auto* stone = currentAs<Tutorial::GachaZelvakStoneContents>();
            ASSERT_NE(stone, nullptr) << "the tutorial's own stone page";
            EXPECT_FALSE(stone->isSubContents()) << "no back button";
        }
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), 8);
    }
}

TEST_F(TutorialGachaTest, TheGachaTabOpensTheTutorialGachaTop) {
    ASSERT_NE(openWith(6), nullptr);
    mApp.advance(0.5);
    // The tab is unlocked by hand, so the lock found at the end must come from the page that was
    // opened.
    mMenu->enableMenuTab(Item::Gacha);
    mMenu->onTapGacha(nullptr, engine::ControlEvent::TouchUpInside);
    mApp.advance(1.0);
    EXPECT_NE(currentAs<Tutorial::GachaTopContents>(), nullptr);
    EXPECT_TRUE(allTabsLocked()) << "the new page locked the tabs again";
}

TEST_F(TutorialGachaTest, TheDrawButtonIsLitTwoPointsNarrowerAndRaisedByTwoWhereverTheCentreIs) {
    for (float width : {720.0f, 960.0f}) {
        SCOPED_TRACE(width);
        useVisibleWidth(width);
        // Checks that the view took the new width, since the expected positions below are built on
        // it.
        ASSERT_FLOAT_EQ(centre(), width / 2);
        auto* stone = openStonePage();
        ASSERT_NE(stone, nullptr);
        const engine::Rect button = buttonRect(stone);
        // The left edge is 77 points left of the centre: 283 at width 720 and 403 at 960.
        EXPECT_NEAR(button.origin.x, width / 2 - 77, 0.01f) << "the button moves with the centre";
        // The light is compared with the button's measured rectangle and not with fixed numbers:
        // same left edge and height, 2 points higher, 2 points narrower.
        expectRect(spotlight(),
                   {button.origin.x, button.origin.y + 2, button.size.width - 2, button.size.height},
                   "the draw button");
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

    // Only the next call gets the 500, so the second tap below reaches the server's normal answer.
    answerOnce("gacha/paid", 500, "");
    mApp.tap(engine::testing::TestApp::centerOf(stone->part(GachaDrawContents::kManyTag)));
    ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 8) << "a failed draw finishes nothing";
    EXPECT_EQ(currentId(), 44);
    // The error dialog has to be closed before the button is tapped again.
    pressOK();

    mApp.tap(engine::testing::TestApp::centerOf(stone->part(GachaDrawContents::kManyTag)));
    ASSERT_TRUE(mApp.runUntil([] { return running<Tutorial::GachaScene>() != nullptr; }));
    const auto calls = mServer->api().receivedCalls("gacha/paid");
    ASSERT_FALSE(calls.empty());
    // The last recorded call belongs to the second tap. It asks for one draw, although the button
    // is found under kManyTag.
    EXPECT_EQ(calls.back().dataFields.at("count"), "1");
    EXPECT_EQ(calls.back().dataFields.at("gacha_id"), std::to_string(gacha->getId()));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 9);
    auto* scene = running<Tutorial::GachaScene>();
    // The scene must show exactly the creature that stands last in the mirrored list after the
    // draw.
    EXPECT_EQ(scene->getResults(),
              std::vector<int>{mirror().getUserZelvakInfoList().back()->getUserZelvakId()});
    EXPECT_FALSE(Fenwaro::Scenes::Gacha::GachaScene::isFriendGacha());
}

TEST_F(TutorialGachaTest, TheGachaSceneFadesToBlackIntoTheTutorialMenuOnTheStonePageWithoutTheIndicator) {
    loadStatus();
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    // No draw is made here; a creature the player already owns serves as the result to show.
    const int drawn = mirror().getUserZelvakInfoList().back()->getUserZelvakId();
    engine::Scene* gacha = Tutorial::GachaScene::createScene({drawn}, {});
    ASSERT_NE(gacha, nullptr);
    engine::Director::getInstance()->replaceScene(gacha);
    mApp.step();
    auto* scene = running<Tutorial::GachaScene>();
    ASSERT_NE(scene, nullptr);
    mApp.advance(0.5);
    // Called twice on purpose: the second call during the fade must not disturb the first or open
    // another menu.
    scene->transitionToMenuScene();
    scene->transitionToMenuScene();
    mApp.advance(0.7);
    EXPECT_EQ(running<Tutorial::GachaScene>(), scene) << "still fading";
    ASSERT_TRUE(mApp.runUntil([] { return running<Tutorial::MenuScene>() != nullptr; }, 2));
    // This menu wasn't opened through openAt, so mMenu is set by hand for currentAs to look at the
    // right one.
    mMenu = running<Tutorial::MenuScene>();
    EXPECT_NE(currentAs<Tutorial::GachaZelvakStoneContents>(), nullptr);
    EXPECT_EQ(mIndicatorShows, 0);
    EXPECT_FALSE(mNormalMenuEntrance) << "the menu came once, and it is the tutorial's";
}

TEST_F(TutorialGachaTest, TheClosingMessageComesAfterAMomentAndItsOKOpensTheNormalMenuAtHome) {
    loadStatus();
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    // openAt isn't used because it runs on for 0.1 s after the first frame, and by then the
    // message would be up. A single step leaves time to see that it isn't there yet.
    engine::Director::getInstance()->replaceScene(Tutorial::MenuScene::createScene());
    mApp.step();
    mMenu = running<Tutorial::MenuScene>();
    ASSERT_NE(mMenu, nullptr);
    EXPECT_NE(currentAs<Tutorial::GachaZelvakStoneContents>(), nullptr);
    EXPECT_EQ(dialog(), nullptr) << "not at once";
    mApp.advance(0.1);
    EXPECT_EQ(messageText(), Tutorial::GachaZelvakStoneContents::kFinishedMessage);
    EXPECT_FALSE(arrow()->isVisible()) << "nothing is pointed at";

    // A closed guard keeps the player here.
    Keltra::TransitionSupport::getInstance() = false;
    pressOK();
    EXPECT_FALSE(mNormalMenuEntrance);

    // A fresh menu at the same progress gets past the guard closed above, so this time OK hands
    // over.
    ASSERT_NE(openWith(9), nullptr);
    pressOK();
    EXPECT_EQ(mNormalMenuEntrance, std::optional<int>(0));
    EXPECT_EQ(running<Tutorial::MenuScene>(), nullptr);
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 9);
}

TEST_F(TutorialGachaTest, TooFewStonesLightNothingAndLeadToTheNormalMenuWithTheDrawStillAhead) {
    // Four stones don't pay for the draw, while the ten given by default do.
    auto* stone = openStonePage(4);
    ASSERT_NE(stone, nullptr);
    EXPECT_FALSE(stone->part(GachaDrawContents::kManyTag)->isVisible());
    mApp.step();
    // The spotlight rectangle is empty when none is drawn, so a width of 0 means that nothing is
    // lit.
    EXPECT_EQ(spotlight().size.width, 0) << "no spotlight on a hidden button";
    EXPECT_FALSE(arrow()->isVisible());
    ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }, 1));
    EXPECT_EQ(messageText(), "ゼルバク石が足りません");
    pressOK();
    EXPECT_EQ(mNormalMenuEntrance, std::optional<int>(0));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 8) << "the guided draw waits for enough stones";
    // Neither opening the page nor pressing OK may send a draw to the server.
    EXPECT_EQ(callsTo("gacha/paid"), 0u);
}

TEST_F(TutorialGachaTest, Screenshots) {
    ASSERT_NE(openWith(8), nullptr);
    mApp.advance(0.2);
    screenshot("tutorial_gacha_top");
    tapRow(1);
    mApp.advance(1.0);
    screenshot("tutorial_gacha_stone");
    ASSERT_NE(openWith(9), nullptr);
    // Gives the closing message time to come up, since it isn't there on the first frame.
    mApp.advance(0.5);
    screenshot("tutorial_gacha_finished");
}

}  // namespace
