/*
 * Loads one player's row into public fields, lets a request change them, and renders the account
 * as MessagePack maps. The spending methods and addExp change memory only, and nothing of that
 * reaches the users table before save(); the creature, stage and discovery methods run their SQL
 * at once. Stamina is not stored as a count but worked out from staminaFullAt and the time given
 * at construction. Conditions that are not met go through refuse, which throws and so ends the
 * request's work.
 */
#include "devserver/game/PlayerAccount.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

#include "devserver/game/GameProtocol.h"

namespace devserver {

namespace {

// The column numbers follow the SELECT list in kCreatureColumns, so the two must change together.
// The statement must already stand on a row.
PlayerAccount::Creature readCreature(SQLite::Statement& q) {
    PlayerAccount::Creature c;
    c.id = q.getColumn(0).getInt();
    c.zelvakId = q.getColumn(1).getInt();
    c.exp = q.getColumn(2).getInt64();
    c.level = q.getColumn(3).getInt();
    c.hpBonus = q.getColumn(4).getInt();
    c.attackBonus = q.getColumn(5).getInt();
    c.recoveryBonus = q.getColumn(6).getInt();
    c.skillLevel = q.getColumn(7).getInt();
    c.assistSkillLevel = q.getColumn(8).getInt();
    return c;
}

// Ends in an open WHERE so that callers can append a further condition or an ordering. Parameter 1
// is the player in each use, which limits the result to creatures that player owns.
constexpr const char* kCreatureColumns =
    "SELECT id, zelvak_id, exp, level, hp_bonus, attack_bonus, recovery_bonus, skill_lv, assist_skill_lv "
    "FROM user_zelvaks WHERE user_id = ?";

}  // namespace

// Parameters are bound from 1 but columns are read from 0, in the order of the SELECT list. A
// column added in the middle shifts each index after it.
PlayerAccount::PlayerAccount(SQLite::Database& db, const GameMasterData& master, int userId, std::int64_t now)
    : mDb(db), mMaster(master), mId(userId), mNow(now) {
    SQLite::Statement q(
        mDb,
        "SELECT uuid, name, introduce, level, exp, money, stones, friend_point, stamina_full_at, "
        "max_zelvak_box, max_friends, party_id, start_date, last_login FROM users WHERE id = ?");
    q.bind(1, userId);
    if (!q.executeStep()) refuse("ユーザーが見つかりません。", 401);
    uuid = q.getColumn(0).getString();
    name = q.getColumn(1).getString();
    introduce = q.getColumn(2).getString();
    level = q.getColumn(3).getInt();
    exp = q.getColumn(4).getInt64();
    money = q.getColumn(5).getInt64();
    stones = q.getColumn(6).getInt();
    friendPoint = q.getColumn(7).getInt();
    staminaFullAt = q.getColumn(8).getInt64();
    maxBox = q.getColumn(9).getInt();
    maxFriends = q.getColumn(10).getInt();
    partyId = q.getColumn(11).getInt();
    startDate = q.getColumn(12).getInt64();
    lastLogin = q.getColumn(13).getInt64();
}

// An unknown uuid gives nullopt instead of a refusal, leaving the answer to the caller.
std::optional<int> PlayerAccount::findByUuid(SQLite::Database& db, const std::string& uuid) {
    SQLite::Statement q(db, "SELECT id FROM users WHERE uuid = ?");
    q.bind(1, uuid);
    if (!q.executeStep()) return std::nullopt;
    return q.getColumn(0).getInt();
}

PlayerAccount PlayerAccount::other(SQLite::Database& db, const GameMasterData& master, int userId,
                                   std::int64_t now) {
    // The constructor would refuse an unknown id with 401, so the row is looked for first and
    // refused with the default 400.
    SQLite::Statement q(db, "SELECT 1 FROM users WHERE id = ?");
    q.bind(1, userId);
    if (!q.executeStep()) refuse("ユーザーが見つかりません。");
    return PlayerAccount(db, master, userId, now);
}

// Writes the scalar fields together, changed or not, except start_date. With two PlayerAccount
// objects for the same player, the one saved last overwrites the other's changes.
void PlayerAccount::save() {
    SQLite::Statement q(
        mDb,
        "UPDATE users SET name = ?, introduce = ?, level = ?, exp = ?, money = ?, stones = ?, "
        "friend_point = ?, stamina_full_at = ?, max_zelvak_box = ?, max_friends = ?, party_id = ?, "
        "last_login = ?, uuid = ? WHERE id = ?");
    q.bind(1, name);
    q.bind(2, introduce);
    q.bind(3, level);
    q.bind(4, static_cast<std::int64_t>(exp));
    q.bind(5, static_cast<std::int64_t>(money));
    q.bind(6, stones);
    q.bind(7, friendPoint);
    q.bind(8, static_cast<std::int64_t>(staminaFullAt));
    q.bind(9, maxBox);
    q.bind(10, maxFriends);
    q.bind(11, partyId);
    q.bind(12, static_cast<std::int64_t>(lastLogin));
    q.bind(13, uuid);
    q.bind(14, mId);
    q.exec();
}

int PlayerAccount::maxStamina() const {
    return mMaster.playerLevelRow(level).stamina;
}

int PlayerAccount::cost() const {
    return mMaster.playerLevelRow(level).cost;
}

// Each started recovery period counts as a point still missing, so the division rounds up: full in
// 300 seconds means 1 missing, full in 301 seconds means 2. The result is held at 0 when the full
// time lies further ahead than the whole bar, as it can when the maximum is small.
int PlayerAccount::stamina() const {
    const int max = maxStamina();
    if (staminaFullAt <= mNow) return max;
    const std::int64_t missing = (staminaFullAt - mNow + kStaminaSeconds - 1) / kStaminaSeconds;
    return static_cast<int>(std::max<std::int64_t>(0, max - missing));
}

void PlayerAccount::spendStamina(int amount) {
    if (stamina() < amount) refuse("スタミナが足りません。");
    // Spending pushes the full time back, counted from now if stamina is already full. With now
    // 1000 and a full time of 400, spending 5 gives 1000 + 1500 = 2500, exactly 5 points missing;
    // counting from 400 would give 1900 and only 3 missing. When stamina is still recovering, the
    // time already waited towards the next point is kept.
    staminaFullAt = std::max(staminaFullAt, mNow) + static_cast<std::int64_t>(amount) * kStaminaSeconds;
}

// The check throws before the subtraction, so a refused payment leaves the balance as it was.
// spendMoney works the same way.
void PlayerAccount::spendStones(int amount) {
    if (stones < amount) refuse("ゼルバク石が足りません。");
    stones -= amount;
}

void PlayerAccount::spendMoney(std::int64_t amount) {
    if (money < amount) refuse("お金が足りません。");
    money -= amount;
}

// Experience is a running total, and the level is looked up from that total, so one large gain can
// raise several levels at once. The max keeps the current level when the table gives a lower one
// for this total. Neither the level nor the refill is stored until save().
bool PlayerAccount::addExp(std::int64_t amount) {
    exp += amount;
    const int reached = std::max(level, mMaster.playerLevel(exp).level);
    if (reached == level) return false;
    level = reached;
    refillStamina();
    return true;
}

// Gives 6 both when there is no leader and when the leader's creature has no master record.
int PlayerAccount::attribute() const {
    const auto leaderCreature = leader();
    const auto* leaderMaster = leaderCreature ? mMaster.creature(leaderCreature->zelvakId) : nullptr;
    return leaderMaster ? leaderMaster->element : 6;
}

const GameMasterData::Creature& PlayerAccount::masterOf(const Creature& creature) const {
    const auto* master = mMaster.creature(creature.zelvakId);
    if (!master) refuse("サーバーでエラーが発生しました。", 500);
    return *master;
}

std::vector<PlayerAccount::Creature> PlayerAccount::creatures() const {
    SQLite::Statement q(mDb, std::string(kCreatureColumns) + " ORDER BY id");
    q.bind(1, mId);
    std::vector<Creature> out;
    while (q.executeStep())
        out.push_back(readCreature(q));
    return out;
}

// Both the player and the creature id must match, so another player's creature is refused just
// like an id that does not exist.
PlayerAccount::Creature PlayerAccount::creature(int userZelvakId) const {
    SQLite::Statement q(mDb, std::string(kCreatureColumns) + " AND id = ?");
    q.bind(1, mId);
    q.bind(2, userZelvakId);
    if (!q.executeStep()) refuse("そのゼルバクは持っていません。");
    return readCreature(q);
}

int PlayerAccount::creatureCount() const {
    SQLite::Statement q(mDb, "SELECT COUNT(*) FROM user_zelvaks WHERE user_id = ?");
    q.bind(1, mId);
    // COUNT(*) yields one row even when nothing matches, so the step result needs no check and a
    // player without creatures gets 0.
    q.executeStep();
    return q.getColumn(0).getInt();
}

// Only the player and the kind are inserted; the other columns take the table's defaults. The
// returned Creature carries the struct's defaults, such as level 1 and no bonuses, without reading
// the row back, so the two sets of defaults must agree.
PlayerAccount::Creature PlayerAccount::addCreature(int zelvakId) {
    if (!mMaster.creature(zelvakId)) refuse("そのゼルバクはいません。");
    SQLite::Statement q(mDb, "INSERT INTO user_zelvaks (user_id, zelvak_id) VALUES (?, ?)");
    q.bind(1, mId);
    q.bind(2, zelvakId);
    q.exec();
    Creature c;
    // The row id belongs to the connection's latest insert, so it has to be read before another
    // insert runs.
    c.id = static_cast<int>(mDb.getLastInsertRowid());
    c.zelvakId = zelvakId;
    return c;
}

// The creature's id and the player pick the row. If no row matches, nothing is updated and no
// error is raised.
void PlayerAccount::saveCreature(const Creature& c) {
    SQLite::Statement q(
        mDb,
        "UPDATE user_zelvaks SET zelvak_id = ?, exp = ?, level = ?, hp_bonus = ?, attack_bonus = ?, "
        "recovery_bonus = ?, skill_lv = ?, assist_skill_lv = ? WHERE id = ? AND user_id = ?");
    q.bind(1, c.zelvakId);
    q.bind(2, static_cast<std::int64_t>(c.exp));
    q.bind(3, c.level);
    q.bind(4, c.hpBonus);
    q.bind(5, c.attackBonus);
    q.bind(6, c.recoveryBonus);
    q.bind(7, c.skillLevel);
    q.bind(8, c.assistSkillLevel);
    q.bind(9, c.id);
    q.bind(10, mId);
    q.exec();
}

// Parties are left as they are, so a deleted creature can still be named in one; inAnyParty tells
// beforehand. An id the player does not own deletes nothing.
void PlayerAccount::deleteCreature(int userZelvakId) {
    SQLite::Statement q(mDb, "DELETE FROM user_zelvaks WHERE id = ? AND user_id = ?");
    q.bind(1, userZelvakId);
    q.bind(2, mId);
    q.exec();
}

std::vector<PlayerAccount::Party> PlayerAccount::parties() const {
    SQLite::Statement q(
        mDb, "SELECT party_id, boss, m1, m2, m3, m4 FROM parties WHERE user_id = ? ORDER BY party_id");
    q.bind(1, mId);
    std::vector<Party> out;
    while (q.executeStep()) {
        Party p;
        p.partyId = q.getColumn(0).getInt();
        p.boss = q.getColumn(1).getInt();
        for (int i = 0; i < 4; ++i)
            p.members[i] = q.getColumn(2 + i).getInt();
        out.push_back(p);
    }
    return out;
}

bool PlayerAccount::inAnyParty(int userZelvakId) const {
    for (const Party& p : parties()) {
        if (p.boss == userZelvakId) return true;
        for (int m : p.members)
            if (m == userZelvakId) return true;
    }
    return false;
}

// Looks up the selected party first, then the creature in its boss slot. Either step can come up
// empty, because the party has no row or the player has no such creature, and both give nullopt.
std::optional<PlayerAccount::Creature> PlayerAccount::leader() const {
    SQLite::Statement q(mDb, "SELECT boss FROM parties WHERE user_id = ? AND party_id = ?");
    q.bind(1, mId);
    q.bind(2, partyId);
    if (!q.executeStep()) return std::nullopt;
    SQLite::Statement c(mDb, std::string(kCreatureColumns) + " AND id = ?");
    c.bind(1, mId);
    c.bind(2, q.getColumn(0).getInt());
    if (!c.executeStep()) return std::nullopt;
    return readCreature(c);
}

// The WHERE on the update skips the write unless the new status is higher, and exec then reports 0
// changed rows. With 2 stored, passing 1 or 2 returns false; a first discovery inserts a row and
// returns true.
bool PlayerAccount::discover(int zelvakId, int status) {
    SQLite::Statement q(mDb,
                        "INSERT INTO discoveries (user_id, zelvak_id, status) VALUES (?, ?, ?) "
                        "ON CONFLICT (user_id, zelvak_id) DO UPDATE SET status = excluded.status "
                        "WHERE excluded.status > discoveries.status");
    q.bind(1, mId);
    q.bind(2, zelvakId);
    q.bind(3, status);
    return q.exec() > 0;
}

// Looks only at the row where this player is user_id, so it answers from this player's side.
// friendCount counts from the same side.
bool PlayerAccount::isFriend(int otherId) const {
    SQLite::Statement q(mDb, "SELECT 1 FROM friends WHERE user_id = ? AND friend_id = ?");
    q.bind(1, mId);
    q.bind(2, otherId);
    return q.executeStep();
}

int PlayerAccount::friendCount() const {
    SQLite::Statement q(mDb, "SELECT COUNT(*) FROM friends WHERE user_id = ?");
    q.bind(1, mId);
    q.executeStep();
    return q.getColumn(0).getInt();
}

// When stamina is already full, the recovery time sent is now instead of a moment in the past.
msgpack::object PlayerAccount::commonUserData(msgpack::zone& zone) const {
    return MsgMap(zone)
        .setInt("stamina", stamina())
        .setText("stamina_recover_time", formatW3CTime(std::max(staminaFullAt, mNow)))
        .object();
}

// running_days counts full periods of 86400 seconds since the start, not calendar days, with the
// first one as day 1: after 90000 seconds it is 90000 / 86400 + 1 = 2. It stays at 1 if the start
// date lies ahead of now.
msgpack::object PlayerAccount::userScalars(msgpack::zone& zone) const {
    return MsgMap(zone)
        .setInt("id", mId)
        .setText("start_date", formatW3CTime(startDate))
        .setInt("running_days", std::max<std::int64_t>(1, (mNow - startDate) / 86400 + 1))
        .setText("name", name)
        .setText("introduce", introduce)
        .setInt("level", level)
        .setInt("max_stamina", maxStamina())
        .setInt("cost", cost())
        .setInt("exp", exp)
        .setInt("money", money)
        .setInt("zelvak_stones", stones)
        .setInt("friend_point", friendPoint)
        .setInt("party_id", partyId)
        .setInt("max_zelvak_box", maxBox)
        .setInt("max_friends", maxFriends)
        .setInt("attribute_id", attribute())
        .object();
}

msgpack::object PlayerAccount::creatureMap(const Creature& c, msgpack::zone& zone) {
    return MsgMap(zone)
        .setInt("zelvak_id", c.zelvakId)
        .setInt("user_zelvak_id", c.id)
        .setInt("exp", c.exp)
        .setInt("level", c.level)
        .setInt("hp_bonus", c.hpBonus)
        .setInt("attack_bonus", c.attackBonus)
        .setInt("recovery_bonus", c.recoveryBonus)
        .setInt("skill_lv", c.skillLevel)
        .setInt("assist_skill_lv", c.assistSkillLevel)
        .object();
}

msgpack::object PlayerAccount::creatureList(msgpack::zone& zone) const {
    std::vector<msgpack::object> items;
    for (const Creature& c : creatures())
        items.push_back(creatureMap(c, zone));
    return makeArray(zone, items);
}

msgpack::object PlayerAccount::partyMap(const Party& p, msgpack::zone& zone) {
    return MsgMap(zone)
        .setInt("party_id", p.partyId)
        .setInt("boss_zelvak_id", p.boss)
        .setInt("member_zelvak_id_1", p.members[0])
        .setInt("member_zelvak_id_2", p.members[1])
        .setInt("member_zelvak_id_3", p.members[2])
        .setInt("member_zelvak_id_4", p.members[3])
        .object();
}

msgpack::object PlayerAccount::partyList(msgpack::zone& zone) const {
    std::vector<msgpack::object> items;
    for (const Party& p : parties())
        items.push_back(partyMap(p, zone));
    return makeArray(zone, items);
}

// Works out the dungeon's status from the stage rows the player has, in one pass that also builds
// the stage list. Stages without a row are not listed.
msgpack::object PlayerAccount::dungeonStatus(int dungeonId, msgpack::zone& zone) const {
    SQLite::Statement q(
        mDb, "SELECT stage_id, status FROM stages WHERE user_id = ? AND dungeon_id = ? ORDER BY stage_id");
    q.bind(1, mId);
    q.bind(2, dungeonId);
    std::vector<msgpack::object> stages;
    std::size_t cleared = 0;
    bool played = false;
    while (q.executeStep()) {
        const int status = q.getColumn(1).getInt();
        cleared += status == 2;
        played = played || status > 0;
        stages.push_back(
            MsgMap(zone).setInt("id", q.getColumn(0).getInt()).setInt("status", status).object());
    }
    // 0 new, 1 played, 2 every stage cleared.
    const auto* dungeon = mMaster.dungeon(dungeonId);
    // The cleared rows are compared with the master's number of stages, not with the number of
    // rows, so stages that were never opened count as not cleared. With three stages at 2, 2 and
    // no row, the result is 1. A dungeon unknown to the master data can reach 1 but not 2.
    const int status = dungeon && cleared == dungeon->stageIds.size() ? 2 : played ? 1 : 0;
    return MsgMap(zone)
        .setInt("id", dungeonId)
        .setInt("status", status)
        .set("stages", makeArray(zone, stages))
        .object();
}

// The dungeons come from the player's stage rows, so one with no opened stage is left out.
// Category 1 goes to special; the rest, including dungeons without a master record, go to normal.
msgpack::object PlayerAccount::dungeonStatuses(msgpack::zone& zone) const {
    SQLite::Statement q(mDb, "SELECT DISTINCT dungeon_id FROM stages WHERE user_id = ? ORDER BY dungeon_id");
    q.bind(1, mId);
    std::vector<msgpack::object> normal, special;
    while (q.executeStep()) {
        const int dungeonId = q.getColumn(0).getInt();
        const auto* dungeon = mMaster.dungeon(dungeonId);
        (dungeon && dungeon->category == 1 ? special : normal).push_back(dungeonStatus(dungeonId, zone));
    }
    return MsgMap(zone)
        .set("normal", makeArray(zone, normal))
        .set("special", makeArray(zone, special))
        .object();
}

// The INSERT names no columns, so the binds must follow the table's column order. A conflict is
// found by player and stage alone, and only the status is then updated; the stored dungeon id
// stays. Passing 1 for a stage stored as 2 leaves it at 2.
void PlayerAccount::setStageStatus(int dungeonId, int stageId, int status) {
    // A stage's status only rises: 0 open, 1 played, 2 cleared.
    SQLite::Statement q(mDb,
                        "INSERT INTO stages VALUES (?, ?, ?, ?) ON CONFLICT (user_id, stage_id) "
                        "DO UPDATE SET status = MAX(status, excluded.status)");
    q.bind(1, mId);
    q.bind(2, dungeonId);
    q.bind(3, stageId);
    q.bind(4, status);
    q.exec();
}

// A result of 0 means the stage has a row and is open, which differs from -1 for no row at all.
int PlayerAccount::stageStatus(int stageId) const {
    SQLite::Statement q(mDb, "SELECT status FROM stages WHERE user_id = ? AND stage_id = ?");
    q.bind(1, mId);
    q.bind(2, stageId);
    return q.executeStep() ? q.getColumn(0).getInt() : -1;
}

// The caller supplies isFriend; it is not looked up here. The element is read from the leader
// already fetched, because attribute() would run the leader queries a second time.
std::optional<msgpack::object> PlayerAccount::asFriend(bool isFriend, msgpack::zone& zone) const {
    const auto leaderCreature = leader();
    if (!leaderCreature) return std::nullopt;
    const auto* leaderMaster = mMaster.creature(leaderCreature->zelvakId);
    return MsgMap(zone)
        .setInt("id", mId)
        .setInt("lv", level)
        .setText("name", name)
        .setText("introduce", introduce)
        .setBool("is_friend", isFriend)
        .setInt("attribute_id", leaderMaster ? leaderMaster->element : 6)
        .set("zelvak", creatureMap(*leaderCreature, zone))
        .object();
}

// Renders the status it is given and does not read the discoveries table, so the caller must pass
// the value it wants shown.
msgpack::object PlayerAccount::discoveryMap(int zelvakId, int status, msgpack::zone& zone) const {
    return MsgMap(zone).setInt("zelvak_id", zelvakId).setInt("status", status).object();
}

}  // namespace devserver
