/*
 * Narrows the stage list to its first row and leads from there to the helper choice. A touch on
 * row 0 stores the first stage id and sends the friends request; the success callback builds the
 * helper page from that stored id and the response, so the touch has to come first.
 */
#include "game/scenes/tutorial/menu/TutorialQuestStageContents.h"

#include "game/api/SocialEndpoints.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialQuestFriendContents.h"

namespace Fenwaro::Scenes::Tutorial {

void QuestStageContents::initContents(int dungeonId) {
    Menu::QuestStageContents::initContents(dungeonId);
    setSubContents(false);
}

void QuestStageContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // front() on an empty list is undefined, so a list without stages is refused here together
    // with null cells and other rows.
    if (!cell || cell->getIdx() != 0 || mStageIds.empty()) return;
    mStageId = mStageIds.front();
    requestStarted(API::FriendsAvailable::getInstance()->request(this, kFriendsTag, mDungeonId, mStageId));
}

void QuestStageContents::onAPIRequestSucceeded(int, engine::HttpResponse* response) {
    if (auto* menu = dynamic_cast<MenuScene*>(getManager()); menu && menu->getSupportLayer()) {
        // The shadow stays for the helper choice.
        menu->getSupportLayer()->clearSpotlight();
        menu->getSupportLayer()->finishArrow(0);
    }
    Menu::ContentsArea* next = QuestFriendContents::create(mDungeonId, mStageId, getPartnerUserIDs(response));
    if (Menu::ContentsAreaManagerInterface* manager = getManager(); manager && next)
        manager->requestChangeContents(next, Menu::ContentsChangeDirection::Forward, true);
}

}  // namespace Fenwaro::Scenes::Tutorial
