/*
 * Drives the tutorial's guide overlay by itself in a bare scene: the shadow with its spotlights,
 * the message box, the arrow and the finger. Tests show or hide a part with a fade time, let the
 * app's clock run, and then read the node's state or the commands of the last drawn frame. A fade
 * time of 0 takes effect at once. With a longer one, the arrow and the finger are hidden when the
 * fade ends, the shadow and the box a tenth of a second later, and showing a part again has to win
 * over a hide still under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

using engine::Vec2;
using Fenwaro::Scenes::Tutorial::SupportLayer;

// The overlay as the tutorial screens place it: scene-sized, centred, on top.
struct SupportLayerTest : ::testing::Test {
    scenetest::SceneFixture f;
    // Borrowed: from SetUp on, the guide is a child of the fixture's scene.
    SupportLayer* guide = nullptr;

    void SetUp() override {
        guide = SupportLayer::create();
        ASSERT_NE(guide, nullptr);
        guide->setContentSize(f.scene->getContentSize());
        // The middle of the 720 by 1280 screen. With the overlay as large as the scene, its shadow
        // then starts at world (0, 0), which lets the tests give world points.
        guide->setPosition(360, 640);
        f.scene->addChild(guide, 100);
        // One step draws a frame, so a test can look at the drawn commands of the untouched
        // overlay.
        f.app.step();
    }

    // The brightening blend is what tells the spotlights from other triangles. The result holds
    // pointers to the drawn commands, not copies.
    std::vector<const engine::TrianglesCommand*> spotlightCommands() {
        std::vector<const engine::TrianglesCommand*> out;
        for (const auto* t : f.commands<engine::TrianglesCommand>())
            if (t->blend == engine::BlendMode::Brighten) out.push_back(t);
        return out;
    }
};

TEST_F(SupportLayerTest, StartsHiddenWithItsLayersAndBlend) {
    EXPECT_FALSE(guide->getShadow()->isVisible());
    EXPECT_FALSE(guide->getMessageBox()->isVisible());
    EXPECT_FALSE(guide->getArrow()->isVisible());
    EXPECT_FALSE(guide->getFinger()->isVisible());
    EXPECT_EQ(guide->getShadow()->getOpacity(), 128);
    EXPECT_EQ(guide->getShadow()->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(guide->getMessageBox()->getOpacity(), 200);
    EXPECT_EQ(guide->getMessageLabel()->getFontSize(), 32);
    EXPECT_EQ(guide->getSpotlight()->getParent(), guide->getShadow());
    // This blend gives source times screen plus screen, so a white shape doubles what lies below
    // it. That undoes the shadow, whose opacity of 128 out of 255 halves the screen.
    EXPECT_EQ(guide->getSpotlight()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::DST_COLOR, engine::BlendFunc::ONE}));
    // The arrow is placed by the middle of its bottom edge and the finger by its top left corner,
    // so the given points are where these spots of the pictures land.
    EXPECT_EQ(guide->getArrow()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(guide->getFinger()->getAnchorPoint(), Vec2(0, 1));
    // The shadow covers the screen from world (0, 0), so world points are used as they come.
    EXPECT_EQ(guide->getShadow()->convertToWorldSpace({0, 0}), Vec2(0, 0));
    // The global order fixes the layering from the shadow up to the arrow and finger, whatever
    // order the nodes have in the scene. The spotlight has to come after the shadow, since it
    // brightens what is already drawn.
    EXPECT_FLOAT_EQ(guide->getShadow()->getGlobalZOrder(), 1000);
    EXPECT_FLOAT_EQ(guide->getSpotlight()->getGlobalZOrder(), 1001);
    EXPECT_FLOAT_EQ(guide->getMessageBox()->getGlobalZOrder(), 1002);
    EXPECT_FLOAT_EQ(guide->getMessageLabel()->getGlobalZOrder(), 1003);
    EXPECT_FLOAT_EQ(guide->getArrow()->getGlobalZOrder(), 1004);
    EXPECT_FLOAT_EQ(guide->getFinger()->getGlobalZOrder(), 1004);
    EXPECT_TRUE(f.app.lastFrame().commands.empty()) << "nothing shows until asked";
}

TEST_F(SupportLayerTest, SpotlightsAreWhiteShapesThatDoubleTheShadowedScreenBack) {
    // A plain colour behind the overlay gives the pixel checks known values to start from.
    auto* below = engine::LayerColor::create({200, 100, 60, 255});
    f.scene->addChild(below, -1);
    guide->enableShadow(0);
    guide->setSpotlight(Vec2(200, 300), 50);
    guide->setSpotlight(engine::Rect(400, 800, 200, 100));
    f.app.step();
    const auto spots = spotlightCommands();
    // The circle and the rectangle are drawn together as one command, in the order in which they
    // were set.
    ASSERT_EQ(spots.size(), 1u);
    const auto& v = spots[0]->vertices;
    // A rectangle takes two triangles, so 6 vertices; more than that means the circle is in the
    // mesh as well.
    ASSERT_GT(v.size(), 6u);
    // The rectangle is the last two triangles, with its four corners.
    const std::vector<Vec2> corners(v.end() - 6, v.end());
    for (Vec2 c : {Vec2(400, 800), Vec2(600, 800), Vec2(600, 900), Vec2(400, 900)})
        EXPECT_NE(std::find(corners.begin(), corners.end(), c), corners.end()) << c.x << "," << c.y;
    for (auto it = v.begin(); it != v.end() - 6; ++it)
        EXPECT_LE(it->distance({200, 300}), 50.01f);
    // Full white matters: another colour would double the screen's channels unevenly and tint the
    // lit area.
    for (const auto& c : spots[0]->colors)
        EXPECT_EQ(c, engine::Color4B(255, 255, 255, 255));
    // Drawn after the shadow whatever the screen's order.
    const auto& cmds = f.app.lastFrame().commands;
    EXPECT_TRUE(std::holds_alternative<engine::TrianglesCommand>(cmds.back()));

    auto out = f.render();
    ASSERT_TRUE(out);
    // Pixel rows count from the top and world points from the bottom, so y 300 is row 980 and y
    // 850 is row 430. The third point, (600, 300), lies outside both shapes.
    const engine::Color4B lit = out->pixelAt(200, 1280 - 300), rect = out->pixelAt(500, 1280 - 850),
                          dark = out->pixelAt(600, 1280 - 300);
    // Red 200 is halved to about 100 by the shadow and doubled back to 200 in the circle; green
    // 100 goes to 50 and back in the rectangle. Outside, red stays at about 100. The tolerance of
    // 5 takes up rounding.
    EXPECT_NEAR(lit.r, 200, 5);
    EXPECT_NEAR(rect.g, 100, 5);
    EXPECT_NEAR(dark.r, 100, 5);

    guide->clearSpotlight();
    f.app.step();
    EXPECT_TRUE(spotlightCommands().empty());
}

TEST_F(SupportLayerTest, MessageBoxWrapsAtThreeQuartersOfTheWindow) {
    guide->setMessageBox({360, 400}, "数珠をなぞって同じ色を3つ以上つなげると、その色の妖怪が攻撃します。");
    EXPECT_FALSE(guide->getMessageBox()->isVisible()) << "laid out, not shown";
    engine::Label* label = guide->getMessageLabel();
    // The wrap width is three quarters of the window, 720 times 0.75 giving 540.
    EXPECT_FLOAT_EQ(label->getDimensions().width, 540);
    const float h = label->getContentSize().height;
    EXPECT_GT(h, 40) << "wrapped onto more lines";
    // The box is the label plus 91 in both directions, so a full width of 540 gives 631, and the
    // label sits in the middle of it.
    EXPECT_EQ(guide->getMessageBox()->getContentSize(), engine::Size(631, h + 91));
    EXPECT_EQ(guide->getMessageBox()->getPosition(), Vec2(360, 400));
    EXPECT_EQ(label->getPosition(), Vec2(631 / 2.0f, (h + 91) / 2));

    // A second text on the same box must be measured afresh: a short one gets its own width plus
    // 91 and does not keep the 631 of the text before.
    guide->setMessageBox({100, 200}, "OK");
    const float w = guide->getMessageLabel()->getContentSize().width;
    EXPECT_GT(w, 0);
    EXPECT_LT(w, 540);
    EXPECT_FLOAT_EQ(guide->getMessageBox()->getContentSize().width, w + 91);
}

TEST_F(SupportLayerTest, ArrowFlipsNearTheTopAndBouncesSeventyFivePoints) {
    struct Case {
        float y;
        float scaleY;
        float firstMove;
    };
    // Near the top the arrow is turned over and bounces downwards, so from 1100 it goes to 1025
    // and back. At 1000 it stands upright and rises to 1075. The case of 1088 is already flipped.
    for (const Case& c : {Case{1100, -1, -75}, Case{1000, 1, 75}, Case{1088, -1, -75}}) {
        SCOPED_TRACE(c.y);
        guide->startArrow({300, c.y}, 0);
        EXPECT_TRUE(guide->getArrow()->isVisible());
        EXPECT_EQ(guide->getArrow()->getOpacity(), 255);
        EXPECT_FLOAT_EQ(guide->getArrow()->getScaleY(), c.scaleY);
        // One second takes the arrow out by 75 points and the next brings it back, so it is read
        // at the far end and at its start.
        f.app.advance(1.0);
        EXPECT_NEAR(guide->getArrow()->getPositionY(), c.y + c.firstMove, 0.01);
        f.app.advance(1.0);
        EXPECT_NEAR(guide->getArrow()->getPositionY(), c.y, 0.01);
        EXPECT_EQ(guide->getArrow()->getPositionX(), 300);
    }
    EXPECT_EQ(guide->getArrow()->getNumberOfRunningActions(), 1u) << "starting again replaces the bounce";
}

TEST_F(SupportLayerTest, FingerTracesItsPathAndNeedsTwoPoints) {
    // One point makes no path to trace, so the finger stays hidden and no action is started.
    guide->startFinger({{100, 100}}, 0);
    EXPECT_FALSE(guide->getFinger()->isVisible());
    EXPECT_EQ(guide->getFinger()->getNumberOfRunningActions(), 0u);

    const std::vector<Vec2> path{{100, 100}, {300, 100}, {300, 300}};
    guide->startFinger(path, 0.2f);
    EXPECT_TRUE(guide->getFinger()->isVisible());
    EXPECT_EQ(guide->getFinger()->getPosition(), path[0]);
    // A trace takes 0.5 s for each point, 1.5 s here. Both legs are 200 long, so after 0.75 s the
    // finger is at the corner (300, 100). The fade of 0.2 s must run alongside the trace, or the
    // finger would still be short of the corner.
    f.app.advance(0.75);  // half of 0.5 s x 3 points
    EXPECT_NEAR(guide->getFinger()->getPositionX(), 300, 0.5);
    EXPECT_NEAR(guide->getFinger()->getPositionY(), 100, 0.5);
    EXPECT_EQ(guide->getFinger()->getOpacity(), 255);
    // Now 3.75 s have passed, well beyond one trace, and the repeating action must still be there.
    f.app.advance(3.0);
    EXPECT_NE(guide->getFinger()->getActionByTag(SupportLayer::kRepeatingActionTag), nullptr) << "forever";

    guide->finishFinger(0.3f);
    f.app.advance(0.3);
    EXPECT_FALSE(guide->getFinger()->isVisible());
    EXPECT_EQ(guide->getFinger()->getOpacity(), 0);
    // The hide also has to end the endless trace, not just make the finger invisible.
    EXPECT_EQ(guide->getFinger()->getActionByTag(SupportLayer::kRepeatingActionTag), nullptr);
}

TEST_F(SupportLayerTest, FadeTimings) {
    guide->enableShadow(0.5f);
    EXPECT_EQ(guide->getShadow()->getOpacity(), 0);
    f.app.advance(0.25);
    // Halfway through the fade the shadow is at 64, half of its target of 128 and not of 255.
    EXPECT_NEAR(guide->getShadow()->getOpacity(), 64, 2);
    f.app.advance(0.25);
    EXPECT_EQ(guide->getShadow()->getOpacity(), 128);

    guide->disableShadow(0.5f);
    f.app.advance(0.5);
    // The end of the fade and the hiding are two steps: at 0.5 s the shadow is clear but still
    // visible, at 0.6 s it is hidden and its opacity is put back to 128 for the next show.
    EXPECT_TRUE(guide->getShadow()->isVisible());
    EXPECT_EQ(guide->getShadow()->getOpacity(), 0);
    f.app.advance(0.1);
    EXPECT_FALSE(guide->getShadow()->isVisible()) << "hidden 0.1 s after the fade";
    EXPECT_EQ(guide->getShadow()->getOpacity(), 128);

    guide->setMessageBox({360, 640}, "OK");
    guide->showMessageBox(0.4f);
    // The box and its label fade separately, each to its own value, 200 and 255, so both must
    // start from 0.
    EXPECT_EQ(guide->getMessageBox()->getOpacity(), 0);
    EXPECT_EQ(guide->getMessageLabel()->getOpacity(), 0);
    f.app.advance(0.4);
    EXPECT_EQ(guide->getMessageBox()->getOpacity(), 200);
    EXPECT_EQ(guide->getMessageLabel()->getOpacity(), 255);
    guide->hideMessageBox(0.4f);
    f.app.advance(0.4);
    EXPECT_TRUE(guide->getMessageBox()->isVisible());
    EXPECT_EQ(guide->getMessageLabel()->getOpacity(), 0);
    f.app.advance(0.1);
    EXPECT_FALSE(guide->getMessageBox()->isVisible());
    EXPECT_EQ(guide->getMessageBox()->getOpacity(), 200);
    EXPECT_EQ(guide->getMessageLabel()->getOpacity(), 255);

    guide->startArrow({360, 640}, 0.2f);
    EXPECT_EQ(guide->getArrow()->getOpacity(), 0);
    f.app.advance(0.2);
    EXPECT_EQ(guide->getArrow()->getOpacity(), 255);
    guide->finishArrow(0.3f);
    f.app.advance(0.3);
    EXPECT_FALSE(guide->getArrow()->isVisible());
    // The arrow is hidden right at the end of its fade and keeps opacity 0, unlike the shadow and
    // the box. The next start therefore has to set the opacity itself.
    EXPECT_EQ(guide->getArrow()->getOpacity(), 0);
    EXPECT_EQ(guide->getArrow()->getActionByTag(SupportLayer::kRepeatingActionTag), nullptr);
}

// A show soon after a fading hide must not be hidden by the hide's delayed step, and a show at once
// after a faded-out arrow or finger must be opaque again.
TEST_F(SupportLayerTest, AShowAfterAFadingHideStaysShown) {
    guide->enableShadow(0);
    guide->disableShadow(0.3f);
    // 0.35 s lies between the end of the fade at 0.3 s and the hide due at 0.4 s. The new show
    // comes in that gap, and the second that follows runs past the moment of the old hide.
    f.app.advance(0.35);
    guide->enableShadow(0);
    f.app.advance(1.0);
    EXPECT_TRUE(guide->getShadow()->isVisible());
    EXPECT_EQ(guide->getShadow()->getOpacity(), 128);

    guide->setMessageBox({360, 640}, "OK");
    guide->showMessageBox(0);
    guide->hideMessageBox(0.3f);
    // The same gap for the message box, where the label's opacity has to be restored too.
    f.app.advance(0.35);
    guide->showMessageBox(0);
    f.app.advance(1.0);
    EXPECT_TRUE(guide->getMessageBox()->isVisible());
    EXPECT_EQ(guide->getMessageBox()->getOpacity(), 200);
    EXPECT_EQ(guide->getMessageLabel()->getOpacity(), 255);

    guide->startArrow({360, 640}, 0);
    guide->finishArrow(0.3f);
    // Here the new start comes in the middle of the fade, so it must stop both the fade and the
    // hide at its end.
    f.app.advance(0.15);
    guide->startArrow({360, 500}, 0);
    f.app.advance(1.0);
    EXPECT_TRUE(guide->getArrow()->isVisible());
    EXPECT_EQ(guide->getArrow()->getOpacity(), 255);

    guide->startFinger({{0, 0}, {100, 100}}, 0);
    guide->finishFinger(0.2f);
    // The finger's fade is long over, so it is hidden with opacity 0, and a start without a fade
    // must make it opaque by itself.
    f.app.advance(0.5);
    guide->startFinger({{0, 0}, {100, 100}}, 0);
    EXPECT_TRUE(guide->getFinger()->isVisible());
    EXPECT_EQ(guide->getFinger()->getOpacity(), 255);
}

TEST_F(SupportLayerTest, ResetAllAtOnceHidesEverythingAndClearsTheSpotlights) {
    guide->enableShadow(0);
    guide->setSpotlight(Vec2(100, 100), 40);
    guide->setMessageBox({360, 640}, "OK");
    guide->showMessageBox(0);
    guide->startArrow({360, 300}, 0);
    guide->startFinger({{0, 0}, {100, 100}}, 0);
    f.app.step();
    // The checks come right after the call with no time passing, so a reset with 0 must leave
    // nothing to a later step.
    guide->resetAll(0);
    EXPECT_FALSE(guide->getShadow()->isVisible());
    EXPECT_FALSE(guide->getMessageBox()->isVisible());
    EXPECT_FALSE(guide->getArrow()->isVisible());
    EXPECT_FALSE(guide->getFinger()->isVisible());
    EXPECT_EQ(guide->getSpotlight()->getTriangleCount(), 0u);
    // A fresh frame shows that nothing of the guide is drawn any more, beyond what the nodes say
    // about themselves.
    f.app.step();
    EXPECT_TRUE(f.app.lastFrame().commands.empty());
}

// One lesson's overlay over a coloured screen, for a person to look at.
TEST_F(SupportLayerTest, ScreenshotOfALesson) {
    // Six stripes of 120 points fill the width of 720. Red rises from 60 to 210 while blue falls
    // from 220 to 70, so the values stay within a byte and the lit areas can be compared over
    // different colours.
    for (int i = 0; i < 6; ++i) {
        auto* stripe = engine::LayerColor::create(
            {static_cast<std::uint8_t>(60 + 30 * i), 140, static_cast<std::uint8_t>(220 - 30 * i), 255}, 120,
            1280);
        stripe->setPosition(120.0f * static_cast<float>(i), 0);
        f.scene->addChild(stripe, -1);
    }
    guide->enableShadow(0);
    guide->setSpotlight(Vec2(180, 300), 80);
    guide->setSpotlight(engine::Rect(360, 200, 240, 200));
    guide->setMessageBox({360, 820}, "光っている数珠をなぞってみよう！");
    guide->showMessageBox(0);
    guide->startArrow({180, 400}, 0);
    guide->startFinger({{400, 260}, {480, 340}, {560, 260}}, 0);
    // Half a second moves the arrow and the finger off their starting points before the picture is
    // taken.
    f.app.advance(0.5);
    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
    // The screenshot folder wins over the writable folder, and the test framework's temporary
    // folder is used when neither variable is set.
    const std::string folder = dir ? dir : writable ? writable : ::testing::TempDir();
    engine::Files::getInstance().createDirectories(folder);
    // The test fails only if the picture cannot be written; what it shows is left to the eye.
    ASSERT_TRUE(f.app.screenshot(folder + "/guide_overlay.png"));
    std::cout << "screenshot in " << folder << "/guide_overlay.png\n";
}

}  // namespace
