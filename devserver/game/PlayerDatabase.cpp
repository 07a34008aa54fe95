/*
 * Opens the SQLite file or an in-memory database, creates the tables that are absent, and loads
 * the seed SQL when there are no users. After construction the work goes through transact, which
 * hands the caller the raw connection inside a transaction, or through hasSession, a single
 * lookup. Both take the same mutex, so threads sharing this object use its one connection in turn.
 */
#include "devserver/game/PlayerDatabase.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <fstream>
#include <iterator>

namespace devserver {

namespace {

// IF NOT EXISTS leaves a table already in the file as it is, so a column added here does not reach
// older files. Stage status is 0 when opened by an earlier win, 1 when started and 2 when won.
// Operator mail goes from 0 unread to 1 read or 2 deleted, and its zelvak_id of -1 means no
// creature.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY, uuid TEXT NOT NULL UNIQUE, session TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL, introduce TEXT NOT NULL DEFAULT '', level INTEGER NOT NULL DEFAULT 1,
  exp INTEGER NOT NULL DEFAULT 0, money INTEGER NOT NULL DEFAULT 0, stones INTEGER NOT NULL DEFAULT 0,
  friend_point INTEGER NOT NULL DEFAULT 0, stamina_full_at INTEGER NOT NULL DEFAULT 0,
  max_zelvak_box INTEGER NOT NULL DEFAULT 40, max_friends INTEGER NOT NULL DEFAULT 20,
  party_id INTEGER NOT NULL DEFAULT 1, start_date INTEGER NOT NULL DEFAULT 0,
  last_login INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS user_zelvaks (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, zelvak_id INTEGER NOT NULL,
  exp INTEGER NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 1, hp_bonus INTEGER NOT NULL DEFAULT 0,
  attack_bonus INTEGER NOT NULL DEFAULT 0, recovery_bonus INTEGER NOT NULL DEFAULT 0,
  skill_lv INTEGER NOT NULL DEFAULT 1, assist_skill_lv INTEGER NOT NULL DEFAULT 1);
CREATE INDEX IF NOT EXISTS user_zelvaks_by_user ON user_zelvaks (user_id);
CREATE TABLE IF NOT EXISTS parties (
  user_id INTEGER NOT NULL, party_id INTEGER NOT NULL, boss INTEGER NOT NULL, m1 INTEGER NOT NULL,
  m2 INTEGER NOT NULL, m3 INTEGER NOT NULL, m4 INTEGER NOT NULL, PRIMARY KEY (user_id, party_id));
CREATE TABLE IF NOT EXISTS friends (
  user_id INTEGER NOT NULL, friend_id INTEGER NOT NULL, PRIMARY KEY (user_id, friend_id));
CREATE TABLE IF NOT EXISTS discoveries (
  user_id INTEGER NOT NULL, zelvak_id INTEGER NOT NULL, status INTEGER NOT NULL,
  PRIMARY KEY (user_id, zelvak_id));
CREATE TABLE IF NOT EXISTS stages (
  user_id INTEGER NOT NULL, dungeon_id INTEGER NOT NULL, stage_id INTEGER NOT NULL,
  status INTEGER NOT NULL, PRIMARY KEY (user_id, stage_id));
CREATE TABLE IF NOT EXISTS user_mails (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, from_user_id INTEGER NOT NULL,
  contents TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS operator_mails (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, zelvak_id INTEGER NOT NULL DEFAULT -1,
  friend_point INTEGER NOT NULL DEFAULT 0, zelvak_stones INTEGER NOT NULL DEFAULT 0,
  send_date INTEGER NOT NULL, contents TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS challenges (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, dungeon_id INTEGER NOT NULL,
  stage_id INTEGER NOT NULL, helper_id INTEGER NOT NULL, exp INTEGER NOT NULL, money INTEGER NOT NULL,
  drops TEXT NOT NULL, enemies TEXT NOT NULL, open INTEGER NOT NULL DEFAULT 1);
CREATE INDEX IF NOT EXISTS challenges_by_user ON challenges (user_id, open);
CREATE TABLE IF NOT EXISTS tutorial_clears (
  user_id INTEGER PRIMARY KEY, count INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS user_mails_by_user ON user_mails (user_id);
CREATE INDEX IF NOT EXISTS operator_mails_by_user ON operator_mails (user_id);
CREATE TABLE IF NOT EXISTS coupons_used (
  code TEXT NOT NULL, user_id INTEGER NOT NULL, PRIMARY KEY (code, user_id));
CREATE TABLE IF NOT EXISTS migration_codes (
  user_id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, issued INTEGER NOT NULL);
)sql";

}  // namespace

PlayerDatabase::PlayerDatabase(const std::filesystem::path& file, const std::filesystem::path& seedSql) {
    // SQLite would take an empty name as a temporary database on disk, so it is turned into the
    // in-memory name first.
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    mDb = std::make_unique<SQLite::Database>(name, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Another request waits for the file rather than failing at once.
    mDb->setBusyTimeout(5000);
    // SQLite ignores this setting inside a transaction, so it comes before the one opened below.
    mDb->exec("PRAGMA foreign_keys = ON");
    // WAL with normal syncing: a crash loses at most the last answers, never the file.
    if (name != ":memory:") {
        // The journal mode cannot change to WAL inside a transaction either.
        mDb->exec("PRAGMA journal_mode = WAL");
        mDb->exec("PRAGMA synchronous = NORMAL");
    }
    // Tables and seed go in together. If the seed throws, the destructor rolls both back, and the
    // next start finds no users and tries again.
    SQLite::Transaction transaction(*mDb);
    mDb->exec(kSchema);
    const bool fresh = mDb->execAndGet("SELECT COUNT(*) FROM users").getInt() == 0;
    std::ifstream seed(seedSql);
    if (fresh && seed) {
        // The seed may hold many statements, but no BEGIN or COMMIT of its own, since it already
        // runs inside this transaction.
        const std::string sql((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
        mDb->exec(sql);
    }
    transaction.commit();
}

void PlayerDatabase::transact(const std::function<void(SQLite::Database&)>& work) {
    std::lock_guard lock(mMutex);
    // Declared after the lock, so it is destroyed first and a rollback finishes while the mutex is
    // still held. The mutex is not recursive: work must not call transact or hasSession on this
    // object.
    SQLite::Transaction transaction(*mDb);
    work(*mDb);
    transaction.commit();
}

bool PlayerDatabase::hasSession(int userId, const std::string& sessionId) {
    // The session column defaults to an empty string, so without this check an empty id would
    // match a player who has no session.
    if (sessionId.empty()) return false;
    std::lock_guard lock(mMutex);
    SQLite::Statement query(*mDb, "SELECT 1 FROM users WHERE id = ? AND session = ?");
    query.bind(1, userId);
    query.bind(2, sessionId);
    return query.executeStep();
}

}  // namespace devserver
