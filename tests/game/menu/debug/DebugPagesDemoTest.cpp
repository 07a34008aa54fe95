#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

// The only way to the developer test pages: the desktop demo opens the menu and changes it to them.
TEST(DebugPagesDemoTest, OpensTheMenuOnTheTestEntries) {
    engine::testing::TestApp app;
    const auto names = demos::names();
    EXPECT_NE(std::find(names.begin(), names.end(), "debug-pages"), names.end());
    engine::Scene* scene = demos::create("debug-pages");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    app.advance(3.0);
    const auto texts = app.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Download Test"), texts.end());
}

}  // namespace
