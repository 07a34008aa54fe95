#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

bool drawsPlaceholders(const engine::testing::TestApp& app) {
    for (const engine::DrawCommand& command : app.lastFrame().commands)
        if (const auto* q = std::get_if<engine::QuadCommand>(&command);
            q && q->texture && q->texture->isPlaceholder())
            return true;
    return false;
}

// The menu widgets demo by hand: the list on the home tab, the paged view on the others, every frame
// drawn from a stand-in.
TEST(MenuWidgetsDemoTest, TabsSwitchBetweenTheListAndThePages) {
    engine::testing::TestApp app;
    engine::Scene* scene = demos::create("menu-widgets");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    app.advance(1.0);
    EXPECT_FALSE(drawsPlaceholders(app));
    EXPECT_FALSE(app.quadsNamed("btn_004_normal.png").empty());

    app.tap({180, 60});  // the quest tab
    app.advance(0.5);
    EXPECT_TRUE(app.quadsNamed("btn_004_normal.png").empty());
    EXPECT_EQ(app.quadsNamed("navi_002.png").size(), 3u);
    app.drag({{400, 500}, {360, 500}}, 0.1);
    app.advance(0.5);
    const auto texts = app.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ページ 2"), texts.end());
    EXPECT_FALSE(drawsPlaceholders(app));
}

}  // namespace
