/*
 * Runs the particle demo inside a test app and finds the preset on show by searching the scene's
 * direct children for a particle system, so each tap, back key or time step is judged by that
 * child's name and state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

// Returns null when there is no system; with several, the expectation fails but the last one is
// still returned.
engine::ParticleSystem* shownSystem(engine::Scene* scene) {
    engine::ParticleSystem* shown = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) {
            EXPECT_EQ(shown, nullptr) << "one preset at a time";
            shown = p;
        }
    return shown;
}

std::string shownPreset(engine::Scene* scene) {
    engine::ParticleSystem* p = shownSystem(scene);
    return p ? p->getConfigName() : "";
}

// The demo of the desktop program: taps and keys walk through the presets, and one that stops by
// itself comes back.
TEST(ParticleDemoTest, TapsAndKeysWalkThroughThePresets) {
    engine::testing::TestApp app;
    engine::Scene* scene = demos::create("particles");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    app.advance(0.5);
    EXPECT_EQ(shownPreset(scene), "Flash");
    app.tap({360, 640});
    EXPECT_EQ(shownPreset(scene), "Smoke");
    app.back();
    app.back();
    EXPECT_EQ(shownPreset(scene), "WithstandShine") << "back from the first wraps to the last";
    app.advance(1.0);
    engine::ParticleSystem* shine = shownSystem(scene);
    ASSERT_NE(shine, nullptr);
    // At 1.0 s emission has ended, yet a particle born near 0.5 s lives at least 0.6237 s, so some
    // remain.
    EXPECT_FALSE(shine->isEmitting()) << "its half second is over";
    EXPECT_GT(shine->getParticleCount(), 0);
    // Accepts an early restart too, which could refill the count before zero is seen.
    EXPECT_TRUE(app.runUntil([&] { return shine->getParticleCount() == 0 || shine->isEmitting(); }));
    app.step();
    EXPECT_TRUE(shine->isEmitting()) << "restarted once its last particle has gone";
}

}  // namespace
