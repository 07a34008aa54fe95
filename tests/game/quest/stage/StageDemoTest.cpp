/*
 * Plays the desktop stage demo as a user would, by taps, and saves two screenshots of the boss
 * intro for a person to look at. The automatic checks only make sure that the right picture loads,
 * that the fifth tap starts the intro and that it goes away by itself. Scene parts are found by
 * type, since the demo hands out nothing but its scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimation.h"
#include "game/scenes/quest/stage/StageBGLayer.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

// Depth-first search that tests the node itself before its children and returns the first match,
// or null if the tree has none.
template <class T>
T* findFirst(engine::Node* node) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findFirst<T>(child)) return found;
    return nullptr;
}

std::string screenshotFolder() {
    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
    // The screenshot folder wins over the writable one, and the test's temporary folder is used
    // when neither variable is set.
    const std::string folder = dir ? dir : writable ? writable : ::testing::TempDir();
    engine::Files::getInstance().createDirectories(folder);
    return folder;
}

// The desktop demo played by taps through the four background effects into the boss intro; two
// screenshots of the intro (title and wisps, then the enemies dropping in over the darkening hall).
TEST(StageDemoTest, TapsPlayTheEffectsThenTheBossIntroForAPersonToCheck) {
    engine::testing::TestApp app;
    engine::Scene* scene = demos::create("stage");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    // Just past the 5 s in which the background fades in.
    app.advance(5.1);
    ASSERT_NE(findFirst<StageBGLayer>(scene), nullptr);
    EXPECT_EQ(findFirst<StageBGLayer>(scene)->getShownBackgroundId(), 1) << "the painted download loads";
    for (int i = 0; i < 4; ++i) {
        app.tap({360, 640});
        app.advance(0.6);
    }
    EXPECT_EQ(findFirst<BossBattleTransitionAnimation>(scene), nullptr);
    app.tap({360, 640});
    app.step();
    auto* intro = findFirst<BossBattleTransitionAnimation>(scene);
    ASSERT_NE(intro, nullptr);
    const std::string folder = screenshotFolder();

    app.advance(1.6);
    // 1.6 s after the intro appeared, title piece 3 has landed, at 1.515 s.
    EXPECT_GT(intro->getTitlePiece(3)->getOpacity(), 200);
    // Which wisp picture is up depends on the animation frame, so any one of the three will do.
    EXPECT_FALSE(app.quadsNamed("item_boss_hitodama01.png").empty() &&
                 app.quadsNamed("item_boss_hitodama02.png").empty() &&
                 app.quadsNamed("item_boss_hitodama03.png").empty());
    ASSERT_TRUE(app.screenshot(folder + "/stage_boss_intro_title.png"));

    app.advance(4.85 - 1.6);  // silhouettes landed, the hall half dark
    ASSERT_TRUE(app.screenshot(folder + "/stage_boss_intro_enemies.png"));
    std::cout << "screenshots in " << folder << "\n";
    // Brings the intro to about 6.85 s, past its removal at 6.05 s, so the old pointer must not be
    // used from here on.
    app.advance(2.0);
    EXPECT_EQ(findFirst<BossBattleTransitionAnimation>(scene), nullptr) << "the intro removed itself";
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
