/*
 * Support for tests that build a node tree from layout JSON and then watch what it does to its
 * owner. A test passes a RecordingOwner to Read, whose reader can ask it for members and
 * selectors; the handlers it hands out append to its shared logs when they fire. runOnScene then
 * puts the resulting root into a running scene. The handlers capture the owner as a raw pointer,
 * so the owner has to outlive whatever can still fire them.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace layouttest {

// An owner that takes any member and resolves the selectors it was given, recording everything.
class RecordingOwner : public engine::Ref,
                       public engine::layout::SelectorResolver,
                       public engine::layout::MemberVariableAssigner,
                       public engine::layout::AnimationManagerDelegate {
public:
    RecordingOwner(std::vector<std::string> controls, std::vector<std::string> callbacks)
        : mControls(std::move(controls)), mCallbacks(std::move(callbacks)) {}
    static engine::RefPtr<RecordingOwner> make(std::vector<std::string> controls,
                                               std::vector<std::string> callbacks) {
        return engine::autoreleased(new RecordingOwner(std::move(controls), std::move(callbacks)));
    }

    // A name that is not in mControls yields an empty handler, so a test gets an unresolved
    // selector by leaving its name out of the list.
    ControlHandler onResolveControlSelector(const std::string& name) override {
        for (const auto& c : mControls)
            if (c == name)
                return [this, name](engine::Ref*, engine::ControlEvent) { events.push_back(name); };
        return nullptr;
    }
    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override {
        for (const auto& c : mCallbacks)
            if (c == name)
                return [this, name](engine::Node* sender) {
                    events.push_back(name);
                    senders.push_back(sender);
                    // The event is logged first, so a hook that looks at events already finds its
                    // own entry. find() is used because operator[] would insert an empty function,
                    // and calling that throws.
                    if (auto it = onCallback.find(name); it != onCallback.end()) it->second();
                };
        return nullptr;
    }
    bool onAssignMember(const std::string& name, engine::Node* node) override {
        // rfind with position 0 can match only at the start, so this is a prefix test: "mTitle" is
        // recorded, "title" is refused. A name assigned twice keeps the later node.
        if (name.rfind("m", 0) != 0) return false;
        members[name] = node;
        return true;
    }
    void completedAnimationSequenceNamed(const std::string& name) override {
        events.push_back("completed:" + name);
        if (onCompleted) onCompleted(name);
    }

    std::vector<std::string> events;
    // Only call-func handlers add here, so indexes stop matching those of events once a control or
    // a completion is logged as well.
    std::vector<engine::Node*> senders;
    std::map<std::string, engine::Node*> members;
    std::map<std::string, std::function<void()>> onCallback;
    std::function<void(const std::string&)> onCompleted;

private:
    std::vector<std::string> mControls;
    std::vector<std::string> mCallbacks;
};

// Reads `json` with a fresh default library; the reader stays for its animation manager.
struct Read {
    engine::RefPtr<engine::layout::LayoutReader> reader{engine::layout::LayoutReader::create(
        engine::layout::NodeLoaderLibrary::newDefaultNodeLoaderLibrary())};
    engine::Node* root = nullptr;

    Read(const std::string& json, engine::Ref* owner = nullptr) {
        root = reader->readNodeGraphFromString(json, "test", owner);
    }
    engine::layout::AnimationManager* manager() const { return reader->getAnimationManager(); }
};

// Runs `root` as the only child of a new running scene.
inline engine::Scene* runOnScene(engine::Node* root) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace layouttest
