/*
 * Supplies the built-in loaders and the two lookups that tie a NodeKind to its class name and its
 * C++ type. A default loader just creates a bare node; the layout reader then checks it with
 * isNodeOfKind and fills in its fields. The three switches here have to agree: a new kind needs a
 * case in each, an entry in kNodeKinds and one in the reader's own switch.
 */
#include "engine/layout/NodeLoader.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace engine::layout {

namespace {

// The plain loader of an engine kind; the reader fills in the kind's fields.
class DefaultNodeLoader final : public NodeLoader {
public:
    explicit DefaultNodeLoader(NodeKind kind) : mKind(kind) {}
    NodeKind getKind() const override { return mKind; }
    // Gives a new node on each call, so one loader can serve any number of nodes in a file.
    Node* createNode() override {
        switch (mKind) {
            case NodeKind::Node:
                return Node::create();
            case NodeKind::Layer:
                return Layer::create();
            case NodeKind::LayerColor:
                return LayerColor::create();
            case NodeKind::Sprite:
                return Sprite::create();
            case NodeKind::LabelTTF:
                // Placeholder values; the reader replaces each one the file specifies, and size 24
                // stays when it gives no "fontSize".
                return Label::createWithTTF("", "", 24);
            // Laid out once the file has set its font, not before.
            case NodeKind::LabelBMFont:
                return createWithInit<LabelBMFont>();
            case NodeKind::Scale9Sprite:
                return Scale9Sprite::create();
            case NodeKind::ControlButton:
                return ControlButton::create();
        }
        // Reached only by a value outside the enum. The reader reports the null as a failed node.
        return nullptr;
    }

private:
    NodeKind mKind;
};

}  // namespace

// The names double as the keys under which the default loaders are registered, so changing one
// changes which "class" values a layout file can use.
const char* getNodeKindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Node:
            return "Node";
        case NodeKind::Layer:
            return "Layer";
        case NodeKind::LayerColor:
            return "LayerColor";
        case NodeKind::Sprite:
            return "Sprite";
        case NodeKind::LabelTTF:
            return "LabelTTF";
        case NodeKind::LabelBMFont:
            return "LabelBMFont";
        case NodeKind::Scale9Sprite:
            return "Scale9Sprite";
        case NodeKind::ControlButton:
            return "ControlButton";
    }
    return "?";
}

// Null gives false for every kind, since dynamic_cast of null is null. Derived classes pass, which
// is what lets a screen class stand in for the kind it extends.
bool isNodeOfKind(const Node* node, NodeKind kind) {
    switch (kind) {
        case NodeKind::Node:
            return node != nullptr;
        case NodeKind::Layer:
            return dynamic_cast<const Layer*>(node) != nullptr;
        case NodeKind::LayerColor:
            return dynamic_cast<const LayerColor*>(node) != nullptr;
        case NodeKind::Sprite:
            return dynamic_cast<const Sprite*>(node) != nullptr;
        case NodeKind::LabelTTF:
            return dynamic_cast<const Label*>(node) != nullptr;
        case NodeKind::LabelBMFont:
            return dynamic_cast<const LabelBMFont*>(node) != nullptr;
        case NodeKind::Scale9Sprite:
            return dynamic_cast<const Scale9Sprite*>(node) != nullptr;
        case NodeKind::ControlButton:
            return dynamic_cast<const ControlButton*>(node) != nullptr;
    }
    return false;
}

// The loader is autoreleased, so whoever keeps it must take a reference, as the library's map
// does.
NodeLoader* NodeLoader::createDefault(NodeKind kind) {
    return autoreleased(new DefaultNodeLoader(kind));
}

}  // namespace engine::layout
