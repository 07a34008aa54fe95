#pragma once

#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Node.h"

namespace engine::layout {

// Reads a layout file (our own JSON format, described in res/layout/README.md) into a node tree: each
// node is made by the loader its class name has in the library, its fields set, its children added; the
// file's named sequences go to an animation manager over the tree. Control selectors and timeline
// callbacks are resolved by name on the root node, then on the owner (SelectorResolver); member names
// are assigned the same way (MemberVariableAssigner) and nodes are told they were loaded
// (NodeLoaderListener) once the whole file has been built.
//
// A file that cannot be read or parsed, a class without a loader, a field of the wrong type or an
// unknown one, a selector nobody resolves or a key outside its sequence refuses the whole file: the
// read returns null with one log line naming the file, the place and the fault, and nothing of the
// half-built tree stays (it goes with the frame's autorelease pool); the owner has been given nothing.
class LayoutReader : public Ref {
public:
    static LayoutReader* create(NodeLoaderLibrary* library);
    bool initWithLibrary(NodeLoaderLibrary* library);

    // `file` is looked up through the resource roots; a bare name ("QuestScene", no '/' and no '.')
    // means "layout/QuestScene.json". The root, autoreleased, or null.
    Node* readNodeGraphFromFile(const std::string& file, Ref* owner = nullptr);
    // `sourceName` names the text in log lines.
    Node* readNodeGraphFromString(std::string_view json, const std::string& sourceName, Ref* owner = nullptr);

    // The manager of the last successful read; null before one.
    AnimationManager* getAnimationManager() const { return mAnimationManager.get(); }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return mLibrary.get(); }

    static std::string pathForLayout(const std::string& file);

    LayoutReader() = default;

private:
    RefPtr<NodeLoaderLibrary> mLibrary;
    RefPtr<AnimationManager> mAnimationManager;
};

}  // namespace engine::layout
