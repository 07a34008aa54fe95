/*
 * Copies sections of server responses into the player's mirror held by UserDataManager, and the
 * special dungeons into SPDungeonDataManager. List writers either empty a list and rebuild it from
 * the response, or add, replace and remove single records, mostly by id. Where a section sits
 * differs: some methods read data.user, some data itself, and the common block is at the top
 * level. The lists own their records through unique_ptr, so a raw pointer to a record is invalid
 * once that record is replaced or its list refilled.
 */
#include "game/data/server/DataWriter.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "game/data/dungeon/SPDungeonDataManager.h"
#include "game/data/server/AppendRecords.h"
#include "game/data/server/ServerTime.h"
#include "game/data/server/UserDataManager.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data::Server {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Keltra::ValueHelper;

namespace {

UserDataManager& user() {
    return *UserDataManager::getInstance();
}

const ValueMap& dataOf(const ValueMap& response) {
    return ValueHelper::peekMap(response, "data");
}

const ValueMap& userOf(const ValueMap& response) {
    return ValueHelper::peekMap(dataOf(response), "user");
}

// Adds one player: replaces the records of that id with the new one, at the end. A map without an id
// adds nothing; so does one whose leader cannot be built, and the player's old record then stays.
void addFriend(UserDataManager::List<UserFriendInfo>& friends, const ValueMap& map) {
    const int userId = ValueHelper::getInt(map, "id", -1);
    if (userId == -1) return;
    std::unique_ptr<UserFriendInfo> record = UserFriendInfo::createWithValueMap(map);
    if (!record) return;
    std::erase_if(friends, [userId](const auto& f) { return f->getUserId() == userId; });
    friends.push_back(std::move(record));
}

}  // namespace

// createWithValueMap can return null, and such creatures are skipped, so the mirror may hold fewer
// than the response lists. Ids are not compared: a creature already in the list is stored a second
// time.
void DataWriter::appendUserZelvaks(const ValueVector& elements) {
    appendRecords(user().mUserZelvaks, elements, &UserZelvakInfo::createWithValueMap);
}

// Takes a copy because binary_search needs sorted ids: {7, 3, 5} becomes {3, 5, 7} and each
// creature is looked up in it. Ids that match nothing are ignored, and an empty list removes
// nothing.
void DataWriter::removeUserZelvaks(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    std::erase_if(user().mUserZelvaks, [&ids](const auto& z) {
        return std::binary_search(ids.begin(), ids.end(), z->getUserZelvakId());
    });
}

void DataWriter::updateCommonUserData(const ValueMap& response) {
    const ValueMap& common = ValueHelper::peekMap(response, "common_user_data");
    UserDataManager& u = user();
    // Unlike in updateUserData, a missing key does not keep the old value but writes -1.
    u.mStamina = ValueHelper::getInt(common, "stamina", -1);
    u.mStaminaRecoverTime = readTimeOrDefault(common, "stamina_recover_time", -1);
}

// The current value is passed as the default, which makes partial responses work: one with only
// money 500 changes mMoney and leaves a level of 12 as it is.
void DataWriter::updateUserData(const ValueMap& response) {
    const ValueMap& m = userOf(response);
    UserDataManager& u = user();
    // Each field keeps its value when the key is missing (or of another kind).
    u.mUserId = ValueHelper::getInt(m, "id", u.mUserId);
    u.mStartDate = readTimeOrDefault(m, "start_date", u.mStartDate);
    u.mRunningDays = ValueHelper::getInt(m, "running_days", u.mRunningDays);
    u.mName = ValueHelper::getString(m, "name", u.mName);
    u.mIntroduce = ValueHelper::getString(m, "introduce", u.mIntroduce);
    u.mLevel = ValueHelper::getInt(m, "level", u.mLevel);
    u.mMaxStamina = ValueHelper::getInt(m, "max_stamina", u.mMaxStamina);
    u.mCost = ValueHelper::getInt(m, "cost", u.mCost);
    u.mExp = ValueHelper::getInt(m, "exp", u.mExp);
    u.mMoney = ValueHelper::getInt(m, "money", u.mMoney);
    u.mZelvakStones = ValueHelper::getInt(m, "zelvak_stones", u.mZelvakStones);
    u.mFriendPoint = ValueHelper::getInt(m, "friend_point", u.mFriendPoint);
    u.mPartyId = ValueHelper::getInt(m, "party_id", u.mPartyId);
    u.mMaxZelvakBox = ValueHelper::getInt(m, "max_zelvak_box", u.mMaxZelvakBox);
    u.mMaxFriends = ValueHelper::getInt(m, "max_friends", u.mMaxFriends);
    u.mAttributeId = ValueHelper::getInt(m, "attribute_id", u.mAttributeId);
}

void DataWriter::updateUserZelvakData(const ValueMap& response) {
    // Emptied first, so the response has to carry the whole box; whatever it omits is gone
    // afterwards.
    user().mUserZelvaks.clear();
    appendUserZelvaks(ValueHelper::peekVector(userOf(response), "user_zelvaks"));
}

void DataWriter::addUserZelvakData(const ValueMap& response) {
    appendUserZelvaks(ValueHelper::peekVector(userOf(response), "add_user_zelvaks"));
}

void DataWriter::updateOneUserZelvakData(const ValueMap& response) {
    const ValueMap& m = ValueHelper::peekMap(userOf(response), "update_user_zelvak");
    if (m.empty()) return;
    const int userZelvakId = ValueHelper::getInt(m, "user_zelvak_id", -1);
    // Built before anything is erased, so a failure leaves the list as it was.
    std::unique_ptr<UserZelvakInfo> record = UserZelvakInfo::createWithValueMap(m);
    if (!record) {
        // The server knows a species this client's master data lacks; losing the creature from the
        // mirror would be worse than showing it as it was.
        const int zelvakId = ValueHelper::getInt(m, "zelvak_id", -1);
        engine::logOnce(engine::LogLevel::Warning, "DataWriter.unknownZelvak." + std::to_string(zelvakId),
                        "updated creature " + std::to_string(userZelvakId) + " names species " +
                            std::to_string(zelvakId) + ", unknown to the master data; its old record stays");
        return;
    }
    auto& list = user().mUserZelvaks;
    // The updated creature moves to the end of the list, and one not yet in the list is simply
    // added.
    std::erase_if(list, [userZelvakId](const auto& z) { return z->getUserZelvakId() == userZelvakId; });
    list.push_back(std::move(record));
}

void DataWriter::deleteUserZelvakData(const ValueMap& response) {
    std::vector<int> ids;
    // Elements that are not numbers are skipped, so they cannot become an id of -1.
    for (const Value& v : ValueHelper::peekVector(dataOf(response), "delete_user_zelvak_ids"))
        if (v.isNumber()) ids.push_back(ValueHelper::toInt(v, -1));
    removeUserZelvaks(std::move(ids));
}

void DataWriter::updateZelvakDiscoverData(const ValueMap& response) {
    auto& list = user().mDiscoveries;
    list.clear();
    appendRecords(list, ValueHelper::peekVector(userOf(response), "zelvak_discoveries"),
                  &constructRecord<ZelvakDiscoverInfo>);
}

void DataWriter::addZelvakDiscoverData(const ValueMap& response) {
    appendRecords(user().mDiscoveries, ValueHelper::peekVector(userOf(response), "add_zelvak_discoveries"),
                  &constructRecord<ZelvakDiscoverInfo>);
}

void DataWriter::updateUserPartyData(const ValueMap& response) {
    auto& list = user().mParties;
    list.clear();
    appendRecords(list, ValueHelper::peekVector(userOf(response), "zelvak_parties"),
                  &constructRecord<UserPartyInfo>);
}

// Goes through addFriend rather than appendRecords, so a player listed twice is kept once: ids 4,
// 9, 4 leave 9 and then 4, with the data of the last.
void DataWriter::updateUserFriendData(const ValueMap& response) {
    auto& friends = user().mFriends;
    friends.clear();
    for (const Value& element : ValueHelper::peekVector(userOf(response), "user_friends"))
        addFriend(friends, element.asValueMap());
}

// Here user_friends is a single player's map, while updateUserFriendData reads an array under the
// same key.
void DataWriter::addUserFriendData(const ValueMap& response) {
    addFriend(user().mFriends, ValueHelper::peekMap(userOf(response), "user_friends"));
}

// Drops the players who are not friends, keeps the friends and merges in the list found directly
// under data. A listed player whose id matches a kept friend replaces that record.
void DataWriter::updateUserFriendDataForFriendAvailable(const ValueMap& response) {
    auto& friends = user().mFriends;
    std::erase_if(friends, [](const auto& f) { return !f->isFriend(); });
    for (const Value& element : ValueHelper::peekVector(dataOf(response), "user_friends"))
        addFriend(friends, element.asValueMap());
}

void DataWriter::deleteUserFriendInfo(const ValueMap& response) {
    // A missing key gives id 0, which removes nothing unless a record has that id.
    deleteUserFriendData(ValueHelper::getInt(dataOf(response), "delete_friend_user_id", 0));
}

// Both kinds share one list, normal dungeons before special ones, so both arrays must be in the
// response that refills it.
void DataWriter::updateDungeonStatusData(const ValueMap& response) {
    auto& list = user().mDungeonStatuses;
    list.clear();
    const ValueMap& statuses = ValueHelper::peekMap(dataOf(response), "dungeon_statuses");
    appendRecords(list, ValueHelper::peekVector(statuses, "normal"), &constructRecord<DungeonStatusInfo>);
    appendRecords(list, ValueHelper::peekVector(statuses, "special"), &constructRecord<DungeonStatusInfo>);
}

void DataWriter::addDungeonStatusData(const ValueMap& response) {
    const ValueMap& m = ValueHelper::peekMap(dataOf(response), "add_dungeon_status");
    // An entry without an id changes nothing. Otherwise the old status of that dungeon goes first,
    // so the new one, added at the end, is the only one with its id.
    const int dungeonId = ValueHelper::getInt(m, "id", -1);
    if (dungeonId == -1) return;
    deleteDungeonStatusInfo(dungeonId);
    user().mDungeonStatuses.push_back(std::make_unique<DungeonStatusInfo>(m));
}

void DataWriter::updateSPDungeonData(const ValueMap& response) {
    const ValueMap& special = ValueHelper::peekMap(dataOf(response), "special_dungeons");
    SPDungeonDataManager::getInstance()->updateSPDungeonList(ValueHelper::peekVector(special, "dungeons"));
}

// User and operator mails sit side by side in mails but are refilled separately; this call leaves
// the operator mails alone.
void DataWriter::updateUserMailData(const ValueMap& response) {
    auto& list = user().mUserMails;
    list.clear();
    const ValueMap& mails = ValueHelper::peekMap(dataOf(response), "mails");
    appendRecords(list, ValueHelper::peekVector(mails, "user_mails"), &constructRecord<UserMailInfo>);
}

void DataWriter::updateOperatorMailData(const ValueMap& response) {
    auto& list = user().mOperatorMails;
    list.clear();
    const ValueMap& mails = ValueHelper::peekMap(dataOf(response), "mails");
    appendRecords(list, ValueHelper::peekVector(mails, "operator_mails"), &constructRecord<OperatorMailInfo>);
}

// Changes the first mail with this id and stops; an unknown id does nothing.
void DataWriter::changeOperatorMailData(int mailId, int status) {
    for (auto& mail : user().mOperatorMails)
        if (mail->getMailId() == mailId) {
            mail->setStatus(status);
            return;
        }
}

void DataWriter::deleteUserMailInfo(int mailId) {
    std::erase_if(user().mUserMails, [mailId](const auto& m) { return m->getMailId() == mailId; });
}

void DataWriter::deleteUserFriendData(int userId) {
    std::erase_if(user().mFriends, [userId](const auto& f) { return f->getUserId() == userId; });
}

// The ids are copied on the way, so the caller's vector keeps its order.
void DataWriter::deleteUserZelvakInfo(const std::vector<int>& userZelvakIds) {
    removeUserZelvaks(userZelvakIds);
}

void DataWriter::deleteDungeonStatusInfo(int dungeonId) {
    std::erase_if(user().mDungeonStatuses,
                  [dungeonId](const auto& d) { return d->getDungeonId() == dungeonId; });
}

}  // namespace Fenwaro::Data::Server
