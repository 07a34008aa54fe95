/*
 * Lays out the mail and help panel with the base class's parts and finds its two texts again by
 * tag.
 */
#include "game/scenes/menu/scene/MenuFriendPointDialogLayer.h"

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"

namespace Fenwaro::Scenes::Menu {

MenuFriendPointDialogLayer* MenuFriendPointDialogLayer::create(int unreadMails, const std::string& helpText) {
    return engine::createWithInit<MenuFriendPointDialogLayer>(
        [&](MenuFriendPointDialogLayer& layer) { return layer.initWithContents(unreadMails, helpText); });
}

bool MenuFriendPointDialogLayer::initWithContents(int unreadMails, const std::string& helpText) {
    if (!MenuDialogLayerBase::init()) return false;
    // 600 tall around y 200 spans -100 to 500, so the button at y -50 is below the layer's own
    // edge yet still on the pane.
    addPane(600);
    addPlate(kMailPlateTag, kMailTitleTag, "メール／友だち承認", 450);
    auto* mail = createText(std::to_string(unreadMails) + "通のメールが届いています", 24);
    mail->setPosition(340, 370);
    inner()->addChild(mail, 0, kMailLineTag);
    addPlate(kHelpPlateTag, kHelpTitleTag, "友だちお助け", 270);
    // The box sets the width at which the help text wraps.
    auto* help = createText(helpText, 24, {500, 100});
    help->setPosition(340, 170);
    inner()->addChild(help, 0, kHelpTextTag);
    addOkButton(kOkTag, -50);
    return true;
}

engine::Label* MenuFriendPointDialogLayer::getMailLine() const {
    // The lookup goes through the inner layer, where the text was added; a node of another type
    // gives null.
    return dynamic_cast<engine::Label*>(inner()->getChildByTag(kMailLineTag));
}

engine::Label* MenuFriendPointDialogLayer::getHelpText() const {
    return dynamic_cast<engine::Label*>(inner()->getChildByTag(kHelpTextTag));
}

}  // namespace Fenwaro::Scenes::Menu
