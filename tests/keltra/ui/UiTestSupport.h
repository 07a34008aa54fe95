#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace uitest {

// A headless app running a plain scene (the settings store lives in the test's own writable directory)
// and a full-screen listener at the back that counts the touches reaching it.
struct Fixture : ::testing::Test {
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
    int behind = 0;

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        auto* back = engine::Node::create();
        scene->addChild(back, -100);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++behind, true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, back);
        app.step();
    }

    // Effects played so far, as the audio engine saw them.
    std::size_t effects() const { return app.audio().callsNamed("playEffect").size(); }
};

}  // namespace uitest
