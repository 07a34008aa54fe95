// The tab bar: items over the bar's buttons, and the selected, unselected and flash animations on the
// virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "game/scenes/menu/widgets/MenuTab.h"

namespace {

using engine::Vec2;
using engine::testing::TestApp;
using Fenwaro::Scenes::Menu::MenuTab;
using Fenwaro::Scenes::Menu::MenuTabItem;

// A bar whose six tab buttons stand 120 points apart, with the tab controller over it.
class MenuTabTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the tab controller declared below goes before the
    // app it runs in.
    TestApp app;
    std::unique_ptr<MenuTab> tab;
    // Seconds stepped since the last select, kept in whole frames.
    double now = 0;

    void SetUp() override {
        Fenwaro::Scenes::Menu::registerMenuWidgetStandIns();
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        auto* bar = engine::Node::create();
        // Button centres run from x = 60 for the first to x = 660 for the sixth.
        for (int i = 0; i < 6; ++i) {
            auto* button = engine::Node::create();
            button->setPosition(60 + 120.0f * static_cast<float>(i), 55);
            bar->addChild(button, 0, MenuTab::kFirstButtonTag + i);
        }
        scene->addChild(bar);
        // The buttons have to be on the bar already, because the items take their places from
        // them.
        tab = std::make_unique<MenuTab>(bar);
        app.step();
    }

    MenuTabItem* item(int i) const { return tab->getItem(static_cast<MenuTabItem::ItemType>(i)); }
    engine::Node* base(int i) const { return item(i)->getChildByTag(MenuTabItem::kBaseTag); }
    engine::Node* body(int i) const { return item(i)->getChildByTag(MenuTabItem::kBodyTag); }
    engine::Node* part(int i, int tag) const { return body(i)->getChildByTag(tag); }
    // The streak is a sprite inside a layer that turns, so opacity is read from this sprite and
    // rotation from the layer around it.
    engine::Node* flash(int i, int layerTag) const {
        return part(i, layerTag)->getChildByTag(MenuTabItem::kFlashSpriteTag);
    }
    // Calls the tab's callback directly instead of tapping, and restarts the clock so that at()
    // counts from this selection.
    void select(int i) {
        tab->itemCallback(static_cast<MenuTabItem::ItemType>(i));
        now = 0;
    }
    // Steps to `t` seconds after the last select.
    void at(double t) {
        // Only the missing frames are stepped, so times must rise between selects. After at(4.0 /
        // 60), at(0.15) steps 5 frames to reach frame 9. Adding whole frames to the clock keeps
        // rounding from building up.
        const int frames = static_cast<int>(std::lround((t - now) * 60));
        app.step(frames);
        now += frames / 60.0;
    }
};

TEST_F(MenuTabTest, ItemsSitOnTheTabButtonsFlattened) {
    const char* icons[] = {"icon_menu_home.png", "icon_menu_quest.png", "icon_menu_zelvak.png",
                           "icon_menu_shop.png", "icon_menu_gacha.png", "icon_menu_friend.png"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(item(i), nullptr);
        EXPECT_EQ(item(i)->getTag(), 1000 + i);
        EXPECT_EQ(item(i)->getPosition(), Vec2(60 + 120.0f * static_cast<float>(i), 55));
        EXPECT_EQ(item(i)->getContentSize(), engine::Size(114, 110));
        EXPECT_EQ(MenuTabItem::getMenuTabItemImageSpriteFrameName(static_cast<MenuTabItem::ItemType>(i)),
                  icons[i]);
        EXPECT_FLOAT_EQ(base(i)->getScaleY(), 0.2f);
        EXPECT_EQ(part(i, MenuTabItem::kRingTag)->getScale(), 0);
        EXPECT_EQ(flash(i, MenuTabItem::kFirstFlashTag)->getOpacity(), 0);
        EXPECT_EQ(part(i, MenuTabItem::kSecondFlashTag)->getRotation(), -45);
    }
    // A single quad means the icon is drawn by its item once and not a second time elsewhere.
    EXPECT_EQ(app.quadsNamed("icon_menu_shop.png").size(), 1u);
}

TEST_F(MenuTabTest, SelectingPopsOneItemAndFlattensTheOthers) {
    // Item 0 is selected first so that the next selection has an open item to flatten, besides
    // those that were never selected.
    select(0);
    at(0.5);
    select(2);
    at(4.0 / 60);  // the pop's 0.066 s
    EXPECT_FLOAT_EQ(base(2)->getScaleY(), 1.0f);
    EXPECT_NEAR(body(2)->getScale(), 1.2f, 0.01f);
    EXPECT_NEAR(part(2, MenuTabItem::kRingTag)->getScale(), 7.0f, 0.01f);
    EXPECT_GT(part(2, MenuTabItem::kRingTag)->getOpacity(), 0);
    // The ring is gone by now, while the body is given until 0.4 s to settle back to its normal
    // size.
    at(0.15);
    EXPECT_EQ(part(2, MenuTabItem::kRingTag)->getOpacity(), 0);
    at(0.4);
    EXPECT_FLOAT_EQ(body(2)->getScale(), 1.0f);
    for (int i : {0, 1, 3, 4, 5}) {
        EXPECT_FLOAT_EQ(base(i)->getScaleY(), 0.2f) << i;
        EXPECT_EQ(flash(i, MenuTabItem::kFirstFlashTag)->getNumberOfRunningActions(), 0u) << i;
    }
}

// Both streaks run the same 2.766 s period: lit while their layers turn, dark in between.
TEST_F(MenuTabTest, FlashCycleKeepsStreaksAndTurnsInStep) {
    select(1);
    struct Sample {
        double t;
        int opacity;
        float rotation5;  // NAN: mid-turn
    };
    // The last three times are 0.5, 0.95 and 1.2 plus one period of 2.766 s. At 3.266 the angle is
    // still 135, not -45, because a layer keeps its end angle until its next turn starts again
    // from -45.
    const Sample samples[] = {
        {0.5, 0, -45}, {0.95, 255, NAN}, {1.2, 0, 135},     {1.4, 255, NAN},
        {2.0, 0, 135}, {3.266, 0, 135},  {3.716, 255, NAN}, {3.966, 0, 135},
    };
    for (const Sample& s : samples) {
        at(s.t);
        SCOPED_TRACE(s.t);
        for (int tag : {MenuTabItem::kFirstFlashTag, MenuTabItem::kSecondFlashTag})
            EXPECT_EQ(flash(1, tag)->getOpacity(), s.opacity) << tag;
        const float r5 = part(1, MenuTabItem::kFirstFlashTag)->getRotation();
        const float r6 = part(1, MenuTabItem::kSecondFlashTag)->getRotation();
        // NAN is not equal to itself, so the marker needs isnan. Mid-turn the exact angle is left
        // open and only has to lie strictly between both ends.
        if (std::isnan(s.rotation5)) {
            EXPECT_GT(r5, -45);
            EXPECT_LT(r5, 135);
        } else {
            EXPECT_NEAR(r5, s.rotation5, 0.01f);
        }
        // Both layers start at -45, a sum of -90. After the turn they stand at 135 and -225, which
        // gives the same sum, so the check holds at every sample, mid-turn included.
        EXPECT_NEAR(r5 + r6, -90, 0.01f);  // the second streak turns the other way
    }
}

TEST_F(MenuTabTest, SelectingTheSelectedItemReplaysAndRestartsTheFlash) {
    select(3);
    at(1.2);  // between the two passes of the first period
    select(3);
    // Two frames are too few for the ring to reach its full scale of 7, so a value in between
    // proves that the pop started over.
    at(2.0 / 60);
    EXPECT_GT(part(3, MenuTabItem::kRingTag)->getScale(), 0);
    EXPECT_LT(part(3, MenuTabItem::kRingTag)->getScale(), 7);
    at(0.3);  // the old cycle would be lit here (its second pass); the new one is still waiting
    EXPECT_EQ(flash(3, MenuTabItem::kFirstFlashTag)->getOpacity(), 0);
    // The first pass of the restarted cycle is lit at the same 0.95 s as after a first selection.
    at(0.95);
    EXPECT_EQ(flash(3, MenuTabItem::kFirstFlashTag)->getOpacity(), 255);
}

TEST_F(MenuTabTest, LeavingATabStopsItsFlashDark) {
    select(4);
    at(0.95);
    // The streak must be lit here, or the darkness checked next would prove nothing.
    ASSERT_EQ(flash(4, MenuTabItem::kFirstFlashTag)->getOpacity(), 255);
    select(5);
    for (int tag : {MenuTabItem::kFirstFlashTag, MenuTabItem::kSecondFlashTag}) {
        // Checked without stepping a frame: leaving the tab darkens the streaks and stops their
        // layers within the select call itself.
        EXPECT_EQ(flash(4, tag)->getOpacity(), 0);
        EXPECT_EQ(part(4, tag)->getNumberOfRunningActions(), 0u);
    }
    // More than one whole period later, the streak has not come back.
    at(5);
    EXPECT_EQ(flash(4, MenuTabItem::kFirstFlashTag)->getOpacity(), 0);
}

// Back to a tab while it is still flattening: it ends selected, not flattened.
TEST_F(MenuTabTest, QuickReturnToATabEndsSelected) {
    select(1);
    at(0.1);
    select(0);
    // Six frames in, item 1 is still on its way down when it is selected again.
    at(0.1);
    select(1);
    // Long enough for a leftover flattening to have finished and overwritten the selected scale,
    // had it kept running.
    at(1.0);
    EXPECT_FLOAT_EQ(base(1)->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(base(0)->getScaleY(), 0.2f);
}

}  // namespace
