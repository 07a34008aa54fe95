#pragma once

#include <SQLiteCpp/Database.h>
#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/game/GameMasterData.h"

namespace devserver {

// One player's account as a request sees it, over the open transaction: the scalar fields, stamina,
// owned creatures and parties, and the maps the answers carry for them. Changes are written back with
// save() and the creature operations; the transaction around the request makes them all or nothing.
class PlayerAccount {
public:
    struct Creature {
        int id = -1;
        int zelvakId = -1;
        std::int64_t exp = 0;
        int level = 1;
        int hpBonus = 0, attackBonus = 0, recoveryBonus = 0;
        int skillLevel = 1, assistSkillLevel = 1;
    };
    struct Party {
        int partyId = -1;
        int boss = -1;
        int members[4] = {-1, -1, -1, -1};
    };

    static constexpr int kStaminaSeconds = 300;  // one point of stamina comes back in this time

    // Refuses (401) when there is no such player.
    PlayerAccount(SQLite::Database& db, const GameMasterData& master, int userId, std::int64_t now);
    static std::optional<int> findByUuid(SQLite::Database& db, const std::string& uuid);
    // Another player the caller names: refused (400, never as a lost session) when unknown.
    static PlayerAccount other(SQLite::Database& db, const GameMasterData& master, int userId,
                               std::int64_t now);

    int id() const { return mId; }
    // Writes the scalar fields back.
    void save();

    std::string name, introduce, uuid;
    int level = 1;
    std::int64_t exp = 0, money = 0;
    int stones = 0, friendPoint = 0;
    int maxBox = 40, maxFriends = 20, partyId = 1;
    std::int64_t staminaFullAt = 0, startDate = 0, lastLogin = 0;

    int maxStamina() const;
    int cost() const;
    int stamina() const;
    // Refuses when there is not enough.
    void spendStamina(int amount);
    void refillStamina() { staminaFullAt = mNow; }
    void spendStones(int amount);
    void spendMoney(std::int64_t amount);
    // Adds experience; true when the level rose (stamina is then full again).
    bool addExp(std::int64_t amount);

    // The element of the selected party's leader; 6 (none) without one.
    int attribute() const;
    // The master record of an owned creature; a missing one is the server's own fault (500).
    const GameMasterData::Creature& masterOf(const Creature& creature) const;

    std::vector<Creature> creatures() const;
    // Refuses (400) when the player does not own it.
    Creature creature(int userZelvakId) const;
    int creatureCount() const;
    // A new creature at level 1; refuses when the master record is unknown.
    Creature addCreature(int zelvakId);
    void saveCreature(const Creature& creature);
    void deleteCreature(int userZelvakId);
    std::vector<Party> parties() const;
    bool inAnyParty(int userZelvakId) const;
    // The leader of the selected party, or nothing.
    std::optional<Creature> leader() const;
    // Records a discovery, never lowering its status; true when it changed.
    bool discover(int zelvakId, int status);
    bool isFriend(int otherId) const;
    int friendCount() const;

    // The answer maps.
    msgpack::object commonUserData(msgpack::zone& zone) const;
    msgpack::object userScalars(msgpack::zone& zone) const;
    static msgpack::object creatureMap(const Creature& creature, msgpack::zone& zone);
    msgpack::object creatureList(msgpack::zone& zone) const;
    static msgpack::object partyMap(const Party& party, msgpack::zone& zone);
    msgpack::object partyList(msgpack::zone& zone) const;
    // One dungeon's status with its stages, and all of them as {normal, special}.
    msgpack::object dungeonStatus(int dungeonId, msgpack::zone& zone) const;
    msgpack::object dungeonStatuses(msgpack::zone& zone) const;
    void setStageStatus(int dungeonId, int stageId, int status);
    // -1 when the stage was never opened.
    int stageStatus(int stageId) const;
    // This player as another player's friend or helper; nothing without a leader.
    std::optional<msgpack::object> asFriend(bool isFriend, msgpack::zone& zone) const;
    msgpack::object discoveryMap(int zelvakId, int status, msgpack::zone& zone) const;

    SQLite::Database& db() const { return mDb; }
    const GameMasterData& master() const { return mMaster; }
    std::int64_t now() const { return mNow; }

private:
    SQLite::Database& mDb;
    const GameMasterData& mMaster;
    int mId;
    std::int64_t mNow;
};

}  // namespace devserver
