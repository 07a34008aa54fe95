/*
 * Drives the game's platform calls through the desktop host and looks at what comes out. The busy
 * indicator is checked twice, in the host's record of calls and in the pixels of a saved
 * screenshot, and the store page through the list of opened addresses. SetUp has to install the
 * host and the notification node before a test makes its calls.
 */
#include "game/scenes/common/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/Director.h"
#include "engine/platform/BusyIndicatorOverlay.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "tests/support/TempDir.h"

namespace {

// The desktop host answering the bridge (its URL opener a program that does nothing), over a white
// scene with the host's busy indicator installed as the director's notification node.
struct PlatformTest : ::testing::Test {
    engine::testing::TestApp app;
    fwtest::TempDir dir{"fw-platform"};

    void SetUp() override {
        engine::SettingsStore::getInstance().setFilePath(dir / "settings.json");
        engine::installDesktopHost({"true"});
        // The tests expect exact counts, such as one show and one hide, so calls recorded by an
        // earlier test must not be carried over.
        engine::resetDesktopHostRecord();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create({255, 255, 255, 255}));
        auto* front = engine::LayerColor::create({255, 255, 255, 255});
        front->setGlobalZOrder(1000);  // the indicator still sits above
        scene->addChild(front);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->setNotificationNode(engine::BusyIndicatorOverlay::create());
        app.step();
    }
    // Environment variables belong to the process and would otherwise outlive the test that set
    // them.
    void TearDown() override { ::unsetenv("FENWARO_STORE_URL"); }

    // The screenshot's pixel at (x, y) from the top left, in frame pixels.
    std::optional<engine::Image> screenshot(const std::string& name) {
        // Goes through a real file: the frame is saved in the test's folder, read back as raw
        // bytes and decoded. A failed save gives nullopt, which the callers catch with
        // ASSERT_TRUE.
        const std::string path = dir / name;
        if (!app.screenshot(path)) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::Image::decode(bytes.data(), bytes.size());
    }
    static int red(const engine::Image& image, int x, int y) {
        // Rows lie one after another with four bytes per pixel, red first. In an image 720 wide,
        // (360, 640) starts at byte (640 * 720 + 360) * 4 = 1844640. The point must lie inside the
        // image.
        return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    }
};

TEST_F(PlatformTest, BusyIndicatorIsDrawnOverTheSceneWhileShown) {
    Fenwaro::Platform::showIndicator();
    app.step();
    EXPECT_TRUE(engine::desktopHostRecord().indicatorVisible);
    auto shown = screenshot("shown.png");
    ASSERT_TRUE(shown);
    // The scene is pure white, 255, so a value under 128 can only come from something dark drawn
    // over it.
    EXPECT_LT(red(*shown, 360, 640), 128) << "the dark square at the centre";
    EXPECT_EQ(red(*shown, 10, 10), 255) << "the scene around it";
    EXPECT_EQ(red(*shown, 360, 640 - 90), 255) << "a small square, not a cover";

    Fenwaro::Platform::hideIndicator();
    app.step();
    auto hidden = screenshot("hidden.png");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(red(*hidden, 360, 640), 255);
    const auto record = engine::desktopHostRecord();
    EXPECT_EQ(record.indicatorShows, 1);
    EXPECT_EQ(record.indicatorHides, 1);
}

TEST_F(PlatformTest, IndicatorCallsWithoutAHostDoNothing) {
    // Takes away the handlers that SetUp installed; the next test's SetUp installs them again.
    engine::HostBridge::getInstance().clear();
    Fenwaro::Platform::showIndicator();
    app.step();
    EXPECT_FALSE(engine::desktopHostRecord().indicatorVisible);
    Fenwaro::Platform::hideIndicator();
}

TEST_F(PlatformTest, ReviewOpensTheConfiguredStorePage) {
    ::setenv("FENWARO_STORE_URL", "https://127.0.0.1/store/fenwaro", 1);
    Fenwaro::Platform::showReview();
    ::setenv("FENWARO_STORE_URL", "javascript:alert(1)", 1);
    Fenwaro::Platform::showReview();
    // Two calls but one opened address: the javascript one must not reach the opener. This also
    // needs the variable to be read again at the second call.
    const auto record = engine::desktopHostRecord();
    ASSERT_EQ(record.openedUrls.size(), 1u);
    EXPECT_EQ(record.openedUrls[0], "https://127.0.0.1/store/fenwaro");
}

}  // namespace
