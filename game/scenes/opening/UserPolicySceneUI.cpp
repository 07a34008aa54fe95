/*
 * Builds the terms screen as one node tree and hands back pointers to the nodes the scene needs
 * later. build() lays out the screen itself, then the terms layer from buildTermsLayer(), then the
 * tap block; that order of adding stacks them, each over the one before. Positions are fixed
 * points on a 720 x 1280 canvas with y running upwards. The pointers in Nodes own nothing, so they
 * are good only while the tree is alive.
 */
#include "game/scenes/opening/UserPolicySceneUI.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/opening/OpeningWidgets.h"

namespace Fenwaro::Scenes::Opening::UserPolicySceneUI {

namespace {

constexpr engine::Size kScreen{720, 1280};
constexpr const char* kPanelFrame = "pane_common_009.png";
constexpr const char* kButtonFrame = "btn_008_normal.png";
constexpr engine::Size kButtonSize{160, 56};
constexpr float kButtonFontSize = 28;
constexpr const char* kTitle = "ゼルバクティルメル利用規約";
constexpr const char* kText =
    "ゼルバクティルメルをご利用いただくには、「利用規約」に同意していただく必要があります。\n\n"
    "「利用規約」をご確認後、下の「同意ボタン」をタッチしてください。";

engine::Scale9Sprite* panel(const engine::Size& size) {
    auto* sprite = engine::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    sprite->setPreferredSize(size);
    return sprite;
}

engine::Node* buildTermsLayer(Nodes& nodes) {
    auto* layer = engine::Layer::create();
    layer->setContentSize(kScreen);
    // Added first so that it lies beneath the panel and the close button. Its pointer is not kept,
    // so unlike tapBlock it is not switched by the scene.
    layer->addChild(Widgets::createTouchCatcher(kScreen));

    auto* frame = panel({680, 985});
    // Anchored at the bottom centre, the 680 x 985 panel covers x 20 to 700 and y 100 to 1085.
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(360, 100);
    layer->addChild(frame);

    nodes.webViewPlaceholder = engine::Node::create();
    nodes.webViewPlaceholder->setContentSize({630, 935});
    nodes.webViewPlaceholder->setAnchorPoint({0.5f, 0.5f});
    // Centred here, the 630 x 935 area covers x 45 to 675 and y 122.5 to 1057.5, which keeps the
    // web view inside the panel. Change the two together.
    nodes.webViewPlaceholder->setPosition(360, 590);
    layer->addChild(nodes.webViewPlaceholder);

    nodes.closeButton = Widgets::createButton("btn_001_normal.png", "戻る", kButtonFontSize, {84, 80});
    nodes.closeButton->setLabelAnchorPoint({0.44f, 0.44f});
    // Hung from its top edge, the 80-point-high button covers y 1100 to 1180 and clears the
    // panel's top by 15.
    nodes.closeButton->setAnchorPoint({0.5f, 1});
    nodes.closeButton->setPosition(100, 1180);
    layer->addChild(nodes.closeButton);
    return layer;
}

}  // namespace

Nodes build() {
    Nodes nodes;
    auto* root = engine::Node::create();
    root->setContentSize(kScreen);
    root->setAnchorPoint({0.5f, 0.5f});
    nodes.root = root;

    auto* background = engine::Sprite::create("texture/bg/pane_start_title.jpg");
    background->setPosition(360, 640);
    root->addChild(background);

    auto* frame = panel({600, 800});
    frame->setPosition(360, 600);
    root->addChild(frame);

    auto* title = Widgets::createLabel(kTitle, 36);
    title->setPosition(360, 880);
    root->addChild(title);

    auto* text = Widgets::createLabel(kText, 26, {500, 300});
    text->setHorizontalAlignment(engine::TextHAlign::Left);
    text->setPosition(360, 640);
    root->addChild(text);

    const auto button = [&](const char* label, float x, float y) {
        auto* b = Widgets::createButton(kButtonFrame, label, kButtonFontSize, kButtonSize);
        b->setPosition(x, y);
        root->addChild(b);
        return b;
    };
    nodes.policyButton = button("利用規約", 360, 425.61f);
    // The two answers sit 160 points either side of the centre line at x 360.
    nodes.noButton = button("同意しない", 200, 340);
    nodes.yesButton = button("同意する", 520, 340);

    nodes.termsLayer = buildTermsLayer(nodes);
    root->addChild(nodes.termsLayer);

    // Must stay the last child, so that it covers the terms layer and its close button too.
    nodes.tapBlock = Widgets::createTouchCatcher(kScreen);
    nodes.tapBlock->setEnabled(false);
    root->addChild(nodes.tapBlock);
    return nodes;
}

}  // namespace Fenwaro::Scenes::Opening::UserPolicySceneUI
