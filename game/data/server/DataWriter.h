#pragma once

#include <vector>

#include "engine/base/Value.h"

namespace Fenwaro::Data::Server {

// The only code that changes the server-state mirror (UserDataManager, SPDungeonDataManager, the
// notices and the gacha line-up). One static operation per section of a server answer, each given the
// whole decoded answer; the endpoints call them in a fixed order after each successful call. Missing
// maps and arrays count as empty, so a replacing operation empties its list when its array is missing.
class DataWriter {
public:
    // `common_user_data` (top level): stamina and its recovery time, overwritten (-1 when missing).
    static void updateCommonUserData(const engine::ValueMap& response);
    // `data`/`user`: patches the user's figures; a missing key keeps the old value.
    static void updateUserData(const engine::ValueMap& response);

    // `data`/`user`/`user_zelvaks`: replaces the owned creatures.
    static void updateUserZelvakData(const engine::ValueMap& response);
    // `data`/`user`/`add_user_zelvaks`: appends owned creatures.
    static void addUserZelvakData(const engine::ValueMap& response);
    // `data`/`user`/`update_user_zelvak` (one map): the creature with that id moves to the end with its
    // new fields. A creature whose new species is unknown here keeps its old record.
    static void updateOneUserZelvakData(const engine::ValueMap& response);
    // `data`/`delete_user_zelvak_ids`: removes those owned creatures.
    static void deleteUserZelvakData(const engine::ValueMap& response);

    // `data`/`user`/`zelvak_discoveries`: replaces the discoveries.
    static void updateZelvakDiscoverData(const engine::ValueMap& response);
    // `data`/`user`/`add_zelvak_discoveries`: appends discoveries, duplicates included.
    static void addZelvakDiscoverData(const engine::ValueMap& response);

    // `data`/`user`/`zelvak_parties`: replaces the parties.
    static void updateUserPartyData(const engine::ValueMap& response);

    // `data`/`user`/`user_friends` (an array): replaces the friend list, one record per player.
    static void updateUserFriendData(const engine::ValueMap& response);
    // `data`/`user`/`user_friends` (one map): adds that player, replacing an earlier record of theirs.
    static void addUserFriendData(const engine::ValueMap& response);
    // `data`/`user_friends` (an array, the helper candidates): drops the helpers of an earlier quest,
    // keeps the friends, then adds each candidate.
    static void updateUserFriendDataForFriendAvailable(const engine::ValueMap& response);
    // `data`/`delete_friend_user_id`: removes that player's records.
    static void deleteUserFriendInfo(const engine::ValueMap& response);

    // `data`/`dungeon_statuses`/`normal`, then `special`: replaces the dungeon statuses.
    static void updateDungeonStatusData(const engine::ValueMap& response);
    // `data`/`add_dungeon_status` (one map): replaces that dungeon's status. An answer without one (a
    // lost quest) changes nothing.
    static void addDungeonStatusData(const engine::ValueMap& response);

    // `data`/`special_dungeons`/`dungeons`: replaces the special dungeons.
    static void updateSPDungeonData(const engine::ValueMap& response);

    // `data`/`mails`/`user_mails` and `operator_mails`: replace the mail lists.
    static void updateUserMailData(const engine::ValueMap& response);
    static void updateOperatorMailData(const engine::ValueMap& response);

    // `data`/`notifications`, `login_bonus`, `help_status`, `maintenance_notifications`: replace the
    // notices and texts.
    static void updateNotificationData(const engine::ValueMap& response);
    // `data`/`gachas`: replaces the gacha line-up.
    static void updateGachaData(const engine::ValueMap& response);
    // `data` of the quest-start answer: replaces the quest's ids, party copy, helper and waves
    // (QuestDataManager). Defined with the quest store; link game_quest_data to call it.
    static void updateQuestData(const engine::ValueMap& response);

    // Local changes the endpoints make with an id they remembered from the request.
    // Sets the status of the first operator mail with that id, if any.
    static void changeOperatorMailData(int mailId, int status);
    static void deleteUserMailInfo(int mailId);
    static void deleteUserFriendData(int userId);
    static void deleteUserZelvakInfo(const std::vector<int>& userZelvakIds);
    static void deleteDungeonStatusInfo(int dungeonId);

private:
    static void appendUserZelvaks(const engine::ValueVector& elements);
    static void removeUserZelvaks(std::vector<int> userZelvakIds);
};

}  // namespace Fenwaro::Data::Server
