/*
 * Drives the "battle-help" demo scene with scripted touches and saves three pictures of it,
 * checking a little text and dialog state on the way. The steps run in order on one app: the skill
 * panel is held, pictured and let go, then the menu is opened, and its own button leads to the
 * gained-items page.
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
#include "game/scenes/quest/help/HelpDialogLayer.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

using engine::testing::TestApp;

// Depth first, the node itself before its children; null when nothing in the tree matches.
template <class T>
T* findFirst(engine::Node* node) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findFirst<T>(child)) return found;
    return nullptr;
}

// The desktop demo: the help menu and its gained-items page over the stand-in battle, for a person to
// look at, and the skill panel held and let go.
TEST(BattleHelpDemoTest, TheHelpMenuAndTheGainedItemsPageForAPersonToCheck) {
    TestApp app;
    engine::Scene* scene = demos::create("battle-help");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    app.advance(5.1);
    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
    // The screenshot folder wins over the writable one, and the test's temporary directory serves
    // when neither variable is set.
    const std::string folder = dir ? dir : writable ? writable : ::testing::TempDir();
    engine::Files::getInstance().createDirectories(folder);

    // No touch end is sent until the text is read and the picture taken, because the panel has to
    // be held open.
    app.touchBegan({540, 300});
    app.advance(0.3);
    const auto texts = app.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "火の鳥 (レベル 12)"), texts.end());
    ASSERT_TRUE(app.screenshot(folder + "/battle_skill_panel.png"));
    app.touchEnded({540, 300});
    app.advance(0.6);

    app.tap({360, 1000});
    app.advance(0.35);
    auto* help = findFirst<HelpDialogLayer>(scene);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isActive());
    ASSERT_TRUE(app.screenshot(folder + "/battle_help_menu.png"));
    app.tap(TestApp::centerOf(help->getButton(HelpDialogLayer::AcquiredButton)));
    app.advance(0.35);
    EXPECT_TRUE(help->getAcquiredDialog()->getDialog()->isShown());
    ASSERT_TRUE(app.screenshot(folder + "/battle_help_gained_items.png"));
    std::cout << "screenshots in " << folder << "\n";
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
