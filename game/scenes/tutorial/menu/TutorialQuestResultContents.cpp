/*
 * Reports a tutorial quest, plays its result show and then points at the next tab. Set-up swaps in
 * the tutorial's show, a successful report advances the stored progress, and a failed one offers a
 * resend. When the show is finished, the advanced progress picks the message and the tab, which
 * the menu scene lights and unlocks.
 */
#include "game/scenes/tutorial/menu/TutorialQuestResultContents.h"

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialQuestResultAnimationLayer.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

constexpr const char* kPartyGuide = "%sが仲間になったよ！早速パーティに入れて一緒に戦おう！";
constexpr const char* kReinforceGuide = "強化素材の%sが手に入ったよ！早速合成してゼルバクを強くしよう！";
constexpr const char* kGachaGuide =
    "ゼルバク石はいろいろな場面で使えるよ！今回は強いゼルバクが仲間になるレアガチャを回してみよう！";

using ZelvakGuide::withName;

}  // namespace

QuestResultContents::Guide QuestResultContents::guideAfterResult(int progress, const std::string& newest) {
    using Item = Menu::MenuTabItem;
    // The bounds are checked in rising order, so 3 to 5 reach the second line and 6 or more the
    // gacha. A progress of 2 names the newest creature for the party; 4 names it as reinforcing
    // material.
    if (progress <= 2) return {withName(kPartyGuide, newest), Item::Zelvak};
    if (progress <= 5) return {withName(kReinforceGuide, newest), Item::Zelvak};
    return {kGachaGuide, Item::Gacha};
}

std::string QuestResultContents::newestZelvakName() {
    return ZelvakGuide::newestZelvakName();
}

void QuestResultContents::initContents() {
    Menu::QuestResultContents::initContents();
    // The tutorial's quests are reported as cleared whatever the battle's end, and its show is ended by
    // the guide, not by a tap.
    setCleared(true);
    QuestResultAnimationLayer* layer = QuestResultAnimationLayer::create(this, true);
    if (!layer) return;
    // The button is detached before the layer is handed over, so the show never appears with it.
    if (engine::Node* whole = layer->getWholeButton()) whole->removeFromParent();
    replaceAnimationLayer(layer);
}

void QuestResultContents::onAPIRequestSucceededQuestResult(int tag, engine::HttpResponse* response) {
    // Advanced before the base handler runs, so that what follows, such as the level message and
    // the closing guide, reads the new value.
    advanceProgressAfterQuestResult();
    Menu::QuestResultContents::onAPIRequestSucceededQuestResult(tag, response);
}

void QuestResultContents::showFailDialogQuestResult() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Keeps the page alive through the delay and the open dialog. The isRunning test then stops a
    // page that has left the screen from sending again.
    engine::RefPtr<QuestResultContents> self(this);
    scene->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRequestResultDelay), engine::CallFunc::create([self] {
             if (Menu::MenuFrameInterface* frame = self->getMenuFrame()) frame->tapBlockOff();
             // Only a retry: the tutorial cannot go on without the result.
             showMessageDialog("", kRetryMessage, [self] {
                 if (self->isRunning()) self->startQuestResultAPI();
             });
         })}));
}

void QuestResultContents::finishQuestResultContents() {
    if (Menu::QuestResultAnimationLayer* layer = getAnimationLayer(); layer && layer->getBlackBg())
        layer->getBlackBg()->runAction(engine::FadeTo::create(kGuideFadeSeconds, 0));
    auto* menu = dynamic_cast<MenuScene*>(getManager());
    SupportLayer* support = menu ? menu->getSupportLayer() : nullptr;
    // Without the tutorial menu or its overlay there is no guide, and no tab is unlocked.
    if (!support) return;
    const Guide guide = guideAfterResult(storedProgress(), newestZelvakName());
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    support->setMessageBox({origin.x + visible.width / 2, origin.y + visible.height / 2}, guide.text);
    support->showMessageBox(0);
    menu->showSpotlightToMenuTabItem(guide.tab);
    menu->startArrowOnMenuTabItem(guide.tab);
    // This unlock is what lets the player leave the page by the lit tab.
    menu->enableMenuTab(guide.tab);
}

}  // namespace Fenwaro::Scenes::Tutorial
