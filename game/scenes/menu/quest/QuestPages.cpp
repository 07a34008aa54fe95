// The quest tab's top page, the dungeon list and the stage list.
#include <algorithm>

#include "engine/base/Clock.h"
#include "game/api/SocialEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/dungeon/SPDungeonDataManager.h"
#include "game/data/server/Stamina.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/quest/QuestDungeonContents.h"
#include "game/scenes/menu/quest/QuestFriendContents.h"
#include "game/scenes/menu/quest/QuestStageContents.h"
#include "game/scenes/menu/quest/QuestTopContents.h"
#include "game/scenes/menu/quest/TableViewDungeonCell.h"
#include "game/scenes/menu/quest/TableViewStageCell.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/ValueHelper.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

namespace Dungeon = Constants::Dungeon;

namespace {

// Shorthand for read access to the user's data; the instance is dereferenced without a check, so
// it must exist before these pages are used.
const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

// Does nothing when the page has no manager or the next page could not be made, so callers can
// pass the result of create straight in.
void changeForward(ContentsArea* from, ContentsArea* next) {
    if (ContentsAreaManagerInterface* manager = from->getManager(); manager && next)
        manager->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

// Shared by the dungeon and stage lists. The page's id list must be complete before the call,
// since reloadData works from it.
template <class Page>
void addTable(Page* page, float height) {
    page->setCellColor(TableContentsBase::CellColor::Color0);
    TouchClearTableView* table = page->createTableView(height);
    table->reloadData();
    page->addChild(table);
    page->addChild(page->createScrollBar(table));
}

}  // namespace

// --- top ---

void QuestTopContents::initContents() {
    // The order of the titles matters: tableCellTouched passes the row index on as the dungeon
    // type. Weekday dungeons have no row of their own and appear in the event list.
    TouchClearTableView* table = createTableView({QuestDungeonContents::getContentsTitle(Dungeon::Normal),
                                                  QuestDungeonContents::getContentsTitle(Dungeon::Event)},
                                                 CellColor::Color1);
    addChild(table);
    addChild(createScrollBar(table));
}

void QuestTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (cell && (cell->getIdx() == 0 || cell->getIdx() == 1))
        changeForward(this, QuestDungeonContents::create(static_cast<int>(cell->getIdx())));
}

// --- dungeons ---

const char* QuestDungeonContents::getContentsTitle(int type) {
    // The weekday title is reached by going back from a weekday dungeon's stages, where the
    // dungeon's category becomes the type.
    switch (type) {
        case Dungeon::Normal:
            return "ノーマルクエスト";
        case Dungeon::Weekday:
            return "曜日クエスト";
        default:
            return "イベントクエスト";
    }
}

// Any type other than Normal gives the same list: today's weekday dungeons and the special
// dungeons now open.
std::vector<int> QuestDungeonContents::listDungeons(int type, std::int64_t now, int localWeekday) {
    std::vector<int> ids;
    const auto& masters = Data::Local::DungeonDataManager::getInstance()->getDungeonInfoList().records();
    if (type == Dungeon::Normal) {
        // The road: every cleared dungeon up to and including the first one not cleared.
        for (const auto& dungeon : masters) {
            // A dungeon of another category or one not yet started is passed over without ending
            // the road.
            if (dungeon->getCategory() != Dungeon::Normal || dungeon->getPlayableStartTime() > now) continue;
            const Data::DungeonStatusInfo* status = user().getDungeonStatusInfo(dungeon->getId());
            // A dungeon without a status entry counts as 0, so it is listed and ends the road.
            const int s = status ? status->getStatus() : 0;
            // Statuses above 3 stay hidden, yet the dungeons after them can still be reached.
            if (s > 3) continue;
            ids.push_back(dungeon->getId());
            // With dungeons 1 to 4 at statuses 2, 2, 0, 0 the loop adds 1, 2 and 3, then stops at
            // 3; after the reversal below the page shows 3, 2, 1.
            if (s != 2) break;
        }
    } else {
        for (const auto& dungeon : masters)
            if (dungeon->getCategory() == Dungeon::Weekday && dungeon->getPlayableWeekDay() == localWeekday)
                ids.push_back(dungeon->getId());
        // Both bounds are exclusive here: a dungeon with start 100 and end 200 is listed from 101
        // to 199. A normal dungeon is already listed at its exact start time.
        for (const auto& dungeon :
             Data::Server::SPDungeonDataManager::getInstance()->getDungeonInfoList().records())
            if (dungeon->getPlayableStartTime() < now && dungeon->getPlayableEndTime() > now)
                ids.push_back(dungeon->getId());
    }
    // Puts the furthest dungeon of the road at the top, and in the other list puts special
    // dungeons above the weekday ones.
    std::reverse(ids.begin(), ids.end());
    return ids;
}

void QuestDungeonContents::initContents(int type) {
    const engine::Clock& clock = engine::clock();
    // Read once, so the weekday and the opening times are judged at the same moment.
    const std::int64_t now = clock.epochSeconds();
    mDungeonIds = listDungeons(type, now, clock.localTime(now).tm_wday);
    setTitle(getContentsTitle(type));
    addTable(this, kTableHeight);
}

ContentsArea* QuestDungeonContents::getBackContents() {
    return QuestTopContents::create();
}

long QuestDungeonContents::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<long>(mDungeonIds.size());
}

engine::TableViewCell* QuestDungeonContents::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = static_cast<TableViewDungeonCell*>(table->dequeueCell());
    if (!cell) cell = TableViewDungeonCell::create();
    // Looked up by id each time a row is shown, so the page holds no pointers to dungeon records.
    cell->setDungeonInfo(Data::Helper::getDungeonInfo(mDungeonIds[static_cast<std::size_t>(idx)]));
    return cell;
}

void QuestDungeonContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (!cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<long>(mDungeonIds.size())) return;
    // A full box stops the player before the stage list: 50 creatures with a limit of 50 gives the
    // message, 49 goes on.
    if (static_cast<int>(user().getUserZelvakInfoList().size()) >= user().getMaxZelvakBox()) {
        showMessageDialog("", "ゼルバクボックスがいっぱいです。ボックスを拡張する等してください。", nullptr);
        return;
    }
    changeForward(this, QuestStageContents::create(mDungeonIds[static_cast<std::size_t>(cell->getIdx())]));
}

// --- stages ---

std::vector<int> QuestStageContents::listStages(int dungeonId) {
    std::vector<int> ids;
    const Data::DungeonInfo* dungeon = Data::Helper::getDungeonInfo(dungeonId);
    // An unknown dungeon gives an empty list, and the page then shows no rows.
    if (!dungeon) return ids;
    const auto& stages = dungeon->getStages();
    // Event and weekday dungeons offer all their stages at once, whatever has been cleared.
    if (dungeon->getCategory() == Dungeon::Event || dungeon->getCategory() == Dungeon::Weekday) {
        for (const auto& stage : stages)
            ids.push_back(stage->getId());
    } else if (const Data::DungeonStatusInfo* status = user().getDungeonStatusInfo(dungeonId)) {
        // Follows the same road rule as the dungeon list. For stages 11, 12, 13, 14 where 11 has
        // status 2, 12 has status 5 and 13 has no entry, it adds 11, skips 12, adds 13 and stops,
        // so the page shows 13, 11.
        for (const auto& stage : stages) {
            const auto found = status->getStageStatuses().find(stage->getId());
            if (found == status->getStageStatuses().end()) {
                ids.push_back(stage->getId());
                break;
            }
            if (found->second > 3) continue;
            ids.push_back(stage->getId());
            if (found->second != 2) break;
        }
    } else if (!stages.empty()) {
        // A dungeon with no status at all has not been entered on the road yet, so just its first
        // stage is open.
        ids.push_back(stages.front()->getId());
    }
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// Keeps the order of the reply, which becomes the row order of the helper page; repeated ids are
// not filtered out.
std::vector<int> QuestStageContents::getPartnerUserIDs(const engine::HttpResponse* response) {
    std::vector<int> ids;
    const engine::ValueMap body = API::convertResponseToValueMap(response);
    using Keltra::ValueHelper;
    for (const engine::Value& entry :
         ValueHelper::peekVector(ValueHelper::peekMap(body, "data"), "user_friends")) {
        // An entry without an id reads as -1 and is dropped, so no row is made for it.
        const int id = ValueHelper::getInt(ValueHelper::toMap(entry, {}), "id", -1);
        if (id != -1) ids.push_back(id);
    }
    return ids;
}

void QuestStageContents::initContents(int dungeonId) {
    mDungeonId = dungeonId;
    mStageIds = listStages(dungeonId);
    if (const Data::DungeonInfo* dungeon = Data::Helper::getDungeonInfo(dungeonId))
        setTitle(dungeon->getName());
    addTable(this, kTableHeight);
}

ContentsArea* QuestStageContents::getBackContents() {
    const Data::DungeonInfo* dungeon = Data::Helper::getDungeonInfo(mDungeonId);
    // The category selects the list to return to; a dungeon that can no longer be found leads to
    // the normal list.
    return QuestDungeonContents::create(dungeon ? dungeon->getCategory() : static_cast<int>(Dungeon::Normal));
}

long QuestStageContents::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<long>(mStageIds.size());
}

engine::TableViewCell* QuestStageContents::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = static_cast<TableViewStageCell*>(table->dequeueCell());
    if (!cell) cell = TableViewStageCell::create();
    const Data::DungeonInfo* dungeon = Data::Helper::getDungeonInfo(mDungeonId);
    // The stage may be null when the dungeon is unknown, so the cell is always given both pointers
    // as they are.
    cell->setStageInfo(dungeon ? dungeon->getStageInfo(mStageIds[static_cast<std::size_t>(idx)]) : nullptr,
                       dungeon);
    return cell;
}

void QuestStageContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (!cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<long>(mStageIds.size())) return;
    // Kept in a member because the reply handler needs the stage after this call has returned.
    mStageId = mStageIds[static_cast<std::size_t>(cell->getIdx())];
    const int cost = Data::Helper::getStaminaConsideredBonusType(mDungeonId, mStageId);
    // Works out stamina for the present moment from the stored value, the maximum and the recovery
    // time, instead of comparing the stored value alone.
    const int stamina = Data::Stamina::at(user().getStamina(), user().getMaxStamina(),
                                          user().getStaminaRecoverTime(), engine::clock().epochSeconds())
                            .stamina;
    // Exactly enough is accepted: a cost of 10 passes with 10 stamina, and 9 gives the message
    // without sending a request.
    if (stamina < cost) {
        showMessageDialog("", "体力が足りないようです。", nullptr);
        return;
    }
    requestStarted(API::FriendsAvailable::getInstance()->request(this, kFriendsTag, mDungeonId, mStageId));
}

// Combines the reply with the dungeon and stage remembered from the tap. A reply without usable
// ids still opens the helper page, with no rows.
void QuestStageContents::onAPIRequestSucceeded(int, engine::HttpResponse* response) {
    // The page change that follows lifts the tap block.
    changeForward(this, QuestFriendContents::create(mDungeonId, mStageId, getPartnerUserIDs(response)));
}

void QuestStageContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    failRequest(response);
}

}  // namespace Fenwaro::Scenes::Menu
