#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/data/preferences/PreferenceManager.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/YesNoDialog.h"

namespace openingtest {

// Runs `scene` (replacing the running one, if any) and lets it finish entering.
inline void startScene(engine::testing::TestApp& app, engine::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    app.step();
}

// The screen layer of the running scene (of the incoming one during a transition), as T.
template <class T>
T* screenOf(const engine::testing::TestApp& app) {
    engine::Scene* scene = app.scene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

// A headless app on a fresh writable directory (no settings stored), online, with a version name.
struct Fixture : ::testing::Test {
    engine::testing::TestApp app;
    int network = 2;

    void SetUp() override {
        // Missing art takes the room the desktop build gives it, so screenshots look as a run does.
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        auto& bridge = engine::HostBridge::getInstance();
        bridge.registerHandler(engine::host::kGetNetworkState,
                               [this](const engine::HostArgs&) -> engine::HostResult { return network; });
        bridge.registerHandler(
            engine::host::kGetAppVersion,
            [](const engine::HostArgs&) -> engine::HostResult { return std::string("1.4.2"); });
    }

    static Fenwaro::Data::Local::PreferenceManager* prefs() {
        return Fenwaro::Data::Local::PreferenceManager::getInstance();
    }

    // Runs `scene` as the first scene and lets it finish entering.
    void start(engine::Scene* scene) { startScene(app, scene); }

    // The screen layer of the running scene (of the incoming one during a transition), as T.
    template <class T>
    T* screen() const {
        return screenOf<T>(app);
    }

    // Dialogs of class T shown on the running scene and not yet removed.
    template <class T>
    int dialogs() const {
        int n = 0;
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    template <class T>
    T* dialog() const {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }

    std::size_t effects(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& call : app.audio().callsNamed("playEffect"))
            n += call.find(name) != std::string::npos;
        return n;
    }

    void tap(engine::Node* node) { app.tap(engine::testing::TestApp::centerOf(node)); }
};

}  // namespace openingtest
