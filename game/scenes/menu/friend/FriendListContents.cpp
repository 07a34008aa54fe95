/*
 * Shows the player's friends as table rows and deletes one on request. Touching a row opens a
 * yes/no dialog, and its yes answer sends the delete through startAPI. A successful answer
 * rebuilds the row data at once and, after a delay, releases the taps, reloads the table and shows
 * the message. The row data and the table are thus renewed in two separate steps.
 */
#include "game/scenes/menu/friend/FriendListContents.h"

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/friend/TableViewFriendCell.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr int kDeleteTag = 0;
constexpr const char* kDeletedMessage = "削除が完了しました。";
// The page's origin is the window's bottom left.
constexpr engine::Vec2 kWindowCentre{360, 640};
}  // namespace

void FriendListContents::initContents() {
    // Must come before the table is built, because the table's row count and cells come from these
    // lists.
    refreshFriendsData();
    TouchClearTableView* table = createTableView(kTableHeight);
    addChild(table);
    addChild(createScrollBar(table));
}

void FriendListContents::refreshFriendsData() {
    // The three vectors run in parallel: one index, which is also the table row, stands for the
    // same friend in each. Skipped entries take no row, so a row is not a position in the source
    // list: for friend, non-friend, friend, the third entry becomes row 1.
    mNameLabels.clear();
    mIntroduceLabels.clear();
    mUserIds.clear();
    for (const auto& entry : Data::Server::UserDataManager::getInstance()->getUserFriendInfoList()) {
        if (!entry->isFriend()) continue;
        mUserIds.push_back(entry->getUserId());
        mNameLabels.emplace_back(FriendPageFlow::createLabel(entry->getName(), 26, true));
        mIntroduceLabels.emplace_back(FriendPageFlow::createLabel(entry->getIntroduce(), 18, true));
    }
}

void FriendListContents::destructContents() {
    // The labels may still hang in table cells, so they are detached there before the references
    // held here are dropped.
    for (auto& label : mNameLabels)
        label->removeFromParent();
    for (auto& label : mIntroduceLabels)
        label->removeFromParent();
    mNameLabels.clear();
    mIntroduceLabels.clear();
}

long FriendListContents::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<long>(mUserIds.size());
}

engine::TableViewCell* FriendListContents::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = static_cast<TableViewFriendCell*>(table->dequeueCell());
    if (!cell) cell = TableViewFriendCell::create(CellColor::Color2, this);
    const auto row = static_cast<std::size_t>(idx);
    cell->setFriendInfo(Data::Server::UserDataManager::getInstance()->getUserFriendInfo(mUserIds[row]), false,
                        false);
    // A reused cell still holds another row's labels.
    engine::Node* nameBase = cell->getNameBase();
    engine::Node* messageBase = cell->getMessageBase();
    if (engine::Node* old = nameBase->getChildByTag(TableViewFriendCell::kPageNameTag))
        old->removeFromParent();
    if (engine::Node* old = messageBase->getChildByTag(TableViewFriendCell::kPageIntroduceTag))
        old->removeFromParent();
    // The label may still sit in another cell that showed this row earlier; it has to leave that
    // parent before it gets a new one. The vectors' references keep it alive in between.
    mNameLabels[row]->removeFromParent();
    mIntroduceLabels[row]->removeFromParent();
    nameBase->addChild(mNameLabels[row].get(), 0, TableViewFriendCell::kPageNameTag);
    messageBase->addChild(mIntroduceLabels[row].get(), 0, TableViewFriendCell::kPageIntroduceTag);
    return cell;
}

void FriendListContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    const auto row = static_cast<std::size_t>(cell->getIdx());
    // Rows on screen can outnumber the ids between a delete and the table's reload: with one of
    // three friends gone, row 2 fails against size 2. A negative index turns into a huge value in
    // the cast and is rejected too.
    if (row >= mUserIds.size()) return;
    // The dialog's answer captures the id rather than the row, since a row may mean another friend
    // once the lists are rebuilt.
    const int userId = mUserIds[row];
    const auto* info = Data::Server::UserDataManager::getInstance()->getUserFriendInfo(userId);
    if (!info) return;
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    // Stands in for the helper pop-up's friend-list form until that pop-up exists: delete or go back.
    // On the page, so its answer never outlives it.
    showYesNoDialog(
        this, kWindowCentre, info->getName(), info->getIntroduce(), "削除", "戻る",
        [this, userId] { startAPI(userId); }, [] {}, true, true);
}

void FriendListContents::onIconLongTapped(ZelvakIcon* icon) {
    if (TouchClearTableView* table = getTableView()) table->touchClear();
    pushStatusScene(icon->getTag(), kStatusSceneFriendLeader, 1);
}

void FriendListContents::startAPI(int friendUserId) {
    // With the network lost, no request is sent and requestStarted is not reached.
    if (FriendPageFlow::networkLost()) return;
    FriendPageFlow::requestStarted(
        this, API::FriendsDelete::getInstance()->request(this, kDeleteTag, friendUserId));
}

void FriendListContents::onAPIRequestSucceeded(int tag, engine::HttpResponse*) {
    if (tag != kDeleteTag) return;
    refreshFriendsData();
    FriendPageFlow::runLater(this, FriendPageFlow::kMessageDelaySeconds, [this] {
        FriendPageFlow::blockTaps(this, false);
        if (TouchClearTableView* table = getTableView()) table->reloadData();
        FriendPageFlow::showMessage(kDeletedMessage);
    });
}

void FriendListContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    FriendPageFlow::requestFailed(this, response);
}

void FriendListContents::onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) {
    // The re-login dialog needs the taps the request blocked.
    FriendPageFlow::blockTaps(this, false);
    ContentsArea::onAPIRequestAuthFailed(tag, response);
}

}  // namespace Fenwaro::Scenes::Menu
