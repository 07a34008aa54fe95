#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "keltra/services/SoundManager.h"

namespace dialogtest {

// A headless app running a plain scene, with the settings store in a directory of its own and a
// full-screen listener at the back that counts the touches reaching it.
struct Fixture : ::testing::Test {
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
    int behind = 0;
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("fw-dialogs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::SettingsStore::getInstance().setFilePath((dir / "settings.json").string());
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

    void TearDown() override {
        Keltra::SoundManager::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Effects played so far, as the audio engine saw them.
    std::size_t effects() const { return app.audio().callsNamed("playEffect").size(); }
};

}  // namespace dialogtest
