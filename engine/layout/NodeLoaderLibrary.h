#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/layout/NodeLoader.h"

namespace engine::layout {

// Loaders by class name, asked by the layout reader for every node of a file. The default library holds
// the engine's kinds under their names ("Node", "Layer", "LayerColor", "Sprite", "LabelTTF",
// "LabelBMFont", "Scale9Sprite", "ControlButton"). Screens read with a fresh library and their own
// loader registered; dialogs share the process-wide one.
class NodeLoaderLibrary : public Ref {
public:
    static NodeLoaderLibrary* create();
    // A new library holding the default loaders.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();
    // The process-wide library (default loaders; reset between tests).
    static NodeLoaderLibrary* getInstance();

    void registerDefaultNodeLoaders();
    // Replaces any loader of that name.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    // Null when none is registered.
    NodeLoader* getNodeLoader(const std::string& className) const;

    NodeLoaderLibrary() = default;

private:
    std::unordered_map<std::string, RefPtr<NodeLoader>> mLoaders;
};

}  // namespace engine::layout
