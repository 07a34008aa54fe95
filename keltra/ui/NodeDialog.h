#pragma once

#include <functional>

#include "engine/layout/AnimationManager.h"
#include "keltra/ui/Dialog.h"

namespace Keltra {

// A dialog around any node (a screen's own pop-up panel). It stays on its parent and toggles between
// shown (swallowing touches) and hidden (claiming them without swallowing, so the nodes below still get
// them); its owner removes it. Showing a shown one or hiding a hidden one does nothing.
class NodeDialog : public Dialog {
public:
    static NodeDialog* create();
    // Holds `node` as its child at its centre; the dialog takes the node's content size. Null for a null
    // node.
    static NodeDialog* createWithNode(engine::Node* node);
    // Wraps the root of a layout file read with the shared loader library, its names bound on the root
    // and then on `owner`; the dialog keeps the file's animation manager. Null when the file is refused.
    static NodeDialog* createWithLayoutFile(const std::string& file, engine::Ref* owner);

    void show(float seconds) override { show(seconds, nullptr); }
    // `callback` runs when it has grown to full size (0.01 s + `seconds`).
    void show(float seconds, std::function<void()> callback);
    void hide(float seconds) override { hide(seconds, nullptr); }
    // `callback` runs `seconds` + 0.25 s after the start, once hidden.
    void hide(float seconds, std::function<void()> callback);
    // Removes the wrapped node (with clean-up) and forgets it, with its animation manager.
    void destruct() override;

    bool isShown() const { return mIsShown; }
    engine::Node* getNode() const { return mNode; }
    // The wrapped layout file's sequences; null for a dialog made from a node.
    engine::layout::AnimationManager* getAnimationManager() const { return mAnimationManager.get(); }

    NodeDialog() = default;

protected:
    bool initWithNode(engine::Node* node);

    engine::Node* mNode = nullptr;  // a child while set
    engine::RefPtr<engine::layout::AnimationManager> mAnimationManager;
    bool mIsShown = false;
};

}  // namespace Keltra
