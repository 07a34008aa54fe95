/*
 * Runs the reinforcement in three states, chosen anew on each entry: already done points at the
 * quest tab, no material points at the empty slot, and a chosen material points at the button. The
 * slot leads to the material page, which creates a new page of this class holding the choice; the
 * button then goes through the base class. Success stores the progress and replaces the menu with
 * the result scene or, failing that, opens a new page for the same base in the done state.
 */
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceContents.h"

#include "game/data/preferences/PreferenceManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialReinforceScene.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceMaterialSelectContents.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Tutorial {

// Read from the stored progress and not from a member, because this page is created anew between
// the steps and each instance has to reach the same answer.
bool ZelvakReinforceContents::isReinforced() {
    return storedProgress() >= kProgressReinforced;
}

void ZelvakReinforceContents::initContents(int baseId, const std::vector<int>& materialIds, int money,
                                           int gain) {
    Menu::ZelvakReinforceContents::initContents(baseId, materialIds, money, gain);
    setSubContents(false);
}

void ZelvakReinforceContents::onFinishEnterAnimation() {
    MenuScene* menu = ZelvakGuide::menuOf(this);
    SupportLayer* guide = menu ? menu->getSupportLayer() : nullptr;
    if (!guide) return;
    const float centre = ZelvakGuide::centreX();
    // Comes before the material test: the page made after a success is given only a base id and
    // could otherwise ask for a material again.
    if (isReinforced()) {
        ZelvakGuide::showQuestTab(menu, kReinforcedMessage);
    } else if (getMaterials().empty()) {
        ZelvakGuide::showBox(menu, {centre + kMaterialBox.x, kMaterialBox.y}, kMaterialArrowY);
        guide->setMessageBox({centre, kMessageY}, kMaterialMessage);
        guide->showMessageBox(0);
    } else {
        // The button where the page's layout puts it; the fixed place only when it is not shown.
        engine::Node* panel = Menu::ZelvakReinforceContentsUI::getMaterialBg(getLayoutNode());
        engine::Node* button =
            panel ? panel->getChildByTag(Menu::ZelvakReinforceContentsUI::ReinforceButtonTag) : nullptr;
        // A missing panel, a missing button and a hidden button all lead to the fixed rectangle.
        // With a visible width of 640 that spans x 247 to 393 and y 280 to 322, which puts the
        // arrow at (320, 322).
        const engine::Rect lit = button && button->isVisible()
                                     ? Keltra::getRectInWorldSpace(button)
                                     : engine::Rect{centre + kButtonRect.origin.x, kButtonRect.origin.y,
                                                    kButtonRect.size.width, kButtonRect.size.height};
        guide->setSpotlight(lit);
        guide->enableShadow(0);
        guide->startArrow({lit.midX(), lit.maxY()}, 0);
    }
}

void ZelvakReinforceContents::onIconTapped(ZelvakIcon* icon) {
    auto* slot = dynamic_cast<UserZelvakIcon*>(icon);
    // An empty slot carries the id -1, so icons of real creatures do nothing here. Once a material
    // is chosen the remaining empty slots stop acting too.
    if (!slot || slot->getUserZelvakId() != -1 || !getMaterials().empty() || isReinforced()) return;
    MenuScene* menu = ZelvakGuide::menuOf(this);
    if (!menu) return;
    if (menu->getSupportLayer()) menu->getSupportLayer()->resetAll(0);
    menu->requestChangeContents(ZelvakReinforceMaterialSelectContents::create(getBaseId(), getMaterials()),
                                Menu::ContentsChangeDirection::Forward, true);
}

void ZelvakReinforceContents::onTapReinforce() {
    // Keeps a finished reinforcement from being sent a second time.
    if (isReinforced()) return;
    // The left side is the player's money, the right side this page's price. Equal amounts are
    // enough: at a price of 300, a player with 300 goes on and one with 299 gets the dialog.
    // Without materials the base handles the tap whatever the money.
    if (!getMaterials().empty() && Data::Server::UserDataManager::getInstance()->getMoney() < getMoney()) {
        showNoMoneyEscape();
        return;
    }
    Menu::ZelvakReinforceContents::onTapReinforce();
}

void ZelvakReinforceContents::showNoMoneyEscape() {
    MenuScene* menu = ZelvakGuide::menuOf(this);
    engine::RefPtr<ZelvakReinforceContents> self(this);
    // self keeps the page alive while the dialog holds the callback, and its parent then shows
    // whether the page is still in place. If it was left meanwhile, the guide is not touched.
    showMessageDialog("", kNoMoneyMessage, [self, menu] {
        // The reinforcement cannot be paid: the last quest is open without it, so the run goes on.
        if (!menu || !self->getParent()) return;
        if (menu->getSupportLayer()) menu->getSupportLayer()->resetAll(0);
        // Lights the tab without the message of showQuestTab, whose praise would be wrong here. No
        // progress is stored on this way out.
        menu->showSpotlightToMenuTabItem(Menu::MenuTabItem::Quest);
        menu->startArrowOnMenuTabItem(Menu::MenuTabItem::Quest);
        menu->enableMenuTab(Menu::MenuTabItem::Quest);
    });
}

void ZelvakReinforceContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    // Stored before any change of scene or page, so whatever opens next already reads 6 and
    // isReinforced() holds there.
    Data::Local::PreferenceManager::getInstance()->saveTutorialProgressFlag(kProgressReinforced);
    // Evaluated left to right: the replacement is tried only after the manager has answered true,
    // and any false result falls through to the page change below. The literal false is the
    // greatSuccess argument.
    if (getManager() && getManager()->onRequestedSceneTransition() &&
        Keltra::TransitionSupport::replaceScene<ReinforceScene>(getBaseId(), getMaterialSpecies(), false,
                                                                getExpBefore(), getSkillLevelBefore()))
        return;
    // The server applied it: without the result scene the page shows the new figures and the way on.
    if (Menu::MenuFrameInterface* frame = getMenuFrame()) {
        // The menu stays in use on this path, so it has to take taps again and show the data
        // changed by the reinforcement.
        frame->tapBlockOff();
        frame->reloadUserData();
    }
    if (getManager())
        getManager()->requestChangeContents(ZelvakReinforceContents::create(getBaseId()),
                                            Menu::ContentsChangeDirection::Forward, false);
}

}  // namespace Fenwaro::Scenes::Tutorial
