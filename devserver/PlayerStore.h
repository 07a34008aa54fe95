#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

// The players the local game server knows, kept in memory, with the session each one holds now.
// Thread-safe: the server answers on several threads.
class PlayerStore {
public:
    struct Player {
        int userId = -1;
        std::string uuid;
        std::string sessionId;
    };

    // A new player with the next free user id (from 1); returns it.
    Player add(const std::string& uuid, const std::string& sessionId);
    // Adds or replaces the player with this id.
    void put(Player player);
    std::optional<Player> find(int userId) const;
    // False when there is no such player.
    bool setSession(int userId, const std::string& sessionId);
    // The player exists and holds exactly this non-empty session.
    bool hasSession(int userId, const std::string& sessionId) const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::map<int, Player> mPlayers;
    int mNextId = 1;
};

}  // namespace devserver
