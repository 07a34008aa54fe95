/*
 * Answers lookups over the player's server records by scanning the lists from front to back.
 * Single-record lookups share findFirst, whose pointer stays owned by the list, so it is valid
 * only until that record is removed or clear() runs.
 */
#include "game/data/server/UserDataManager.h"

#include <algorithm>

#include "engine/base/ProcessState.h"

namespace Fenwaro::Data::Server {

namespace {

void reset() {
    UserDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"UserDataManager", &reset};

template <class T, class Pred>
const T* findFirst(const UserDataManager::List<T>& list, Pred pred) {
    // Each visited entry is dereferenced, so the lists must not hold null pointers.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return pred(*r); });
    return it == list.end() ? nullptr : it->get();
}

}  // namespace

UserDataManager* UserDataManager::getInstance() {
    static UserDataManager instance;
    return &instance;
}

// Move-assigning a fresh object destroys the held records but keeps the singleton's address;
// record pointers taken earlier dangle afterwards.
void UserDataManager::clear() {
    *this = UserDataManager();
}

const UserZelvakInfo* UserDataManager::getUserZelvakInfo(int userZelvakId) const {
    return findFirst(mUserZelvaks,
                     [&](const UserZelvakInfo& z) { return z.getUserZelvakId() == userZelvakId; });
}

const UserFriendInfo* UserDataManager::getUserFriendInfo(int userId) const {
    return findFirst(mFriends, [&](const UserFriendInfo& f) { return f.getUserId() == userId; });
}

// Matches on the species id but collects owned ids: species 7 owned as 31 and 45 gives {31, 45}.
std::vector<int> UserDataManager::getUserZelvakIDs(int zelvakId) const {
    std::vector<int> ids;
    for (const auto& z : mUserZelvaks)
        if (z->getId() == zelvakId) ids.push_back(z->getUserZelvakId());
    return ids;
}

// One matching party is enough; no parties give false. Pass a real owned id, since -1 matches an
// empty slot.
bool UserDataManager::isInEachParty(int userZelvakId) const {
    return std::any_of(mParties.begin(), mParties.end(),
                       [&](const auto& party) { return party->isInParty(userZelvakId); });
}

const UserPartyInfo* UserDataManager::getUserPartyInfo(int partyId) const {
    return findFirst(mParties, [&](const UserPartyInfo& p) { return p.getPartyId() == partyId; });
}

const DungeonStatusInfo* UserDataManager::getDungeonStatusInfo(int dungeonId) const {
    return findFirst(mDungeonStatuses,
                     [&](const DungeonStatusInfo& d) { return d.getDungeonId() == dungeonId; });
}

const ZelvakDiscoverInfo* UserDataManager::getZelvakDiscoverInfo(int zelvakId) const {
    return findFirst(mDiscoveries, [&](const ZelvakDiscoverInfo& d) { return d.getZelvakId() == zelvakId; });
}

const OperatorMailInfo* UserDataManager::getOperatorMailInfo(int mailId) const {
    return findFirst(mOperatorMails, [&](const OperatorMailInfo& m) { return m.getMailId() == mailId; });
}

}  // namespace Fenwaro::Data::Server
