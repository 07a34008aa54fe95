/*
 * Wraps a given node or the root of a layout file in a dialog that can be shown and hidden
 * repeatedly. Both factories end in initWithNode, which sizes the dialog and centres the node.
 * After that mIsShown decides whether show or hide has an effect, until destruct lets the node go.
 */
#include "keltra/ui/NodeDialog.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"

namespace Keltra {

namespace {
constexpr float kNodeFadeOutSeconds = 0.001f;
}

NodeDialog* NodeDialog::create() {
    return engine::createWithInit<NodeDialog>();
}

NodeDialog* NodeDialog::createWithNode(engine::Node* node) {
    if (!node) {
        engine::log(engine::LogLevel::Warning, "NodeDialog::createWithNode with a null node");
        return nullptr;
    }
    // The base init comes first, as it sets the content size to zero and initWithNode then
    // replaces it.
    return engine::createWithInit<NodeDialog>(
        [&](NodeDialog& d) { return d.init() && d.initWithNode(node); });
}

NodeDialog* NodeDialog::createWithLayoutFile(const std::string& file, engine::Ref* owner) {
    engine::RefPtr<engine::layout::LayoutReader> reader(
        engine::layout::LayoutReader::create(engine::layout::NodeLoaderLibrary::getInstance()));
    engine::Node* root = reader->readNodeGraphFromFile(file, owner);
    if (!root) return nullptr;  // the reader said why
    NodeDialog* dialog = createWithNode(root);
    // The reader goes at the end of this function; the dialog's own reference keeps the manager.
    if (dialog) dialog->mAnimationManager = reader->getAnimationManager();
    return dialog;
}

bool NodeDialog::initWithNode(engine::Node* node) {
    // One node per dialog, and a node that already has a parent is refused. Null must be ruled out
    // by the caller.
    if (mNode || node->getParent()) return false;
    const engine::Size size = node->getContentSize();
    setContentSize(size);
    // Centred by its bounding box, whatever its anchor, scale or rotation.
    node->setPosition(0, 0);
    const engine::Rect box = node->getBoundingBox();
    // A 100 x 60 node with anchor (0, 0) and scale 2 has its box centre at (100, 60), so it moves
    // to (-50, -30).
    node->setPosition(size.width / 2 - box.midX(), size.height / 2 - box.midY());
    addChild(node);
    mNode = node;
    return true;
}

void NodeDialog::show(float seconds, std::function<void()> callback) {
    if (mIsShown) return;
    setSuppressTap(true);
    mIsShown = true;
    runShowAnimation(seconds, kNodeFadeOutSeconds, std::move(callback));
}

void NodeDialog::hide(float seconds, std::function<void()> callback) {
    if (!mIsShown) return;
    // Cleared at once, while swallowing lasts until the animation ends. A show in between cancels
    // that end, callback included.
    mIsShown = false;
    runHideAnimation(seconds, [this, callback] {
        setSuppressTap(false);
        if (callback) callback();
    });
}

void NodeDialog::destruct() {
    // The manager animates the node; it goes first.
    mAnimationManager.reset();
    if (!mNode) return;
    engine::Node* node = mNode;
    mNode = nullptr;
    removeChild(node, true);
}

}  // namespace Keltra
