/*
 * Shows the party confirmation with paging turned off and sends its start of battle to the
 * tutorial's own battles. Set-up locks the page control that the base has built, so the base must
 * run first.
 */
#include "game/scenes/tutorial/menu/TutorialQuestSelectPartyContents.h"

#include <utility>

#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/tutorial/TutorialBattles.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"

namespace Fenwaro::Scenes::Tutorial {

void QuestSelectPartyContents::initContents(int dungeonId, int stageId, int helperUserId,
                                            std::vector<int> candidateIds) {
    Menu::QuestSelectPartyContents::initContents(dungeonId, stageId, helperUserId, std::move(candidateIds));
    setSubContents(false);
    engine::Node* container = mLayout ? mLayout->getChildByTag(kContainerTag) : nullptr;
    auto* control =
        container ? dynamic_cast<Menu::PageControlView*>(container->getChildByTag(kPageControlTag)) : nullptr;
    // Without a page control there is nothing to lock, and the page stays as the base made it.
    if (!control) return;
    // The tutorial's script needs the party in use: no arrows, and a touch band no y lies in.
    control->setButtonMenuEnable(false);
    // The lower bound 1 lies above the upper bound 0, so a touch at y 0.5 or 300 fails one of the
    // two.
    control->getPageScrollView()->setTouchBounds(1, 0);
}

void QuestSelectPartyContents::onFinishEnterAnimation() {
    if (auto* menu = dynamic_cast<MenuScene*>(getManager())) menu->showShadowOnMenuTab();
}

// The result of startQuest is passed back unchanged, so the caller learns whether the battle
// started.
bool QuestSelectPartyContents::replaceSceneWithBattle() {
    return TutorialBattles::startQuest();
}

}  // namespace Fenwaro::Scenes::Tutorial
