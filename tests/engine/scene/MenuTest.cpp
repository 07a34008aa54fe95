/*
 * A menu of two image items is laid out in a running scene and driven by simulated touches. Each
 * item's callback bumps its own counter, and a listener on a node beneath the menu counts the
 * touches nobody above it claimed. Every gesture therefore shows up in one of the three counters
 * or, when a claimed touch activates nothing, in none of them.
 */
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "tests/engine/scene/SceneTestSupport.h"

using engine::Menu;
using engine::MenuItemImage;
using engine::Vec2;

namespace {

struct MenuTest : scenetest::SceneFixture, ::testing::Test {
    int behind = 0;
    int left = 0, right = 0;
    Menu* menu = nullptr;
    MenuItemImage* leftItem = nullptr;
    MenuItemImage* rightItem = nullptr;

    void SetUp() override {
        auto& frames = engine::SpriteFrameCache::getInstance();
        // Fixed placeholder sizes, so that the layout below has known numbers without picture
        // files.
        frames.setPlaceholderSize("arrow.png", {100, 80});
        frames.setPlaceholderSize("arrow_on.png", {100, 80});
        frames.setPlaceholderSize("arrow_off.png", {100, 80});
        auto* under = engine::Node::create();
        scene->addChild(under);
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++behind, true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      under);

        leftItem = MenuItemImage::createWithSpriteFrameNames("arrow.png", "arrow_on.png", "arrow_off.png",
                                                             [this](engine::Ref*) { ++left; });
        rightItem = MenuItemImage::createWithSpriteFrameNames("arrow.png", "arrow_on.png", "",
                                                              [this](engine::Ref*) { ++right; });
        menu = Menu::createWithItems({leftItem, rightItem});
        // Two items of 100 and a gap of 20 make 220, centred on the menu: the item centres fall at
        // -60 and 60. With the menu at x 360 the items cover x 250..350 and 370..470 on screen.
        menu->alignItemsHorizontallyWithPadding(20);
        menu->setPosition(360, 640);
        scene->addChild(menu);
        app.step();
    }
};

TEST_F(MenuTest, ItemsLineUpAroundTheMenu) {
    EXPECT_EQ(leftItem->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(rightItem->getPosition(), Vec2(60, 0));
}

TEST_F(MenuTest, LiftingOnTheItemActivatesIt) {
    app.touchBegan({300, 640});
    // The touch at x 300 is the middle of the left item.
    EXPECT_EQ(app.quadsNamed("arrow_on.png").size(), 1u) << "pressed picture while held";
    app.touchEnded({300, 640});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(app.quadsNamed("arrow_on.png").size(), 0u);

    app.touchBegan({300, 640});
    app.touchMoved({420, 640});  // slides onto the other item
    app.touchMoved({600, 640});  // and off
    app.touchEnded({600, 640});
    // The sum is still the 1 from the first gesture: lifting away from both items activates
    // neither, although the finger crossed the other one.
    EXPECT_EQ(left + right, 1);
    app.tap({360, 640});  // the gap between the items
    app.tap({100, 100});
    // Only the last two taps got through; the touches that began on an item were claimed, even the
    // one that ended outside.
    EXPECT_EQ(behind, 2);
}

TEST_F(MenuTest, DisabledOrHiddenTakesNothing) {
    leftItem->setEnabled(false);
    // A disabled item lets the touch fall through to the node beneath; it isn't swallowed.
    app.tap({300, 640});
    EXPECT_EQ(left, 0);
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(app.quadsNamed("arrow_off.png").size(), 1u);

    menu->setEnabled(false);
    app.tap({420, 640});
    // Enabled again before hiding, so that the next tap tests visibility alone.
    menu->setEnabled(true);
    menu->setVisible(false);
    app.tap({420, 640});
    EXPECT_EQ(right, 0);
    // One tap each for the disabled item, the disabled menu and the hidden menu.
    EXPECT_EQ(behind, 3);
    menu->setVisible(true);
    app.tap({420, 640});
    EXPECT_EQ(right, 1);
}

TEST_F(MenuTest, ItemRemovedWhileHeld) {
    app.touchBegan({420, 640});
    // The item leaves while the menu holds it as pressed. The lift must not activate it, and the
    // test reads only the counter afterwards because the item may be gone.
    rightItem->removeFromParent();
    app.touchEnded({420, 640});
    EXPECT_EQ(right, 0);
}

}  // namespace
