/*
 * Lays out the notices panel and leaves an empty, tagged area for the menu to fill.
 */
#include "game/scenes/menu/scene/MenuNotificationDialogLayer.h"

#include "engine/base/Ref.h"

namespace Fenwaro::Scenes::Menu {

MenuNotificationDialogLayer* MenuNotificationDialogLayer::create() {
    return engine::createWithInit<MenuNotificationDialogLayer>();
}

bool MenuNotificationDialogLayer::init() {
    if (!MenuDialogLayerBase::init()) return false;
    addPane(800);
    addPlate(kPlateTag, kTitleTag, "お知らせ", 545);
    // This node draws nothing; MenuScene copies its size and position to the web view, so moving
    // or resizing it here moves the notices too.
    auto* area = engine::Node::create();
    area->setContentSize({580, 520});
    area->setAnchorPoint({0.5f, 0.5f});
    area->setPosition(340, 230);
    inner()->addChild(area, 0, kWebAreaTag);
    addOkButton(kOkTag, -140);
    return true;
}

engine::Node* MenuNotificationDialogLayer::getWebArea() const {
    return inner()->getChildByTag(kWebAreaTag);
}

}  // namespace Fenwaro::Scenes::Menu
