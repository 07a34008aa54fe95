/*
 * Leads the player through one party change: the empty slot is lit, then the newest creature in
 * the list that opens, then the quest tab. Between steps the guide is cleared, and a delayed
 * action on this page lights the next target. mPartyDefined links the server's answer to the exit,
 * where the progress is stored.
 */
#include "game/scenes/tutorial/menu/TutorialZelvakEditContents.h"

#include "engine/actions/Actions.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/menu/zelvak/ZelvakEditSelectLayer.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

// Accepts a null menu, so the handlers below pass on the result of menuOf unchecked.
void resetGuide(MenuScene* menu) {
    if (menu && menu->getSupportLayer()) menu->getSupportLayer()->resetAll(0);
}

}  // namespace

void ZelvakEditContents::initContents() {
    Menu::ZelvakEditContents::initContents();
    // The first party only: no arrows, and a touch band no touch lies in (lower above upper).
    if (Menu::PageControlView* pager = getPageControl()) {
        pager->setButtonMenuEnable(false);
        if (Menu::PageScrollView* view = pager->getPageScrollView()) {
            view->changePage(0);
            view->setTouchBounds(1, 0);
        }
        // Runs after the page and its buttons are set, so the navigation is rebuilt from their
        // final state.
        pager->reloadNavigation();
        changeStatus();
    }
    setSubContents(false);
}

void ZelvakEditContents::onFinishEnterAnimation() {
    MenuScene* menu = ZelvakGuide::menuOf(this);
    if (!menu) return;
    menu->disableMenuTab();
    // With a visible width of 640 the centre is 320, so the box's corner lands at (400, 676).
    ZelvakGuide::showBox(menu, {ZelvakGuide::centreX() + kSlotBox.x, kSlotBox.y}, kSlotArrowY);
}

// The action belongs to this page and not to the scene, which is what lets a callback capture
// `this`.
void ZelvakEditContents::afterGuideDelay(std::function<void()> then) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kGuideDelay), engine::CallFunc::create(std::move(then))}));
}

void ZelvakEditContents::onZelvakPartyMemberBlankTapped(UserZelvakIcon* icon, int memberIndex) {
    // The second test drops further taps while a select layer is already open.
    if (memberIndex != kTargetMemberSlot || getSelectLayer()) return;
    MenuScene* menu = ZelvakGuide::menuOf(this);
    resetGuide(menu);
    Menu::ZelvakEditContents::onZelvakPartyMemberBlankTapped(icon, memberIndex);
    // Without an open layer there is no list to point at, so no delayed step is queued.
    if (!getSelectLayer()) return;
    afterGuideDelay([this, menu] {
        // The newest creature, the one the next message names.
        auto* overlay = dynamic_cast<Menu::ZelvakEditSelectLayer*>(getSelectLayer());
        // Looked up after the delay and not captured before it, since the layer may have closed
        // meanwhile. A null list ends in the fixed box.
        Menu::ZelvakIconListView* list = overlay ? overlay->getIconListView() : nullptr;
        ZelvakGuide::showBoxOver(menu, list ? list->getIcon(ZelvakGuide::newestZelvakId()) : nullptr,
                                 {ZelvakGuide::centreX() + kOfferedBox.x, kOfferedBox.y}, kOfferedArrowY);
    });
}

void ZelvakEditContents::onZelvakEditSelectFinished(int pageIndex) {
    Menu::ZelvakEditContents::onZelvakEditSelectFinished(pageIndex);
    MenuScene* menu = ZelvakGuide::menuOf(this);
    resetGuide(menu);
    // The name is read when the callback runs, so the message names the creature that is newest at
    // that moment.
    afterGuideDelay([menu] {
        ZelvakGuide::showQuestTab(menu,
                                  ZelvakGuide::withName(kAddedMessage, ZelvakGuide::newestZelvakName()));
    });
}

void ZelvakEditContents::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    // Before the base's continuation changes the page, which runs the exit below.
    mPartyDefined = true;
    Menu::ZelvakEditContents::onAPIRequestSucceeded(tag, response);
}

// Clears the guide on leaving in either direction. A page left before a request succeeded still
// has mPartyDefined false, and the stored progress stays as it was.
void ZelvakEditContents::runExitAnimation(Menu::ContentsChangeDirection direction, float duration) {
    Menu::ZelvakEditContents::runExitAnimation(direction, duration);
    resetGuide(ZelvakGuide::menuOf(this));
    // The edit counts only once the server holds it.
    if (mPartyDefined)
        Data::Local::PreferenceManager::getInstance()->saveTutorialProgressFlag(kProgressEdited);
}

void ZelvakEditContents::showRetryDialog() {
    // Giving up would leave the tutorial for the normal creature pages: only sending again is offered.
    engine::RefPtr<ZelvakEditContents> self(this);
    // The captured RefPtr keeps the page alive for as long as the dialog holds the callback, so
    // startAPI has an object to run on.
    showMessageDialog("", kRetryMessage, [self] { self->startAPI(); });
}

}  // namespace Fenwaro::Scenes::Tutorial
