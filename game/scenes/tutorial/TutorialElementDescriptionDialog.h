#pragma once

#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes::Tutorial {

class Quest3Scene;

// The picture panel of the element lesson: which element beats which, with an OK that hands back to
// the third tutorial battle. A plain layer wrapped by a node dialog; it can swallow every touch.
class TutorialElementDescriptionDialog : public engine::Layer {
public:
    enum Tag { Inner = 1, Panel = 1, Text = 2, Picture = 3, OK = 4 };

    // Null when the layer cannot be set up.
    static TutorialElementDescriptionDialog* create();

    // Builds the panel, text, picture and OK in a 720 x 1280 content; OK calls `parent` back, which
    // holds this panel in its own tree.
    void createLayoutNode(Quest3Scene* parent);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // Swallows every touch (true) or lets them through; the same flag again changes nothing.
    void setSuppressTap(bool swallow);
    bool isSuppressingTap() const { return mTouchListener && mIsSwallowTouches; }

    engine::Node* getInner() const { return getChildByTag(Inner); }

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    bool mIsSwallowTouches = false;
};

}  // namespace Fenwaro::Scenes::Tutorial
