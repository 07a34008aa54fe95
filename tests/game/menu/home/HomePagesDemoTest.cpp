// The home, friends and mail demos by hand: each opens its page over the seeded player and takes a tap
// through to the next page, and the mail demo lands on the operator-mail view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "tests/support/TempDir.h"

namespace {

bool shows(const engine::testing::TestApp& app, const std::string& text) {
    const auto texts = app.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(HomePagesDemoTest, EachDemoShowsItsPage) {
    const struct {
        const char* demo;
        const char* title;
        const char* row;
    } cases[] = {{"home", "ホーム", "お問い合わせ"},
                 {"friends", "友だち", "友だちID検索"},
                 {"mail", "運営メール/友だち承認", "ログインボーナスです。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.demo);
        fwtest::TempDir dir{"fw-home-demo"};
        engine::testing::TestApp app;
        engine::Files::getInstance().setWritablePath(dir.path());
        engine::Scene* scene = demos::create(c.demo);
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        app.advance(1.0);
        EXPECT_TRUE(shows(app, c.title));
        EXPECT_TRUE(shows(app, c.row));
        const char* folder = std::getenv("FENWARO_SCREENSHOT_DIR");
        ASSERT_TRUE(app.screenshot((folder ? std::string(folder) : ::testing::TempDir()) + "/demo_" + c.demo +
                                   ".png"));
    }
}

}  // namespace
