#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine::layout {

// The node kinds a layout file can hold; each reads the common node fields and its own (see
// res/layout/README.md).
enum class NodeKind {
    Node,
    Layer,
    LayerColor,
    Sprite,
    LabelTTF,
    LabelBMFont,
    Scale9Sprite,
    ControlButton,
};

// The class name of each kind in a layout file ("Node", "Layer", "LayerColor", "Sprite", "LabelTTF",
// "LabelBMFont", "Scale9Sprite", "ControlButton").
const char* getNodeKindName(NodeKind kind);
// Whether the node is of that kind or derives from it.
bool isNodeOfKind(const Node* node, NodeKind kind);
inline constexpr NodeKind kNodeKinds[] = {
    NodeKind::Node,     NodeKind::Layer,       NodeKind::LayerColor,   NodeKind::Sprite,
    NodeKind::LabelTTF, NodeKind::LabelBMFont, NodeKind::Scale9Sprite, NodeKind::ControlButton,
};

// Makes the node for one class name of a layout file. The defaults make the engine's node kinds; a
// screen registers its own loader under its class name so that the file's root becomes that screen,
// read with the fields of the kind it derives from.
class NodeLoader : public Ref {
public:
    // A new autoreleased node, or null when it cannot be made.
    virtual Node* createNode() = 0;
    // The fields the node takes; the node must be of that kind or derive from it.
    virtual NodeKind getKind() const = 0;

    // A loader of one of the engine's kinds.
    static NodeLoader* createDefault(NodeKind kind);

protected:
    NodeLoader() = default;
};

// The loader of a screen class T that derives from the kind Kind:
//   class QuestSceneLoader : public engine::layout::CustomNodeLoader<QuestScene, NodeKind::Layer> {};
// T is made by its plain two-phase creation (construct, init). Register one with
// `library->registerNodeLoader("QuestScene", engine::autoreleased(new QuestSceneLoader))`.
template <class T, NodeKind Kind = NodeKind::Layer>
class CustomNodeLoader : public NodeLoader {
public:
    Node* createNode() override { return createWithInit<T>(); }
    NodeKind getKind() const override { return Kind; }
};

}  // namespace engine::layout
