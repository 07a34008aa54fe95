/*
 * Shows a screen built from a layout file and reports what its timelines do. The layout loader
 * asks the class for button handlers, timeline callbacks and member nodes by name, and the scene
 * then registers itself as the animation delegate. Callbacks and sequence ends meet in one logging
 * method that rewrites the status label, and each sequence end starts the pulse again.
 */
#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/scene/Label.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncWithLayoutTemplate.h"

namespace demos {

namespace {

// Declared ahead because the loader alias names the class, and the class in turn takes that alias
// as a template argument of its base.
class LayoutDemo;
using LayoutDemoLoader = engine::layout::CustomNodeLoader<LayoutDemo>;

// The screen of res/layout/LayoutDemo.json: its intro plays by itself, then a pulse loops; every
// timeline callback and sequence end is written on the screen, and the button plays the intro again.
class LayoutDemo : public Keltra::BaseScene,
                   public Keltra::CreateFuncWithLayoutTemplate<LayoutDemo, LayoutDemoLoader>,
                   public engine::layout::SelectorResolver,
                   public engine::layout::MemberVariableAssigner,
                   public engine::layout::AnimationManagerDelegate {
public:
    static std::string getLayoutClassName() { return "LayoutDemo"; }

    virtual bool initSceneWithArgs() {
        // note() uses both pointers unchecked, so a layout without the status label or without
        // timelines is refused here.
        if (!mStatus || !getAnimationManager()) return false;
        getAnimationManager()->setDelegate(this);
        return true;
    }

    ControlHandler onResolveControlSelector(const std::string& name) override {
        if (name != "onTapReplay") return nullptr;
        return [this](engine::Ref*, engine::ControlEvent) {
            mLines.clear();
            mPulses = 0;
            getAnimationManager()->runAnimationsForSequenceNamed("Intro");
        };
    }

    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override {
        static const char* const kNames[] = {"onIntroBegan", "onTitleShown", "onStarLanded", "onLampLit",
                                             "onPulseHalf"};
        // The handler captures a copy of the name, as the parameter is only a reference and the
        // callback runs later. Unknown names get null.
        for (const char* known : kNames)
            if (name == known) return [this, name](engine::Node*) { note(name); };
        return nullptr;
    }

    bool onAssignMember(const std::string& name, engine::Node* node) override {
        // A node of another type under this name leaves mStatus null, which initSceneWithArgs()
        // turns into a failure.
        if (name == "mStatus") mStatus = dynamic_cast<engine::Label*>(node);
        return name == "mStatus" || name == "mTitle";
    }

    void completedAnimationSequenceNamed(const std::string& name) override {
        note("終了: " + name);
        if (name == "Pulse") ++mPulses;
        // Runs after the intro as well as after a pulse, and this is what makes the pulse loop.
        getAnimationManager()->runAnimationsForSequenceNamed("Pulse");
    }

private:
    void note(const std::string& line) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f s  ", getAnimationManager()->getElapsedTime());
        mLines.push_back(time + line);
        // Only the six newest lines stay; the seventh pushes out the oldest.
        if (mLines.size() > 6) mLines.erase(mLines.begin());
        std::string text;
        for (const auto& l : mLines)
            text += l + "\n";
        if (mPulses > 0) text += "パルス " + std::to_string(mPulses) + " 回";
        mStatus->setString(text);
        engine::log(engine::LogLevel::Info, "layout demo: " + line);
    }

    engine::Label* mStatus = nullptr;  // a child
    std::vector<std::string> mLines;
    int mPulses = 0;
};

}  // namespace

engine::Scene* makeLayoutDemo() {
    return LayoutDemo::createScene();
}

}  // namespace demos
