#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <variant>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "tests/support/TempDir.h"

namespace {

// The icons demo as a player sees it, saved under the build tree for a look by eye: every element's
// frames, every type and talisman, owned creatures' covers and badges, the reveal once it is done.
// Everything drawn must come from an atlas or a stand-in, never a placeholder box.
TEST(IconsDemoTest, EveryElementAndTypeIsDrawnFromRealPictures) {
    fwtest::TempDir dir{"fw-icons-demo"};
    engine::Files::getInstance().setWritablePath(dir.path());
    {
        engine::testing::TestApp app;
        engine::Scene* scene = demos::create("icons");
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        app.advance(2.5);

        std::set<std::string> placeholders;
        std::size_t pictures = 0;
        for (const engine::DrawCommand& command : app.lastFrame().commands) {
            const auto* q = std::get_if<engine::QuadCommand>(&command);
            if (!q) continue;
            const engine::QuadCommand& quad = *q;
            if (quad.texture && quad.texture->isPlaceholder()) placeholders.insert(quad.name);
            if (quad.name.rfind("icon_mons_", 0) == 0) ++pictures;
        }
        EXPECT_TRUE(placeholders.empty()) << *placeholders.begin();
        // 15 element icons, 4 owned creatures and 2 revealed ones.
        EXPECT_EQ(pictures, 15u + 4u + 2u);
        for (const char* frame : {"icon_ohuda_gold.png", "icon_ohuda_silver.png", "icon_ohuda_bronze.png",
                                  "icon_ohuda_normal.png", "icon_manager.png", "icon_shop.png",
                                  "icon_remove.png", "icon_blank_002.png", "badge_002.png", "icon_new.png",
                                  "pane_iconframe_010.png", "icon_small_007.png"})
            EXPECT_FALSE(app.quadsNamed(frame).empty()) << frame;
        const auto texts = app.texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "使用中"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Lv.最大"), texts.end());

        const std::string folder = std::string(FW_SCREENSHOT_DIR);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(app.screenshot(folder + "/icons.png"));
        std::cout << "screenshot: " << folder << "/icons.png\n";
    }
    engine::Files::getInstance().setWritablePath({});
}

}  // namespace
