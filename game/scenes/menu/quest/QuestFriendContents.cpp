/*
 * Lists the candidate helpers of a stage as table rows, turns a tapped row into a pop-up and a
 * chosen player into the next page. The table callbacks index into the id list that initContents
 * stores. Tapping a row records the player's id, and the select callback reads it back when the
 * party page is built, so the two steps depend on that order. The pop-up is a child of the menu
 * frame, so the page detaches itself as listener before it starts a fade-out.
 */
#include "game/scenes/menu/quest/QuestFriendContents.h"

#include "engine/actions/Actions.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/friend/TableViewFriendCell.h"
#include "game/scenes/menu/quest/QuestFriendPopUp.h"
#include "game/scenes/menu/quest/QuestSelectPartyContents.h"
#include "game/scenes/menu/quest/QuestStageContents.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

void QuestFriendContents::initContents(int dungeonId, int stageId, std::vector<int> candidateIds) {
    mDungeonId = dungeonId;
    mStageId = stageId;
    // Must be filled before reloadData, since the table takes its row count and its cells from
    // this list.
    mCandidateIds = std::move(candidateIds);
    setCellColor(CellColor::Color0);
    TouchClearTableView* table = createTableView(kTableHeight);
    table->reloadData();
    addChild(table);
    addChild(createScrollBar(table));
}

ContentsArea* QuestFriendContents::getBackContents() {
    return QuestStageContents::create(mDungeonId);
}

long QuestFriendContents::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<long>(mCandidateIds.size());
}

engine::TableViewCell* QuestFriendContents::tableCellAtIndex(engine::TableView* table, long idx) {
    // A reused cell may have shown another player, so the record is set again below whether the
    // cell is reused or new.
    auto* cell = static_cast<TableViewFriendCell*>(table->dequeueCell());
    if (!cell) cell = TableViewFriendCell::create(CellColor::Color0, this);
    cell->setFriendInfo(Data::Server::UserDataManager::getInstance()->getUserFriendInfo(
                            mCandidateIds[static_cast<std::size_t>(idx)]),
                        true, true);
    return cell;
}

void QuestFriendContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // With candidates {41, 57, 90}, row 2 opens user 90, while an index of 3 fails the size test
    // and nothing happens.
    if (!cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<long>(mCandidateIds.size())) return;
    const int userId = mCandidateIds[static_cast<std::size_t>(cell->getIdx())];
    QuestFriendPopUp* popUp = QuestFriendPopUp::createWithListener(
        this, Data::Server::UserDataManager::getInstance()->getUserFriendInfo(userId), false);
    MenuFrameInterface* frame = getMenuFrame();
    // A player without a record gives a null pop-up; returning here leaves the helper id unchanged
    // and taps unblocked.
    if (!popUp || !frame) return;
    mHelperUserId = userId;
    frame->addChildToFront(popUp);
    // Keeps taps out during the 0.4 second entrance; the delayed action below lifts the block.
    frame->tapBlockOn();
    popUp->runEnterAnimation(kPopUpEnterSeconds);
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    // On the page, so a page that has gone never touches the frame.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPopUpEnterSeconds), engine::CallFunc::create([this] {
             if (MenuFrameInterface* f = getMenuFrame()) f->tapBlockOff();
         })}));
}

void QuestFriendContents::onQuestFriendPopUpPushedSelect(QuestFriendPopUp* popUp) {
    // Detached first, so a second tap during the fade cannot request the page change again.
    popUp->setListener(nullptr);
    // The copy held by the callback keeps the pop-up alive until the fade ends and it is removed.
    engine::RefPtr<QuestFriendPopUp> keep(popUp);
    Keltra::runFadeOutWithChildren(popUp, kPopUpFadeSeconds, [keep] { keep->removeFromParent(); });
    if (ContentsAreaManagerInterface* manager = getManager())
        manager->requestChangeContents(createSelectPartyContents(), ContentsChangeDirection::Forward, true);
}

ContentsArea* QuestFriendContents::createSelectPartyContents() {
    return QuestSelectPartyContents::create(mDungeonId, mStageId, mHelperUserId, mCandidateIds);
}

void QuestFriendContents::onQuestFriendPopUpPushedInfo(int userId) {
    // The pop-up is neither closed nor detached here, so its buttons go on reporting to this page.
    pushStatusScene(userId, kStatusSceneFriendLeader, 1);
}

void QuestFriendContents::onQuestFriendPopUpPushedBack(QuestFriendPopUp* popUp) {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    MenuFrameInterface* frame = getMenuFrame();
    if (frame) frame->tapBlockOn();
    // The pop-up lives in the frame, not on the page; it lifts the block itself as it goes.
    popUp->setListener(nullptr);
    engine::RefPtr<QuestFriendPopUp> keep(popUp);
    Keltra::runFadeOutWithChildren(popUp, kPopUpFadeSeconds, [keep, frame] {
        keep->removeFromParent();
        if (frame) frame->tapBlockOff();
    });
}

void QuestFriendContents::onIconLongTapped(ZelvakIcon* icon) {
    if (TouchClearTableView* table = getTableView()) table->touchClear();
    // The icon's tag fills the same argument as the user id sent by the pop-up's info button.
    pushStatusScene(icon->getTag(), kStatusSceneFriendLeader, 1);
}

}  // namespace Fenwaro::Scenes::Menu
