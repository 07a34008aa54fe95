/*
 * Builds the node tree of the web page: a layer with the panel and, on top of it, an empty frame.
 * The page finds these by tag, animates the layer, and copies the frame's size and position to its
 * web view.
 */
#include "game/scenes/menu/home/HomeOtherWebContentsUI.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/scenes/menu/home/HomeOtherWebContents.h"

namespace Fenwaro::Scenes::Menu::HomeOtherWebContentsUI {

engine::Node* createLayoutNode() {
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});

    auto* layer = engine::Layer::create();
    layer->setContentSize({720, 1280});
    root->addChild(layer, 0, HomeOtherWebContents::kLayerTag);

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({630, 570});
    panel->setPosition(360, 570);
    layer->addChild(panel, 0, HomeOtherWebContents::kPanelTag);

    auto* frame = engine::Layer::create();
    frame->setContentSize({580, 520});
    // Makes the position mean the frame's middle: 580 x 520 at (360, 570) covers x 70 to 650 and y
    // 310 to 830.
    frame->setIgnoreAnchorPointForPosition(false);
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(360, 570);
    layer->addChild(frame, 0, HomeOtherWebContents::kFrameTag);
    return root;
}

}  // namespace Fenwaro::Scenes::Menu::HomeOtherWebContentsUI
