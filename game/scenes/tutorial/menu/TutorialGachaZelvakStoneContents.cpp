#include "game/scenes/tutorial/menu/TutorialGachaZelvakStoneContents.h"

#include "engine/core/Director.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/menu/TutorialGachaScene.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

// The third quest's result was sent: the draw is what is left.
constexpr int kProgressBeforeDraw = 8;
// The value the paid draw leaves: the tutorial is over.
constexpr int kProgressAfterDraw = kProgressFinished;
constexpr float kSpotlightInset = 2;

struct NormalMenu {
    static engine::Scene* createScene(int entrance) { return Opening::HandOver::createMenuScene(entrance); }
};

}  // namespace

void GachaZelvakStoneContents::initContents() {
    Menu::GachaZelvakStoneContents::initContents();
    // A tab top: no back button.
    setSubContents(false);
}

void GachaZelvakStoneContents::onFinishEnterAnimation() {
    if (storedProgress() > kProgressBeforeDraw) {
        showTutorialFinishedGacha();
        return;
    }
    showDrawButtonGuide();
}

engine::Rect GachaZelvakStoneContents::drawButtonSpotlight() const {
    const engine::Rect button = Keltra::getRectInWorldSpace(part(kManyTag));
    return {button.origin.x, button.origin.y + kSpotlightInset, button.size.width - kSpotlightInset,
            button.size.height};
}

void GachaZelvakStoneContents::showDrawButtonGuide() {
    auto* menu = dynamic_cast<MenuScene*>(getManager());
    if (!menu) return;
    menu->disableMenuTab();
    engine::Node* button = part(kManyTag);
    if (!button || !button->isVisible()) {
        // Too few stones: the button the guide would point at is hidden. Nothing is lit; the player is
        // told why and goes on in the normal menu, and the guided draw waits for the next start.
        showClosingDialog(kStonesShortMessage);
        return;
    }
    SupportLayer* support = menu->getSupportLayer();
    if (!support) return;
    const engine::Rect box = Keltra::getRectInWorldSpace(button);
    support->setSpotlight(drawButtonSpotlight());
    support->enableShadow(0);
    support->startArrow(
        {engine::Director::getInstance()->getVisibleSize().width / 2, box.origin.y + box.size.height}, 0);
}

void GachaZelvakStoneContents::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    Data::Local::PreferenceManager::getInstance()->saveTutorialProgressFlag(kProgressAfterDraw);
    Menu::GachaZelvakStoneContents::onAPIRequestSucceeded(tag, response);
}

void GachaZelvakStoneContents::replaceScene(const std::vector<int>& results,
                                            const std::vector<int>& discoveries) {
    (void)Keltra::TransitionSupport::replaceScene<GachaScene>(results, discoveries);
}

void GachaZelvakStoneContents::showTutorialFinishedGacha() {
    showClosingDialog(kFinishedMessage);
}

void GachaZelvakStoneContents::showClosingDialog(const char* message) {
    // Scheduled on the menu and shown over the running scene, so neither outlives the menu.
    engine::Node* host = dynamic_cast<MenuScene*>(getManager());
    if (!host) host = this;
    host->scheduleOnce(
        [message](float) {
            showMessageDialog("", message, [] {
                (void)Keltra::TransitionSupport::replaceScene<NormalMenu>(kNormalMenuEntrance);
            });
        },
        kFinishedDelay, "tutorialFinishedGacha");
}

}  // namespace Fenwaro::Scenes::Tutorial
