/*
 * Runs the helper choice under the tutorial's guide. Entry locks the tabs and darkens the bar, and
 * the chosen helper is handed on with the dungeon, stage and candidates to the tutorial's party
 * page.
 */
#include "game/scenes/tutorial/menu/TutorialQuestFriendContents.h"

#include <utility>

#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialQuestSelectPartyContents.h"

namespace Fenwaro::Scenes::Tutorial {

void QuestFriendContents::initContents(int dungeonId, int stageId, std::vector<int> candidateIds) {
    Menu::QuestFriendContents::initContents(dungeonId, stageId, std::move(candidateIds));
    setSubContents(false);
}

void QuestFriendContents::onFinishEnterAnimation() {
    if (auto* menu = dynamic_cast<MenuScene*>(getManager())) {
        menu->disableMenuTab();
        menu->showShadowOnMenuTab();
        // The quest tab is unlocked after disableMenuTab, which would otherwise lock it again, and
        // its light is set after the one for the whole page.
        if (mCandidateIds.empty()) {
            // No helper to pick: the quest tab leads back to the dungeon list rather than nowhere.
            menu->showSpotlightToMenuTabItem(MenuScene::ItemType::Quest);
            menu->startArrowOnMenuTabItem(MenuScene::ItemType::Quest);
            menu->enableMenuTab(MenuScene::ItemType::Quest);
        }
    }
    // Stands outside the menu check, so the message appears at progress 0 whatever the manager is.
    if (storedProgress() == 0) showMessageDialog("", kHelperMessage, nullptr);
}

Menu::ContentsArea* QuestFriendContents::createSelectPartyContents() {
    return QuestSelectPartyContents::create(mDungeonId, mStageId, mHelperUserId, mCandidateIds);
}

}  // namespace Fenwaro::Scenes::Tutorial
