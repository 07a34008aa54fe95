// Accounts: creating, logging in, the whole status, the profile, serial codes and device changes.
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <map>
#include <random>

#include "devserver/game/GameServer.h"

namespace devserver {

namespace {

// The game allows 13 characters; in UTF-8 that is up to 52 bytes.
constexpr std::size_t kMaxName = 13 * 4;
constexpr std::size_t kMaxIntroduce = 120;
constexpr std::size_t kMaxUuid = 64;
// 604800 seconds. The mail written by migrationIssue tells the player seven days, so change both
// together.
constexpr std::int64_t kMigrationCodeSeconds = 7 * 86400;

// Sessions and device-change codes come from the system's random source, never from the seeded one.
std::string randomDigits(std::size_t count) {
    // Digits are returned as text because leading zeros count: "0012345678" is a possible
    // ten-digit code.
    std::random_device device;
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += static_cast<char>('0' + device() % 10);
    return out;
}

// Each hex digit takes the low four bits of one draw, so the 32 digits hold 128 bits.
std::string randomSession() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i)
        out += hex[device() & 15];
    return out;
}

// Shared by account creation and profile changes, so both refuse an empty name. The handlers count
// on refuse not returning: userLogin, for one, dereferences its optional right after such a check.
std::string nameField(const RequestFields& in) {
    std::string name = in.text("name", kMaxName);
    if (name.empty()) refuse("名前を入力してください。");
    return name;
}

// Queues a mail that mails() later lists. The defaults, -1 for the creature and 0 for points and
// stones, are what a plain text message carries. The status column is not named, so a new row
// takes the table's default for it.
void addOperatorMail(SQLite::Database& db, int userId, std::int64_t now, const std::string& contents,
                     int zelvakId = -1, int friendPoint = 0, int stones = 0) {
    SQLite::Statement q(
        db,
        "INSERT INTO operator_mails (user_id, zelvak_id, friend_point, zelvak_stones, send_date, contents) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    q.bind(1, userId);
    q.bind(2, zelvakId);
    q.bind(3, friendPoint);
    q.bind(4, stones);
    q.bind(5, static_cast<std::int64_t>(now));
    q.bind(6, contents);
    q.exec();
}

// A typed-in device-change code: exactly ten digits.
std::string migrationCode(const RequestFields& in) {
    std::string code = in.text("code", 16);
    if (code.size() != 10 || code.find_first_not_of("0123456789") != std::string::npos)
        refuse("機種変更コードが正しくありません。");
    return code;
}

// The account the code was issued for, refused unless the code matches and is still valid.
void checkMigrationCode(const GameServer::Context& c, int userId, const std::string& code) {
    // Looks for id and code together, and one message covers an unknown id, a wrong code and an
    // expired one, so the answer does not tell which it was. The last valid second is included: a
    // code issued at 1000 works up to 605800 and is refused from 605801.
    SQLite::Statement q(c.db, "SELECT issued FROM migration_codes WHERE user_id = ? AND code = ?");
    q.bind(1, userId);
    q.bind(2, code);
    if (!q.executeStep() || q.getColumn(0).getInt64() + kMigrationCodeSeconds < c.now)
        refuse("ユーザーIDまたは機種変更コードが正しくありません。");
}

msgpack::object friendList(const PlayerAccount& a, msgpack::zone& zone) {
    SQLite::Statement q(a.db(), "SELECT friend_id FROM friends WHERE user_id = ? ORDER BY friend_id");
    q.bind(1, a.id());
    std::vector<msgpack::object> items;
    while (q.executeStep()) {
        // Loads one account per friend. A friend for whom asFriend returns nothing is skipped, so
        // the list can be shorter than the rows in the table.
        PlayerAccount other(a.db(), a.master(), q.getColumn(0).getInt(), a.now());
        if (auto f = other.asFriend(true, zone)) items.push_back(*f);
    }
    return makeArray(zone, items);
}

msgpack::object discoveryList(const PlayerAccount& a, msgpack::zone& zone) {
    SQLite::Statement q(a.db(),
                        "SELECT zelvak_id, status FROM discoveries WHERE user_id = ? ORDER BY zelvak_id");
    q.bind(1, a.id());
    std::vector<msgpack::object> items;
    while (q.executeStep())
        items.push_back(a.discoveryMap(q.getColumn(0).getInt(), q.getColumn(1).getInt(), zone));
    return makeArray(zone, items);
}

// Builds both mailboxes. Player mails are listed whatever their status, with a short profile of
// the sender loaded for each one; operator mails with status 2 are left out.
msgpack::object mails(const PlayerAccount& a, msgpack::zone& zone) {
    std::vector<msgpack::object> userMails, operatorMails;
    SQLite::Statement u(
        a.db(), "SELECT id, from_user_id, contents, status FROM user_mails WHERE user_id = ? ORDER BY id");
    u.bind(1, a.id());
    while (u.executeStep()) {
        PlayerAccount sender(a.db(), a.master(), u.getColumn(1).getInt(), a.now());
        const auto leader = sender.leader();
        // Stays null when the sender has no leader or the master data does not know the creature.
        // The reply then carries the fallback attribute 6, and a missing leader also gives boss id
        // 0.
        const auto* leaderMaster = leader ? a.master().creature(leader->zelvakId) : nullptr;
        auto sendUser = MsgMap(zone)
                            .setInt("id", sender.id())
                            .setText("name", sender.name)
                            .setInt("level", sender.level)
                            .setInt("boss_zelvak_id", leader ? leader->zelvakId : 0)
                            .setInt("attribute_id", leaderMaster ? leaderMaster->element : 6);
        userMails.push_back(MsgMap(zone)
                                .setInt("id", u.getColumn(0).getInt())
                                .setText("contents", u.getColumn(2).getString())
                                .setInt("status", u.getColumn(3).getInt())
                                .set("send_user", sendUser.object())
                                .object());
    }
    SQLite::Statement o(a.db(),
                        "SELECT id, zelvak_id, friend_point, zelvak_stones, send_date, contents, status "
                        "FROM operator_mails WHERE user_id = ? AND status != 2 ORDER BY id");
    o.bind(1, a.id());
    while (o.executeStep()) {
        operatorMails.push_back(MsgMap(zone)
                                    .setInt("id", o.getColumn(0).getInt())
                                    .setInt("zelvak_id", o.getColumn(1).getInt())
                                    .setInt("friend_point", o.getColumn(2).getInt())
                                    .setInt("zelvak_stones", o.getColumn(3).getInt())
                                    .setText("send_date", formatW3CTime(o.getColumn(4).getInt64()))
                                    .setText("contents", o.getColumn(5).getString())
                                    .setInt("status", o.getColumn(6).getInt())
                                    .object());
    }
    return MsgMap(zone)
        .set("user_mails", makeArray(zone, userMails))
        .set("operator_mails", makeArray(zone, operatorMails))
        .object();
}

// The line-up as the game reads it; the pools and prices stay on the server.
msgpack::object gachas(const GameMasterData& master, msgpack::zone& zone) {
    std::vector<msgpack::object> items;
    // A missing or non-array "gachas" entry gives an empty list, so the reply keeps its shape.
    auto list = master.game().FindMember("gachas");
    if (list == master.game().MemberEnd() || !list->value.IsArray()) return makeArray(zone, items);
    for (const auto& g : list->value.GetArray()) {
        if (!g.IsObject()) continue;
        MsgMap entry(zone);
        // Copying by a fixed list of keys keeps new master data fields on the server until they
        // are named here. A key the entry lacks is left out, not sent as null.
        for (const char* key : {"id", "is_permanent", "start_time", "end_time", "category", "message"}) {
            auto it = g.FindMember(key);
            if (it != g.MemberEnd()) entry.set(key, fromJson(it->value, zone));
        }
        items.push_back(entry.object());
    }
    return makeArray(zone, items);
}

// Gathers the player's whole state in one reply, built in the reply's zone so that the objects
// live until it is packed. This handler does not change the account, so the common section can be
// set first; handlers that change it save and then call setCommon with the updated account.
void userStatus(GameServer::Context& c) {
    PlayerAccount a = c.account();
    msgpack::zone& zone = c.zone();
    c.setCommon(a);
    MsgMap user(zone);
    user.merge(a.userScalars(zone));
    user.set("user_zelvaks", a.creatureList(zone))
        .set("zelvak_parties", a.partyList(zone))
        .set("user_friends", friendList(a, zone))
        .set("zelvak_discoveries", discoveryList(a, zone));
    MsgMap data(zone);
    data.set("user", user.object())
        .set("dungeon_statuses", a.dungeonStatuses(zone))
        .set("special_dungeons", fromJson(c.master.specialDungeons(), zone))
        .set("mails", mails(a, zone));
    // Sections taken straight from the master data, the same for every player; one that is absent
    // there is left out of the reply.
    for (const char* key : {"notifications", "login_bonus", "help_status", "maintenance_notifications"}) {
        auto it = c.master.game().FindMember(key);
        if (it != c.master.game().MemberEnd()) data.set(key, fromJson(it->value, zone));
    }
    data.set("gachas", gachas(c.master, zone));
    c.reply.setData(data.object());
}

// Checks the name, UUID, starter and duplicate account before the first insert, so a refusal
// leaves no half-made player. The user row must come first, because the creature, party, stage and
// mail are stored under its id.
void userCreate(GameServer::Context& c) {
    const RequestFields initial = c.in.map("initial_user_data");
    const std::string name = nameField(initial);
    const std::string introduce = initial.text("introduce", kMaxIntroduce);
    const std::string uuid = initial.text("uuid", kMaxUuid);
    const int starter = initial.integer("zelvak_id");
    if (uuid.empty()) refuseBadField("uuid");
    const auto& starters = c.master.starters();
    if (std::find(starters.begin(), starters.end(), starter) == starters.end())
        refuse("最初のゼルバクを選んでください。");
    if (PlayerAccount::findByUuid(c.db, uuid)) refuse("このアカウントはすでに作られています。");

    // A last_login of 0 lies on day 0, so the first login counts as a new day and userLogin adds
    // its daily stone.
    SQLite::Statement insert(
        c.db,
        "INSERT INTO users (uuid, name, introduce, money, stones, stamina_full_at, start_date, "
        "last_login) VALUES (?, ?, ?, 1000, 5, 0, ?, 0)");
    insert.bind(1, uuid);
    insert.bind(2, name);
    insert.bind(3, introduce);
    insert.bind(4, static_cast<std::int64_t>(c.now));
    insert.exec();
    // Read directly after the insert: the inserts that follow would change the last row id.
    const int userId = static_cast<int>(c.db.getLastInsertRowid());
    PlayerAccount a(c.db, c.master, userId, c.now);
    const auto leader = a.addCreature(starter);
    a.discover(starter, 2);
    // No columns are named here, so the values depend on the table's column order and count. The
    // new creature's own id goes in, not the starter's kind, and the remaining four places hold
    // -1.
    SQLite::Statement party(c.db, "INSERT INTO parties VALUES (?, 1, ?, -1, -1, -1, -1)");
    party.bind(1, userId);
    party.bind(2, leader.id);
    party.exec();
    // Opens the first stage with its dungeon. Without one in the master data the account is still
    // created, with no stage row.
    if (const auto* first = c.master.firstStage()) {
        SQLite::Statement stage(c.db, "INSERT INTO stages VALUES (?, ?, ?, 1)");
        stage.bind(1, userId);
        stage.bind(2, first->dungeonId);
        stage.bind(3, first->id);
        stage.exec();
    }
    addOperatorMail(c.db, userId, c.now, "ようこそ！ゼルバク石5個をプレゼントします。", -1, 0, 5);
    c.reply.setData(MsgMap(c.zone()).set("user", MsgMap(c.zone()).setInt("id", userId).object()).object());
}

// Finds the account by UUID, grants the daily stone, then replaces the stored session with a new
// one. A user row holds one session, so logging in again overwrites the previous value.
void userLogin(GameServer::Context& c) {
    const std::string uuid = c.in.text("uuid", kMaxUuid);
    const auto userId = PlayerAccount::findByUuid(c.db, uuid);
    if (!userId) refuse("アカウントが見つかりません。");
    // Days are compared by whole-number division: a last login at 172799 is day 1 and one at
    // 172800 is day 2, so a single second can earn the stone. The comparison must run before
    // lastLogin is overwritten.
    PlayerAccount a(c.db, c.master, *userId, c.now);
    // One stone on the first login of each day (UTC).
    if (a.lastLogin / 86400 != c.now / 86400) a.stones += 1;
    a.lastLogin = c.now;
    a.save();
    const std::string session = randomSession();
    SQLite::Statement q(c.db, "UPDATE users SET session = ? WHERE id = ?");
    q.bind(1, session);
    q.bind(2, *userId);
    q.exec();
    c.reply.setData(MsgMap(c.zone())
                        .setText("session_id", session)
                        .set("user", MsgMap(c.zone()).setInt("id", *userId).object())
                        .object());
}

// Both fields are read before save, so a refused name leaves the stored profile as it was.
void userProfile(GameServer::Context& c) {
    PlayerAccount a = c.account();
    a.name = nameField(c.in);
    a.introduce = c.in.text("introduce", kMaxIntroduce);
    a.save();
    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone()).set("user", a.userScalars(c.zone())).object());
}

void couponConsume(GameServer::Context& c) {
    const std::string code = c.in.text("coupon", 32);
    const auto* coupon = c.master.coupon(code);
    if (!coupon) refuse("シリアルコードが正しくありません。");
    PlayerAccount a = c.account();
    // This insert is both the check and the claim. A row that conflicts with the table's unique
    // key is ignored and exec returns 0 changed rows, so a repeated code is refused before stones
    // or points are added. The code was looked up first, so an unknown one leaves no row.
    SQLite::Statement used(c.db, "INSERT OR IGNORE INTO coupons_used (code, user_id) VALUES (?, ?)");
    used.bind(1, code);
    used.bind(2, a.id());
    if (used.exec() == 0) refuse("このシリアルコードはすでに使われています。");
    a.stones += coupon->stones;
    a.friendPoint += coupon->friendPoint;
    a.save();
    c.setCommon(a);
    c.reply.setData(
        MsgMap(c.zone()).setText("message", coupon->message).set("user", a.userScalars(c.zone())).object());
}

void migrationIssue(GameServer::Context& c) {
    PlayerAccount a = c.account();
    std::string code;
    // Draws until no row holds the code. Expired codes that are still in the table count as taken
    // too.
    for (;;) {
        code = randomDigits(10);
        SQLite::Statement taken(c.db, "SELECT 1 FROM migration_codes WHERE code = ?");
        taken.bind(1, code);
        if (!taken.executeStep()) break;
    }
    // Replaces a conflicting earlier row. The code reaches the player through the operator mail
    // below, together with the user id that has to be typed in with it; this handler puts no code
    // into the reply.
    SQLite::Statement q(c.db,
                        "INSERT OR REPLACE INTO migration_codes (user_id, code, issued) VALUES (?, ?, ?)");
    q.bind(1, a.id());
    q.bind(2, code);
    q.bind(3, static_cast<std::int64_t>(c.now));
    q.exec();
    addOperatorMail(
        c.db, a.id(), c.now,
        "機種変更コード：" + code + "\nユーザーID：" + std::to_string(a.id()) + "\n有効期限は7日間です。");
    c.setCommon(a);
}

// Shows which account a code belongs to before the move. It changes nothing and leaves the code in
// place, so migrationMigrate can accept the same code afterwards. The account is loaded only after
// the code has passed.
void migrationConfirm(GameServer::Context& c) {
    const int userId = c.in.integer("user_id");
    const std::string code = migrationCode(c.in);
    checkMigrationCode(c, userId, code);
    PlayerAccount a(c.db, c.master, userId, c.now);
    c.reply.setData(MsgMap(c.zone())
                        .set("user", MsgMap(c.zone())
                                         .setInt("id", a.id())
                                         .setText("name", a.name)
                                         .setInt("level", a.level)
                                         .setInt("zelvak_stones", a.stones)
                                         .object())
                        .object());
}

// Moves an account to a new device's UUID. The code is checked before the UUID lookup, so a caller
// without a valid code does not learn whether that UUID is in use. A UUID that already has an
// account is refused, as userLogin finds the player by UUID alone.
void migrationMigrate(GameServer::Context& c) {
    const int userId = c.in.integer("user_id");
    const std::string code = migrationCode(c.in);
    const std::string uuid = c.in.text("uuid", kMaxUuid);
    if (uuid.empty()) refuseBadField("uuid");
    checkMigrationCode(c, userId, code);
    if (PlayerAccount::findByUuid(c.db, uuid)) refuse("このアカウントはすでに作られています。");
    // The old device loses its login: the account answers only to the new UUID.
    SQLite::Statement move(c.db, "UPDATE users SET uuid = ?, session = '' WHERE id = ?");
    move.bind(1, uuid);
    move.bind(2, userId);
    move.exec();
    // Removing the code makes it single-use. The reply carries just the user id, so the new device
    // still has to call user/login for a session.
    SQLite::Statement used(c.db, "DELETE FROM migration_codes WHERE user_id = ?");
    used.bind(1, userId);
    used.exec();
    c.reply.setData(MsgMap(c.zone()).set("user", MsgMap(c.zone()).setInt("id", userId).object()).object());
}

}  // namespace

// Open routes are the ones a device calls before it has a session; their handlers identify the
// player by UUID, or by user id and device-change code. The other handlers start from c.account(),
// the calling player, so they must not be opened.
void addAccountRoutes(GameServer& server, GameAPI& api) {
    using Access = GameAPI::Access;
    server.route(api, "user/create", userCreate, Access::Open);
    server.route(api, "user/login", userLogin, Access::Open);
    server.route(api, "user/status", userStatus);
    server.route(api, "user/profile", userProfile);
    server.route(api, "coupon/consume", couponConsume);
    server.route(api, "data_migration/issue", migrationIssue);
    server.route(api, "data_migration/confirm", migrationConfirm, Access::Open);
    server.route(api, "data_migration/migrate", migrationMigrate, Access::Open);
}

}  // namespace devserver
