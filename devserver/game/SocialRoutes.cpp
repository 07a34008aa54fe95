// Friends (search, request, accept or refuse, delete) and the operator's mail; a friendship always
// changes both players.
#include <SQLiteCpp/Statement.h>

#include "devserver/game/GameServer.h"

namespace devserver {

namespace {

// Another player named by the caller; refused when unknown or the caller.
PlayerAccount otherPlayer(const GameServer::Context& c, int callerId, int userId) {
    if (userId == callerId) refuse("ユーザーが見つかりません。");
    return PlayerAccount::other(c.db, c.master, userId, c.now);
}

// Writes or deletes both directions, so players 3 and 8 have the rows (3, 8) and (8, 3). Both
// statements take their values in the order a, b, b, a, which lets them share the binds. Inserting
// a pair that already exists changes nothing.
void setFriends(SQLite::Database& db, int a, int b, bool friends) {
    SQLite::Statement q(db, friends ? "INSERT OR IGNORE INTO friends VALUES (?, ?), (?, ?)"
                                    : "DELETE FROM friends WHERE (user_id = ? AND friend_id = ?) OR "
                                      "(user_id = ? AND friend_id = ?)");
    q.bind(1, a);
    q.bind(2, b);
    q.bind(3, b);
    q.bind(4, a);
    q.exec();
}

void friendsSearch(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const PlayerAccount other = otherPlayer(c, a.id(), c.in.integer("friend_user_id"));
    auto found = other.asFriend(a.isFriend(other.id()), c.zone());
    // asFriend can yield nothing, and such a player is reported as not found.
    if (!found) refuse("ユーザーが見つかりません。");
    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone()).set("user_friends", *found).object());
}

// Leaves a mail for the other player; the friendship itself begins when friendsAccept answers it.
void friendsRequest(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const PlayerAccount other = otherPlayer(c, a.id(), c.in.integer("friend_user_id"));
    if (a.isFriend(other.id())) refuse("すでにフレンドです。");
    // Just the caller's limit is tested here. Both limits are tested on acceptance, when the
    // counts may have changed.
    if (a.friendCount() >= a.maxFriends) refuse("フレンドがいっぱいです。");
    // Looks in both directions, so two players have at most one request between them. An answered
    // request is deleted, so a row that exists is still waiting.
    SQLite::Statement pending(c.db,
                              "SELECT 1 FROM user_mails WHERE (user_id = ? AND from_user_id = ?) OR "
                              "(user_id = ? AND from_user_id = ?)");
    pending.bind(1, other.id());
    pending.bind(2, a.id());
    pending.bind(3, a.id());
    pending.bind(4, other.id());
    if (pending.executeStep()) refuse("すでにフレンド申請があります。");
    SQLite::Statement q(c.db, "INSERT INTO user_mails (user_id, from_user_id, contents) VALUES (?, ?, ?)");
    q.bind(1, other.id());
    q.bind(2, a.id());
    // The name is written into the text, so a later change of name does not alter the mail.
    q.bind(3, a.name + "さんからフレンド申請が届きました。");
    q.exec();
    c.setCommon(a);
}

void friendsAccept(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int mailId = c.in.integer("mail_id");
    const bool accept = c.in.boolean("accept");
    SQLite::Statement mail(c.db, "SELECT from_user_id FROM user_mails WHERE id = ? AND user_id = ?");
    // Matching the recipient as well as the mail id keeps a player from answering someone else's
    // request.
    mail.bind(1, mailId);
    mail.bind(2, a.id());
    if (!mail.executeStep()) refuse("このメールはありません。");
    const int fromId = mail.getColumn(0).getInt();
    // The mail goes whether the request is accepted or refused. If a full friend list stops the
    // acceptance below, the request's transaction is rolled back and the mail is there to be
    // answered later.
    SQLite::Statement remove(c.db, "DELETE FROM user_mails WHERE id = ?");
    remove.bind(1, mailId);
    remove.exec();
    MsgMap user(c.zone());
    user.merge(a.userScalars(c.zone()));
    if (accept) {
        // The sender is loaded again, because the account may have changed or gone since the
        // request.
        PlayerAccount other = otherPlayer(c, a.id(), fromId);
        if (a.friendCount() >= a.maxFriends) refuse("フレンドがいっぱいです。");
        // A friendship takes a slot on both sides, so both players need room.
        if (other.friendCount() >= other.maxFriends) refuse("相手のフレンドがいっぱいです。");
        setFriends(c.db, a.id(), other.id(), true);
        if (auto f = other.asFriend(true, c.zone())) user.set("user_friends", *f);
    }
    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone()).set("user", user.object()).object());
}

void friendsDelete(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int friendId = c.in.integer("friend_user_id");
    if (!a.isFriend(friendId)) refuse("フレンドではありません。");
    // Removes the other player's row too, so neither still lists the other.
    setFriends(c.db, a.id(), friendId, false);
    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone()).setInt("delete_friend_user_id", friendId).object());
}

// The gifts and state of one mail. A negative zelvakId means no creature is attached.
struct OperatorMail {
    int zelvakId, friendPoint, stones, status;
};

OperatorMail operatorMail(const GameServer::Context& c, int userId, int mailId) {
    SQLite::Statement q(c.db,
                        "SELECT zelvak_id, friend_point, zelvak_stones, status FROM operator_mails "
                        "WHERE id = ? AND user_id = ? AND status != 2");
    q.bind(1, mailId);
    q.bind(2, userId);
    if (!q.executeStep()) refuse("このメールはありません。");
    return {q.getColumn(0).getInt(), q.getColumn(1).getInt(), q.getColumn(2).getInt(),
            q.getColumn(3).getInt()};
}

// Does not check who owns the mail, so callers go through operatorMail first.
void setMailStatus(SQLite::Database& db, int mailId, int status) {
    SQLite::Statement q(db, "UPDATE operator_mails SET status = ? WHERE id = ?");
    q.bind(1, status);
    q.bind(2, mailId);
    q.exec();
}

// Hands over the gifts and marks the mail read in one transaction. Reading it again succeeds but
// returns empty lists of additions.
void mailRead(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int mailId = c.in.integer("mail_id");
    const OperatorMail mail = operatorMail(c, a.id(), mailId);
    std::vector<msgpack::object> added, discoveries;
    // The gifts come with the first reading only.
    if (mail.status == 0) {
        if (mail.zelvakId >= 0) {
            // A full box refuses the whole mail, including its stones and points. It stays unread,
            // so the gifts can be collected once there is room.
            if (a.creatureCount() >= a.maxBox) refuse("ボックスがいっぱいです。");
            added.push_back(PlayerAccount::creatureMap(a.addCreature(mail.zelvakId), c.zone()));
            if (a.discover(mail.zelvakId, 2))
                discoveries.push_back(a.discoveryMap(mail.zelvakId, 2, c.zone()));
        }
        a.stones += mail.stones;
        a.friendPoint += mail.friendPoint;
        a.save();
        setMailStatus(c.db, mailId, 1);
    }
    c.setCommon(a);
    MsgMap user(c.zone());
    user.merge(a.userScalars(c.zone()))
        .set("add_user_zelvaks", makeArray(c.zone(), added))
        .set("add_zelvak_discoveries", makeArray(c.zone(), discoveries));
    c.reply.setData(MsgMap(c.zone()).set("user", user.object()).object());
}

void mailDelete(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int mailId = c.in.integer("mail_id");
    // Called for its refusal of a missing, deleted or foreign mail; the contents are not used.
    operatorMail(c, a.id(), mailId);
    // The row stays in the table with status 2. Gifts of a mail deleted unread are lost to the
    // player, since mailRead no longer finds it.
    setMailStatus(c.db, mailId, 2);
    c.setCommon(a);
}

}  // namespace

// friends/request creates the mail that friends/accept consumes, while the two mail routes work on
// the separate table of operator mails.
void addSocialRoutes(GameServer& server, GameAPI& api) {
    server.route(api, "friends/search", friendsSearch);
    server.route(api, "friends/request", friendsRequest);
    server.route(api, "friends/accept", friendsAccept);
    server.route(api, "friends/delete", friendsDelete);
    server.route(api, "mail/read", mailRead);
    server.route(api, "mail/delete", mailDelete);
}

}  // namespace devserver
