/*
 * Builds the complete node tree of the device-change screen and hands back pointers to the parts
 * the scene has to fill, move or listen to. build() creates the root, the background and the back
 * button, then four equally sized layers, and one builder per layer adds its content. No handlers
 * are attached and no layer is hidden here; both are left to the caller. Places for native views
 * are marked by empty placeholder nodes.
 */
#include "game/scenes/opening/DataMigrationSceneUI.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/opening/OpeningLayout.h"
#include "game/scenes/opening/OpeningWidgets.h"

namespace Fenwaro::Scenes::Opening::DataMigrationSceneUI {

namespace {

constexpr engine::Size kScreen{720, 1280};
constexpr const char* kPanelFrame = "pane_common_009.png";
constexpr const char* kButtonFrame = "btn_013_normal.png";
constexpr const char* kFieldFrame = "pane_id_002.png";
constexpr engine::Size kFieldSize{460, 50};

engine::Scale9Sprite* panel(const engine::Size& size, float x, float y) {
    auto* sprite = engine::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    sprite->setPreferredSize(size);
    sprite->setPosition(x, y);
    return sprite;
}

engine::Label* label(engine::Node* parent, const char* text, float size, float x, float y) {
    auto* l = Widgets::createLabel(text, size);
    l->setPosition(x, y);
    parent->addChild(l);
    return l;
}

engine::ControlButton* button(engine::Node* parent, const char* text, float x, float y,
                              const engine::Size& size) {
    auto* b = Widgets::createButton(kButtonFrame, text, 32, size);
    b->setPosition(x, y);
    parent->addChild(b);
    return b;
}

// The index selects the root tag and must be 0 to 3, as at() throws beyond that. The heading is
// added here so that the four layers share it.
engine::Node* layer(engine::Node* root, int index) {
    auto* node = engine::Node::create();
    node->setContentSize(kScreen);
    root->addChild(node, 0, kLayerTags.at(static_cast<std::size_t>(index)));
    label(node, "機種変更", 34, 390, 1140);
    return node;
}

void buildStart(engine::Node* layer, Nodes& nodes) {
    nodes.guideButton = button(layer, "機種変更ガイド", 360, 760, {440, 110});
    nodes.inputButton = button(layer, "機種変更コードの入力", 360, 560, {440, 110});
}

void buildGuide(engine::Node* layer, Nodes& nodes) {
    // Panel and placeholder share the centre (360, 600), which leaves a margin of (630 - 580) / 2
    // = 25 at the sides and (750 - 680) / 2 = 35 above and below the page.
    layer->addChild(panel({630, 750}, 360, 600));
    nodes.webViewPlaceholder = engine::Node::create();
    nodes.webViewPlaceholder->setContentSize({580, 680});
    // The scene copies size and position but not the anchor, so the position has to mean the
    // centre here.
    nodes.webViewPlaceholder->setAnchorPoint({0.5f, 0.5f});
    nodes.webViewPlaceholder->setPosition(360, 600);
    layer->addChild(nodes.webViewPlaceholder);
}

// A box with a heading, a hint and a text field; returns the field's placeholder.
engine::Node* inputBox(engine::Node* layer, const char* heading, const char* hint, float y) {
    // Here y is the centre of a panel 280 high, and the parts are offset from it: for y = 850 the
    // heading sits at 935, the hint at 875 and the field at 790.
    layer->addChild(panel({600, 280}, 360, y));
    label(layer, heading, 32, 360, y + 85);
    label(layer, hint, 24, 360, y + 25);
    auto* field = engine::Sprite::createWithSpriteFrameName(kFieldFrame);
    field->setPosition(360, y - 60);
    layer->addChild(field);
    auto* placeholder = engine::Node::create();
    placeholder->setContentSize(kFieldSize);
    placeholder->setAnchorPoint({0.5f, 0.5f});
    // The placeholder is a child of the field sprite, so its position is in the sprite's own
    // coordinates and half the sprite's size is the middle.
    const engine::Size f = field->getContentSize();
    placeholder->setPosition(f.width / 2, f.height / 2);
    field->addChild(placeholder);
    return placeholder;
}

void buildInput(engine::Node* layer, Nodes& nodes) {
    // The centres are 320 apart and the panels 280 high, leaving a gap of 40 between the boxes.
    nodes.userIdPlaceholder = inputBox(layer, "あなたのID", "あなたのユーザーIDを入力してください", 850);
    nodes.codePlaceholder = inputBox(layer, "機種変コード", "10桁の機種変更コードを入力してください", 530);
    nodes.confirmButton = button(layer, "確認する", 360, 290, {270, 86});
}

void buildConfirmation(engine::Node* layer, Nodes& nodes) {
    layer->addChild(panel({630, 750}, 360, 600));
    label(layer, "機種変更確認", 36, 360, 910);
    label(layer, "下記のゲームデータを移行いたします。", 26, 360, 840);
    // Names and value slots are paired by index, so both arrays must keep the same order. The
    // slots are addresses of members of nodes, which lets the loop store each new label directly.
    engine::Label** values[] = {&nodes.idValue, &nodes.nameValue, &nodes.levelValue, &nodes.stonesValue};
    const char* names[] = {"あなたのID", "名前", "レベル", "所持ゼルバク石"};
    for (int row = 0; row < 4; ++row) {
        // The four rows land at 740, 660, 580 and 500.
        const float y = 740.0f - 80.0f * static_cast<float>(row);
        engine::Label* name = label(layer, names[row], 28, 100, y);
        // Names grow rightwards from x = 100 and values leftwards from x = 620, so a longer text
        // extends towards the middle and the outer edges stay aligned.
        name->setAnchorPoint({0, 0.5f});
        engine::Label* value = label(layer, "", 28, 620, y);
        value->setAnchorPoint({1, 0.5f});
        *values[row] = value;
    }
    nodes.yesButton = button(layer, "はい", 200, 330, {270, 86});
    nodes.noButton = button(layer, "いいえ", 520, 330, {270, 86});
}

}  // namespace

// The root comes back without a parent, so the caller has to hold it and add it to a scene. The
// other pointers are useful only as long as that tree exists.
Nodes build() {
    Nodes nodes;
    auto* root = engine::Node::create();
    root->setContentSize(kScreen);
    root->setAnchorPoint({0.5f, 0.5f});
    nodes.root = root;

    Layout::addPaneBackground(root);
    nodes.backButton = Widgets::createButton("btn_001_normal.png", "戻る", 24, {84, 80});
    nodes.backButton->setLabelAnchorPoint({0.4f, 0.43f});
    nodes.backButton->setPosition(60, 1122.5f);
    root->addChild(nodes.backButton);

    // The layers must exist before the builders run, and their order has to match the scene's
    // Layer values: start, guide, input, confirmation.
    for (int i = 0; i < kLayerCount; ++i)
        nodes.layers.at(static_cast<std::size_t>(i)) = layer(root, i);
    buildStart(nodes.layers[0], nodes);
    buildGuide(nodes.layers[1], nodes);
    buildInput(nodes.layers[2], nodes);
    buildConfirmation(nodes.layers[3], nodes);
    return nodes;
}

}  // namespace Fenwaro::Scenes::Opening::DataMigrationSceneUI
