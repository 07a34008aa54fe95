/*
 * Supports tests that compare animated nodes with expected looks at given times. The fixture runs
 * a scene in a headless app and marks the current frame; a test then starts an effect, calls
 * stepTo with rising times and hands expectLook the node and a Look for each. Sounds are counted
 * from the app's log of audio calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/effects/EffectArt.h"
#include "game/scenes/quest/widgets/QuestFontArt.h"

namespace questeffects {

// What a node should show at a time; NaN fields are not checked.
struct Look {
    // Only labels a failure in expectLook; the caller must already have stepped the app to this
    // time.
    double t;
    bool visible;
    float opacity = NAN;
    float scaleX = NAN;
    float scaleY = NAN;
    float x = NAN;
    float y = NAN;
    float rotation = NAN;
};

inline void expectLook(const engine::Node* n, const Look& l, const std::string& what) {
    SCOPED_TRACE(what + " at " + std::to_string(l.t) + " s");
    EXPECT_EQ(n->isVisible(), l.visible);
    if (!std::isnan(l.opacity)) {
        EXPECT_NEAR(n->getOpacity(), l.opacity, 2);
    }
    if (!std::isnan(l.scaleX)) {
        EXPECT_NEAR(n->getScaleX(), l.scaleX, 0.02f);
    }
    if (!std::isnan(l.scaleY)) {
        EXPECT_NEAR(n->getScaleY(), l.scaleY, 0.02f);
    }
    if (!std::isnan(l.x)) {
        EXPECT_NEAR(n->getPositionX(), l.x, 0.6f);
    }
    if (!std::isnan(l.y)) {
        EXPECT_NEAR(n->getPositionY(), l.y, 0.6f);
    }
    if (!std::isnan(l.rotation)) {
        EXPECT_NEAR(n->getRotation(), l.rotation, 0.5f);
    }
}

// A headless app with a running scene, the drawn effect art and font, and a fixed random sequence.
class Fixture : public ::testing::Test {
protected:
    explicit Fixture(bool withArt = true) {
        // Draws are successive multiples of one constant, wrapping at 32 bits, so each test sees
        // the same sequence. The lambda reads mDraws through this, so the destructor must take it
        // out again.
        engine::setRandomDeviceSource([this] { return 0x9E3779B9u * ++mDraws; });
        if (withArt) {
            Fenwaro::Scenes::Quest::addEffectArt();
            Fenwaro::Scenes::Quest::addQuestFontArt();
        }
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
        mStart = app.frame();
    }
    ~Fixture() override { engine::setRandomDeviceSource(nullptr); }

    // Steps to `t` seconds after the mark (the frame an effect was started in).
    void stepTo(double t) {
        // Seconds become frames at 60 per second, rounded: 0.35 s is 21 frames after the mark. A
        // target already passed steps nothing, so times must rise.
        const auto target = mStart + static_cast<std::uint64_t>(std::lround(t * 60));
        if (app.frame() < target) app.step(static_cast<int>(target - app.frame()));
    }
    void mark() { mStart = app.frame(); }

    int soundsPlayed(const std::string& name) const {
        int n = 0;
        for (const std::string& call : app.audio().callsNamed("playEffect")) {
            // The extension and the blank after it close the name, so "hit_1" does not count
            // "hit_10.ogg ".
            if (call.find(name + ".ogg ") != std::string::npos) ++n;
        }
        return n;
    }
    std::size_t effectsPlayed() const { return app.audio().callsNamed("playEffect").size(); }

    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;

private:
    std::uint32_t mDraws = 0;
    std::uint64_t mStart = 0;
};

}  // namespace questeffects
