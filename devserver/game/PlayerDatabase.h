#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace devserver {

// The local game server's players in SQLite: accounts and sessions, creatures, parties, friends,
// mail, dungeon progress and open quests. A file kept between runs, or in memory. Requests run one at a
// time, each in its own transaction, so a request that fails half-way changes nothing.
class PlayerDatabase {
public:
    // ":memory:" or an empty path for a database that lives as long as this object. A fresh database
    // (no players yet) is filled from `seedSql` when that file exists.
    PlayerDatabase(const std::filesystem::path& file, const std::filesystem::path& seedSql);

    // Runs `work` in a transaction, committed when it returns and rolled back when it throws.
    void transact(const std::function<void(SQLite::Database&)>& work);

    // The player holds exactly this non-empty session.
    bool hasSession(int userId, const std::string& sessionId);

private:
    std::mutex mMutex;
    std::unique_ptr<SQLite::Database> mDb;
};

}  // namespace devserver
