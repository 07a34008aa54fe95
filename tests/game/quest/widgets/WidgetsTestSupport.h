/*
 * Gives widget tests a headless app with the drawn quest font and a running scene, and counts
 * sound effects in the app's audio call log.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/widgets/QuestFontArt.h"

namespace questwidgets {

// A headless app with a running scene and the drawn quest font.
class Fixture : public ::testing::Test {
protected:
    Fixture() {
        Fenwaro::Scenes::Quest::addQuestFontArt();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }

    int soundsPlayed(const std::string& name) const {
        int n = 0;
        for (const std::string& call : app.audio().callsNamed("playEffect")) {
            // The trailing space ends the match right after the extension; text before `name` is
            // ignored.
            if (call.find(name + ".ogg ") != std::string::npos) ++n;
        }
        return n;
    }

    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
};

}  // namespace questwidgets
