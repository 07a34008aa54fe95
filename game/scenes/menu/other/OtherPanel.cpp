/*
 * Builds the node tree that the other pages stand on: a root holding a tagged layer, which holds a
 * tagged nine-slice panel. createRoot comes first, because it hands out the panel that headers,
 * texts and buttons are then attached to. No state is kept here; a page finds its parts again by
 * following the tags down from the root.
 */
#include "game/scenes/menu/other/OtherPanel.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/SceneWidgets.h"

namespace Fenwaro::Scenes::Menu::OtherPanel {

engine::Node* createRoot(float height, float centreY, engine::Scale9Sprite** panel) {
    engine::Node* root = engine::Node::create();
    root->setContentSize({720, 1280});
    engine::Layer* layer = engine::Layer::create();
    layer->setTag(kLayerTag);
    root->addChild(layer);
    auto* pane = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    pane->setPreferredSize({kPanelWidth, height});
    pane->setPosition(360, centreY);
    pane->setTag(kPanelTag);
    layer->addChild(pane);
    // The out parameter is optional; a caller that passes null can still reach the panel through
    // kLayerTag and kPanelTag.
    if (panel) *panel = pane;
    return root;
}

engine::Node* addHeader(engine::Node* panel, const std::string& title, float y) {
    auto* plate = engine::Sprite::createWithSpriteFrameName("pane_common_010.png");
    plate->setPosition(kPanelWidth / 2, y);
    panel->addChild(plate);
    engine::Label* label = Widgets::createLabel(title, 30);
    // The label is a child of the plate, so half the plate's size centres it whatever the size of
    // the image.
    label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(label);
    return plate;
}

engine::Label* addText(engine::Node* parent, const std::string& text, float fontSize, float x, float y,
                       float boxWidth, float boxHeight) {
    engine::Label* label = Widgets::createLabel(text, fontSize, {boxWidth, boxHeight});
    label->setColor({0, 0, 0});
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

engine::ControlButton* addButton(engine::Node* parent, const std::string& text, int tag, float x, float y,
                                 std::function<void()> action) {
    engine::ControlButton* button = Widgets::createButton("btn_008_normal.png", text, 28, {154, 56});
    button->setTag(tag);
    button->setPosition(x, y);
    // The action is moved into the handler and lives as long as the handler does. It is called
    // unchecked, so it must not be empty.
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
    parent->addChild(button);
    return button;
}

}  // namespace Fenwaro::Scenes::Menu::OtherPanel
