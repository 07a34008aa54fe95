/*
 * Builds the parts that the start-up panels are put together from. A derived panel calls init
 * first, then adds its pane, plates and button. Plates and the button go into the inner layer that
 * init creates, so init must have succeeded before either is added.
 */
#include "game/scenes/menu/scene/MenuDialogLayerBase.h"

#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/menu/scene/MenuSceneUI.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr engine::Size kLayerSize{680, 400};
constexpr float kPaneWidth = 630;
}  // namespace

bool MenuDialogLayerBase::init() {
    if (!Layer::init()) return false;
    setContentSize(kLayerSize);
    // With the anchor honoured and set to the middle, the position given to a panel is that of its
    // centre.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    auto* innerLayer = engine::Layer::create();
    innerLayer->setContentSize(kLayerSize);
    addChild(innerLayer, 1, kInnerTag);

    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from listeners behind the
    // panel.
    mTouchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mTouchListener.get(), this);
    return true;
}

void MenuDialogLayerBase::runOk() {
    if (mOkCallback) mOkCallback();
}

void MenuDialogLayerBase::addPane(float height) {
    auto* pane = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    pane->setContentSize({kPaneWidth, height});
    pane->setPosition(kLayerSize.width / 2, kLayerSize.height / 2);
    // Order 0 keeps the pane behind the inner layer, which has order 1. The pane may outgrow the
    // layer: 800 tall around y 200, it spans -200 to 600.
    addChild(pane, 0);
}

engine::Node* MenuDialogLayerBase::addPlate(int plateTag, int titleTag, const std::string& title, float y) {
    auto* plate = engine::Sprite::createWithSpriteFrameName("pane_common_010.png");
    plate->setPosition(kLayerSize.width / 2, y);
    inner()->addChild(plate, 0, plateTag);
    auto* label = createText(title, 30);
    // The label is a child of the plate, so its centre is worked out in the plate's own
    // coordinates.
    label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(label, 0, titleTag);
    return plate;
}

engine::ControlButton* MenuDialogLayerBase::addOkButton(int tag, float y) {
    auto* title = createText("はい", 30);
    auto* ok = engine::ControlButton::create(
        title, engine::Scale9Sprite::createWithSpriteFrameName("btn_008_normal.png"));
    ok->setPreferredSize({154, 48});
    ok->setPosition(kLayerSize.width / 2, y);
    ok->addHandler(engine::ControlEvent::TouchUpInside,
                   [this](engine::Ref*, engine::ControlEvent) { runOk(); });
    inner()->addChild(ok, 1, tag);
    return ok;
}

engine::Label* MenuDialogLayerBase::createText(const std::string& text, float size, const engine::Size& box) {
    return engine::Label::createWithTTF(text, MenuSceneUI::kFont, size, box, engine::TextHAlign::Center,
                                        engine::TextVAlign::Center);
}

}  // namespace Fenwaro::Scenes::Menu
