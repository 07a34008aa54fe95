/*
 * Keeps the players in a map by user id. Each public method holds the one non-recursive mutex for
 * its whole run, so none of them may call another. Players are handed out as copies, which stay
 * usable after the lock is released.
 */
#include "devserver/PlayerStore.h"

#include <algorithm>

namespace devserver {

PlayerStore::Player PlayerStore::add(const std::string& uuid, const std::string& sessionId) {
    std::lock_guard lock(mMutex);
    Player player{mNextId++, uuid, sessionId};
    mPlayers[player.userId] = player;
    return player;
}

void PlayerStore::put(Player player) {
    std::lock_guard lock(mMutex);
    // Moves the counter past the given id so that a later add does not overwrite this player: put
    // with id 7 on a fresh store makes add give 8.
    mNextId = std::max(mNextId, player.userId + 1);
    const int id = player.userId;
    mPlayers[id] = std::move(player);
}

std::optional<PlayerStore::Player> PlayerStore::find(int userId) const {
    std::lock_guard lock(mMutex);
    auto it = mPlayers.find(userId);
    if (it == mPlayers.end()) return std::nullopt;
    return it->second;
}

bool PlayerStore::setSession(int userId, const std::string& sessionId) {
    std::lock_guard lock(mMutex);
    auto it = mPlayers.find(userId);
    if (it == mPlayers.end()) return false;
    it->second.sessionId = sessionId;
    return true;
}

bool PlayerStore::hasSession(int userId, const std::string& sessionId) const {
    std::lock_guard lock(mMutex);
    auto it = mPlayers.find(userId);
    return it != mPlayers.end() && !sessionId.empty() && it->second.sessionId == sessionId;
}

void PlayerStore::clear() {
    std::lock_guard lock(mMutex);
    mPlayers.clear();
    mNextId = 1;
}

}  // namespace devserver
