#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "desktop/demos/EffectsStage.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

// One frame of each element's attack on one enemy and on all three, written as pictures for a person
// to look at ($FENWARO_SCREENSHOT_DIR, else the test's temporary folder).
namespace {

TEST(EffectsScreenshotTest, OneFrameOfEachElementsAttacks) {
    const char* names[] = {"fire", "water", "earth", "light", "darkness"};
    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = dir ? dir : ::testing::TempDir();
    for (int element = 0; element < 5; ++element) {
        for (const bool all : {false, true}) {
            SCOPED_TRACE(std::string(names[element]) + (all ? " all" : " one"));
            engine::testing::TestApp app;
            const demos::EffectsStage stage = demos::makeEffectsStage();
            engine::Director::getInstance()->runWithScene(stage.scene);
            app.step();
            const std::size_t before = app.lastFrame().commands.size();
            demos::playAttack(stage, element, element, all ? -1 : 1, 1234);
            // The ball lands at 0.2 s; each effect is at its busiest some way in.
            const double busiest[] = {0.5, 1.0, 0.6, 1.1, 0.65};
            app.advance(0.2 + (all ? busiest[element] : 0.3));
            EXPECT_GT(app.lastFrame().commands.size(), before + 1) << "the effect and the numbers are drawn";
            const std::string file = folder + "/effects_" + names[element] + (all ? "_all" : "_one") + ".png";
            ASSERT_TRUE(app.screenshot(file));
        }
    }
    std::cout << "screenshots in " << folder << "\n";
}

}  // namespace
