/*
 * Lays out the title screen and returns pointers to the nodes that the scene later fills, hides or
 * animates. The texts for ID and version are left empty and no handlers are attached here. Most
 * positions are given inside a container 1200 wide whose middle lies on the middle of the 720 wide
 * root, so x 600 there is the screen's centre line.
 */
#include "game/scenes/opening/TitleSceneUI.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/opening/OpeningWidgets.h"

namespace Fenwaro::Scenes::Opening::TitleSceneUI {

namespace {
constexpr const char* kStartFrame = "btn_015_start.png";
constexpr float kInfoFontSize = 30;
}  // namespace

Nodes build() {
    Nodes nodes;
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});
    root->setAnchorPoint({0.5f, 0.5f});
    nodes.root = root;

    // Wider than the screen, so wide screens show more of the picture.
    auto* title = engine::Node::create();
    // An x in this container becomes 359 + (x - 600) in the root: 810 lands at 569, and 960 at
    // 719, next to the right screen edge. The y values are the same in both.
    title->setContentSize({1200, 1280});
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(359, 640);
    root->addChild(title);

    auto* background = engine::Sprite::create("texture/bg/pane_start_title.jpg");
    background->setPosition(600, 640);
    title->addChild(background);

    nodes.startButton = Widgets::createButton(kStartFrame, "", kInfoFontSize);
    nodes.startButton->setPosition(600, 256);
    title->addChild(nodes.startButton);
    // Added after the button and at the same point, so the pulse is drawn over it.
    nodes.pulse = engine::Sprite::createWithSpriteFrameName(kStartFrame);
    nodes.pulse->setPosition(600, 256);
    title->addChild(nodes.pulse);

    nodes.dataMigrationButton =
        Widgets::createButton("btn_008_normal.png", "引き継ぎ", kInfoFontSize, {160, 56});
    nodes.dataMigrationButton->setPosition(810, 128);
    title->addChild(nodes.dataMigrationButton);

    nodes.infoLayer = engine::Layer::create();
    nodes.infoLayer->setContentSize({270, 70});
    // The anchor has to count here, since it makes x 960 the layer's right edge.
    nodes.infoLayer->setIgnoreAnchorPointForPosition(false);
    nodes.infoLayer->setAnchorPoint({1, 0.5f});
    nodes.infoLayer->setPosition(960, 1160);
    title->addChild(nodes.infoLayer);

    // The ID stands on y 35 and the version hangs below it, so the two lines share the layer's
    // middle without overlapping. Both are anchored at the right and grow to the left.
    nodes.idLabel = Widgets::createLabel("", kInfoFontSize);
    nodes.idLabel->setAnchorPoint({1, 0});
    nodes.idLabel->setPosition(270, 35);
    nodes.infoLayer->addChild(nodes.idLabel);
    nodes.versionLabel = Widgets::createLabel("", kInfoFontSize);
    nodes.versionLabel->setAnchorPoint({1, 1});
    nodes.versionLabel->setPosition(270, 35);
    nodes.infoLayer->addChild(nodes.versionLabel);
    return nodes;
}

}  // namespace Fenwaro::Scenes::Opening::TitleSceneUI
