/*
 * Runs the desktop guide demo in a headless app and walks through its lesson with taps, checking
 * which of the guide's parts are visible at each stage. The guide layer is found once and stays in
 * use throughout, so the checks follow one object from the first step to the fade-out and back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/tutorial/SupportLayer.h"

namespace {

using Fenwaro::Scenes::Tutorial::SupportLayer;

// Looks at direct children alone; the scene must not be null.
SupportLayer* findGuide(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren())
        if (auto* guide = dynamic_cast<SupportLayer*>(child)) return guide;
    return nullptr;
}

// The desktop program's guide demo, stepped with taps and the back key.
TEST(GuideDemoTest, TapsStepThroughTheLessonAndTheLastFadesEverythingOut) {
    engine::testing::TestApp app;
    engine::Scene* scene = demos::create("guide");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    app.advance(0.5);
    SupportLayer* guide = findGuide(scene);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->getShadow()->isVisible());
    EXPECT_TRUE(guide->getFinger()->isVisible());
    EXPECT_GT(guide->getSpotlight()->getTriangleCount(), 0u);

    // Two taps lead from the first step to the third.
    app.tap({360, 640});
    app.tap({360, 640});
    EXPECT_FLOAT_EQ(guide->getArrow()->getScaleY(), -1) << "the third step's arrow sits near the top";
    app.advance(0.5);
    const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
    const std::string folder = writable ? writable : ::testing::TempDir();
    engine::Files::getInstance().createDirectories(folder);
    EXPECT_TRUE(app.screenshot(folder + "/guide_demo_arrow.png"));
    app.tap({360, 640});
    // Gives the fade time to end; the parts are hidden afterwards.
    app.advance(0.5);
    EXPECT_FALSE(guide->getShadow()->isVisible());
    EXPECT_FALSE(guide->getMessageBox()->isVisible());
    EXPECT_FALSE(guide->getArrow()->isVisible());
    EXPECT_EQ(guide->getSpotlight()->getTriangleCount(), 0u);
    // The back key returns from the finished state to a step with the shadow.
    app.back();
    EXPECT_TRUE(guide->getShadow()->isVisible());
}

}  // namespace
