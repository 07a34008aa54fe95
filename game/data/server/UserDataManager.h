#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/server/DungeonStatusInfo.h"
#include "game/data/server/OperatorMailInfo.h"
#include "game/data/server/UserFriendInfo.h"
#include "game/data/server/UserMailInfo.h"
#include "game/data/server/UserPartyInfo.h"
#include "game/data/server/UserZelvakInfo.h"
#include "game/data/server/ZelvakDiscoverInfo.h"

namespace Fenwaro::Data::Server {

class DataWriter;

// The in-memory mirror of the player's server state: the user's figures and the lists of owned
// creatures, parties, friends and helpers, discoveries, dungeon statuses and mails, each in server
// order. Only DataWriter changes it; every screen reads it here. Nothing is saved. A process-lifetime
// singleton; main thread only.
class UserDataManager {
public:
    template <class T>
    using List = std::vector<std::unique_ptr<T>>;

    static UserDataManager* getInstance();

    int getUserId() const { return mUserId; }
    // Seconds since the epoch, or -1.
    std::int64_t getStartDate() const { return mStartDate; }
    int getRunningDays() const { return mRunningDays; }
    const std::string& getName() const { return mName; }
    const std::string& getIntroduce() const { return mIntroduce; }
    int getLevel() const { return mLevel; }
    int getStamina() const { return mStamina; }
    int getMaxStamina() const { return mMaxStamina; }
    // When stamina is full again, in seconds since the epoch (one point per 300 s before it), or -1.
    std::int64_t getStaminaRecoverTime() const { return mStaminaRecoverTime; }
    // The party-cost limit.
    int getCost() const { return mCost; }
    int getExp() const { return mExp; }
    int getMoney() const { return mMoney; }
    int getZelvakStones() const { return mZelvakStones; }
    int getFriendPoint() const { return mFriendPoint; }
    int getPartyId() const { return mPartyId; }
    int getMaxZelvakBox() const { return mMaxZelvakBox; }
    int getMaxFriends() const { return mMaxFriends; }
    // The element of the player's profile.
    int getAttributeId() const { return mAttributeId; }

    const List<UserZelvakInfo>& getUserZelvakInfoList() const { return mUserZelvaks; }
    const List<UserPartyInfo>& getUserPartyInfoList() const { return mParties; }
    // Friends and, after a helper request, the helper candidates (friend flag false).
    const List<UserFriendInfo>& getUserFriendInfoList() const { return mFriends; }
    const List<ZelvakDiscoverInfo>& getZelvakDiscoverInfoList() const { return mDiscoveries; }
    const List<DungeonStatusInfo>& getDungeonStatusInfoList() const { return mDungeonStatuses; }
    const List<UserMailInfo>& getUserMailInfoList() const { return mUserMails; }
    const List<OperatorMailInfo>& getOperatorMailInfoList() const { return mOperatorMails; }

    // The owned creature with that id, or null.
    const UserZelvakInfo* getUserZelvakInfo(int userZelvakId) const;
    // The first friend or helper record of that player, or null.
    const UserFriendInfo* getUserFriendInfo(int userId) const;
    // The owned-creature ids of every creature of that species, in list order.
    std::vector<int> getUserZelvakIDs(int zelvakId) const;
    // Whether the owned creature is the boss or a member of any party.
    bool isInEachParty(int userZelvakId) const;
    // The party with that id, or null.
    const UserPartyInfo* getUserPartyInfo(int partyId) const;
    // The first status of that dungeon, or null.
    const DungeonStatusInfo* getDungeonStatusInfo(int dungeonId) const;
    // The first discovery record of that species, or null.
    const ZelvakDiscoverInfo* getZelvakDiscoverInfo(int zelvakId) const;
    // The first operator mail with that id, or null.
    const OperatorMailInfo* getOperatorMailInfo(int mailId) const;

    // Back to the constructor's state (process-state reset).
    void clear();

private:
    friend class DataWriter;

    UserDataManager() = default;

    int mUserId = -1;
    std::int64_t mStartDate = -1;
    int mRunningDays = -1;
    std::string mName;
    std::string mIntroduce;
    int mLevel = -1;
    int mStamina = -1;
    int mMaxStamina = -1;
    std::int64_t mStaminaRecoverTime = -1;
    int mCost = -1;
    int mExp = -1;
    int mMoney = -1;
    int mZelvakStones = -1;
    int mFriendPoint = -1;
    int mPartyId = -1;
    int mMaxZelvakBox = -1;
    int mMaxFriends = -1;
    int mAttributeId = 6;

    List<UserZelvakInfo> mUserZelvaks;
    List<UserPartyInfo> mParties;
    List<UserFriendInfo> mFriends;
    List<ZelvakDiscoverInfo> mDiscoveries;
    List<DungeonStatusInfo> mDungeonStatuses;
    List<UserMailInfo> mUserMails;
    List<OperatorMailInfo> mOperatorMails;
};

}  // namespace Fenwaro::Data::Server
