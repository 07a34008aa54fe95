#pragma once

#include <functional>
#include <string>

#include "engine/scene/ControlButton.h"

namespace engine::layout {

class NodeLoader;

// What a layout file's names bind to. The reader asks the file's root node first and then the owner
// object given to the read; each interface is optional. Selectors and callbacks are resolved while the
// file is read, so a name nobody resolves refuses the file; members are assigned and nodes told they
// were loaded only once the whole file has been built.

// Handlers by name: control selectors of buttons and callback keys of timelines.
class SelectorResolver {
public:
    using ControlHandler = ControlButton::Handler;
    // Receives the file's root node.
    using CallFuncHandler = std::function<void(Node* sender)>;

    virtual ~SelectorResolver() = default;
    // Null when the name is not this object's.
    virtual ControlHandler onResolveControlSelector(const std::string& name) {
        (void)name;
        return nullptr;
    }
    virtual CallFuncHandler onResolveCallFuncSelector(const std::string& name) {
        (void)name;
        return nullptr;
    }
};

// Nodes by member name. A name no object takes is logged and the file is still used.
class MemberVariableAssigner {
public:
    virtual ~MemberVariableAssigner() = default;
    // True when the member was this object's and has been set.
    virtual bool onAssignMember(const std::string& name, Node* node) = 0;
};

// Told once the file has been read, for every node of the tree that implements it (children before
// parents, the root last).
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

}  // namespace engine::layout
