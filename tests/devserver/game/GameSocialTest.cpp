// Friends and mail change both players; serial codes redeem once; a device-change code moves an account.
#include <regex>

#include "tests/devserver/game/GameTestClient.h"

namespace fwtest {
namespace {

// Each test acts through one or more GameTestClient sessions against a server that SetUp starts
// afresh with the fixture players, so friendships, mails and codes changed in one test don't reach
// the next. An action's own answer is checked first, then a separate user/status, search or login
// shows whether the server kept the change. A refused action is expected as HTTP 400, a session
// that no longer counts as 401.
class GameSocialTest : public GameServerTest {
protected:
    // Asks user/status anew at each call, so it sees the server's state at that moment and not the
    // answer of an earlier action. A status without the friends key counts as no friends; when the
    // key is present its value must be an array of maps.
    bool hasFriend(const GameTestClient& client, long long friendId) {
        GameAnswer status = client.call("user/status");
        const msgpack::object* friends = status.at("data/user/user_friends");
        for (std::uint32_t i = 0; friends && i < friends->via.array.size; ++i)
            if (friends->via.array.ptr[i].as<std::map<std::string, msgpack::object>>().at("id").as<int>() ==
                friendId)
                return true;
        return false;
    }
};

// Follows one request through both accounts: the asker sends it, it lies as a mail with the asked
// player, accepting by mail id links both, and a delete from one side unlinks both.
TEST_F(GameSocialTest, AFriendRequestAcceptedMakesBothFriendsAndADeleteUndoesBoth) {
    GameTestClient asker = player(1);
    GameTestClient asked = player(3);

    GameAnswer found = asker.call("friends/search", map({{"friend_user_id", msgpack::object(3)}}));
    ASSERT_EQ(found.http, 200) << found.message;
    EXPECT_EQ(found.integer("data/user_friends/id"), 3);
    EXPECT_EQ(found.integer("data/user_friends/lv"), 30);
    EXPECT_EQ(found.text("data/user_friends/name"), "トモ");
    EXPECT_EQ(found.integer("data/user_friends/zelvak/zelvak_id"), 17);
    // integer() gives INT_MIN for a missing value, so this checks that the common block comes
    // along without fixing a stamina figure.
    EXPECT_NE(found.integer("common_user_data/stamina"), INT_MIN);

    ASSERT_EQ(asker.call("friends/request", map({{"friend_user_id", msgpack::object(3)}})).http, 200);
    EXPECT_EQ(asker.call("friends/request", map({{"friend_user_id", msgpack::object(3)}})).http,
              400);  // once
    GameAnswer inbox = asked.call("user/status");
    // Must stop the test on failure, since the next statement takes element 0 of this array.
    ASSERT_EQ(inbox.size("data/mails/user_mails"), 1u);
    // The decoded map still points into the body held by inbox for nested values such as
    // send_user, so inbox has to outlive mail.
    const auto mail =
        inbox.at("data/mails/user_mails")->via.array.ptr[0].as<std::map<std::string, msgpack::object>>();
    const auto sender = mail.at("send_user").as<std::map<std::string, msgpack::object>>();
    EXPECT_EQ(sender.at("id").as<int>(), 1);

    GameAnswer accepted =
        asked.call("friends/accept", map({{"mail_id", mail.at("id")}, {"accept", msgpack::object(true)}}));
    ASSERT_EQ(accepted.http, 200) << accepted.message;
    EXPECT_EQ(accepted.integer("data/user/user_friends/id"), 1);
    EXPECT_TRUE(accepted.at("data/user/user_friends/is_friend")->as<bool>());
    // size() also gives 0 for a missing key, so an empty list and no list both pass.
    EXPECT_EQ(asked.call("user/status").size("data/mails/user_mails"), 0u);
    EXPECT_TRUE(hasFriend(asker, 3));
    EXPECT_TRUE(hasFriend(asked, 1));

    GameAnswer deleted = asker.call("friends/delete", map({{"friend_user_id", msgpack::object(3)}}));
    ASSERT_EQ(deleted.http, 200) << deleted.message;
    EXPECT_EQ(deleted.integer("data/delete_friend_user_id"), 3);
    // The delete was sent by the asker alone; checking the asked player too shows that the
    // friendship ends on both sides.
    EXPECT_FALSE(hasFriend(asker, 3));
    EXPECT_FALSE(hasFriend(asked, 1));
}

TEST_F(GameSocialTest, ARefusedFriendRequestRemovesTheMailAndMakesNoFriends) {
    GameTestClient client = player(2);  // player 4 asked player 2 in the fixture
    // Mail ids are the server's own: 1 is the fixture's request mail, and refusing it answers 200
    // because a refusal is a valid reply to a request.
    GameAnswer refused = client.call(
        "friends/accept", map({{"mail_id", msgpack::object(1)}, {"accept", msgpack::object(false)}}));
    ASSERT_EQ(refused.http, 200) << refused.message;
    // at() is null when a key on the path is missing, so the refusal's answer must leave the
    // friend entry out altogether.
    EXPECT_EQ(refused.at("data/user/user_friends"), nullptr);
    EXPECT_EQ(client.call("user/status").size("data/mails/user_mails"), 0u);
    EXPECT_FALSE(hasFriend(client, 4));
    // The refusal used the mail up: accepting with the same id afterwards is an error and can't
    // revive the request.
    EXPECT_EQ(
        client
            .call("friends/accept", map({{"mail_id", msgpack::object(1)}, {"accept", msgpack::object(true)}}))
            .http,
        400);
}

TEST_F(GameSocialTest, OperatorMailGivesItsGiftsOnTheFirstReadingOnly) {
    GameTestClient client = player(2);
    GameAnswer read = client.call("mail/read", map({{"mail_id", msgpack::object(2)}}));
    ASSERT_EQ(read.http, 200) << read.message;
    ASSERT_EQ(read.size("data/user/add_user_zelvaks"), 1u);
    // Takes the value of the entry's first key by position, not by name, so the order in which the
    // server packs these fields matters here.
    EXPECT_EQ(read.at("data/user/add_user_zelvaks")->via.array.ptr[0].via.map.ptr[0].val.as<int>(), 27);
    // Counted after the first reading, with the gift already included; any growth from here on
    // could come only from the second reading.
    const std::size_t owned = client.call("user/status").size("data/user/user_zelvaks");
    GameAnswer again = client.call("mail/read", map({{"mail_id", msgpack::object(2)}}));
    ASSERT_EQ(again.http, 200);
    EXPECT_EQ(again.size("data/user/add_user_zelvaks"), 0u);
    EXPECT_EQ(client.call("user/status").size("data/user/user_zelvaks"), owned);

    // Deleting takes away this mail alone: one operator mail is still listed. Reading a mail twice
    // answers 200, but reading a deleted one is refused.
    ASSERT_EQ(client.call("mail/delete", map({{"mail_id", msgpack::object(2)}})).http, 200);
    EXPECT_EQ(client.call("user/status").size("data/mails/operator_mails"), 1u);
    EXPECT_EQ(client.call("mail/read", map({{"mail_id", msgpack::object(2)}})).http, 400);
}

TEST_F(GameSocialTest, AProfileEditShowsToThePlayerAndItsFriends) {
    GameTestClient client = player(2);
    GameAnswer edited =
        client.call("user/profile", map({{"name", str("ナカバ改")}, {"introduce", str("よろしく！")}}));
    ASSERT_EQ(edited.http, 200) << edited.message;
    EXPECT_EQ(edited.text("data/user/name"), "ナカバ改");
    EXPECT_EQ(edited.text("data/user/introduce"), "よろしく！");
    EXPECT_NE(edited.integer("common_user_data/stamina"), INT_MIN);
    // Looks at the edit through another player's login, so the name comes from what the server
    // stored and not from an echo to the editor. Players 2 and 3 are friends in the fixture, hence
    // is_friend.
    GameAnswer seen = player(3).call("friends/search", map({{"friend_user_id", msgpack::object(2)}}));
    EXPECT_EQ(seen.text("data/user_friends/name"), "ナカバ改");
    EXPECT_TRUE(seen.at("data/user_friends/is_friend")->as<bool>());
}

TEST_F(GameSocialTest, ASerialCodeRedeemsOncePerPlayer) {
    GameTestClient client = player(2);
    GameAnswer used = client.call("coupon/consume", map({{"coupon", str("WELCOME2026")}}));
    ASSERT_EQ(used.http, 200) << used.message;
    EXPECT_EQ(used.text("data/message"), "ゼルバク石5個と友だちポイント500を受け取りました。");
    // 24 stones from the fixture plus the 5 named in the message make 29.
    EXPECT_EQ(used.integer("data/user/zelvak_stones"), 24 + 5);
    EXPECT_EQ(client.call("coupon/consume", map({{"coupon", str("WELCOME2026")}})).http, 400);
    // The second try by player 2 was refused, yet the same code still pays player 3: use is
    // counted per player, not per code.
    EXPECT_EQ(player(3).call("coupon/consume", map({{"coupon", str("WELCOME2026")}})).http, 200);
}

// The old device asks for a code, which arrives in an operator mail; a client that never logged in
// confirms it, then migrates the account to a new UUID. The order matters, because migrating ends
// the old login and spends the code.
TEST_F(GameSocialTest, ADeviceChangeCodeMovesTheAccountToTheNewDevice) {
    GameTestClient old = player(2);
    ASSERT_EQ(old.call("data_migration/issue").http, 200);
    GameAnswer status = old.call("user/status");
    const msgpack::object* mails = status.at("data/mails/operator_mails");
    std::string code;
    std::smatch m;
    for (std::uint32_t i = 0; i < mails->via.array.size; ++i) {
        const std::string contents = mails->via.array.ptr[i]
                                         .as<std::map<std::string, msgpack::object>>()
                                         .at("contents")
                                         .as<std::string>();
        // The match refers into contents, which dies at the end of this pass, so the digits are
        // copied into code at once. If several mails held ten digits, the last one listed would
        // win.
        if (std::regex_search(contents, m, std::regex("([0-9]{10})"))) code = m[1];
    }
    // An empty code means no mail carried one; stopping here also keeps code[9] below within the
    // string.
    ASSERT_EQ(code.size(), 10u);

    GameTestClient fresh(mServer->port());
    // The user id is passed as a msgpack object rather than an int so that a case can send it with
    // the wrong type.
    auto confirm = [&](const msgpack::object& userId, const std::string& c) {
        return fresh.call("data_migration/confirm", map({{"user_id", userId}, {"code", str(c)}}));
    };
    // Changes just the last digit: 1234567890 becomes 1234567891, and 1234567897 becomes
    // 1234567890. It stays ten digits long, so the refusal must come from the value, not the
    // format.
    const std::string wrong = code.substr(0, 9) + (code[9] == '0' ? "1" : "0");
    struct Bad {
        const char* name;
        msgpack::object userId;
        std::string code;
    };
    // Each row spoils one thing and leaves the other part valid. The refusals must not use up the
    // code either, as the correct pair is confirmed straight after them.
    const Bad bad[] = {{"wrong code", msgpack::object(2), wrong},
                       {"another account", msgpack::object(3), code},
                       {"letters", msgpack::object(2), "12345abcde"},
                       {"too short", msgpack::object(2), code.substr(0, 9)},
                       {"user id as text", str("2"), code}};
    for (const Bad& b : bad)
        EXPECT_EQ(confirm(b.userId, b.code).http, 400) << b.name;

    // Confirming shows which account would move and changes nothing about the code: the migrate
    // call below succeeds with the same one.
    GameAnswer confirmed = confirm(msgpack::object(2), code);
    ASSERT_EQ(confirmed.http, 200) << confirmed.message;
    EXPECT_EQ(confirmed.integer("data/user/id"), 2);
    EXPECT_EQ(confirmed.text("data/user/name"), "ナカバ");
    EXPECT_EQ(confirmed.integer("data/user/level"), 12);
    EXPECT_EQ(confirmed.integer("data/user/zelvak_stones"), 24);

    GameAnswer moved = fresh.call(
        "data_migration/migrate",
        map({{"user_id", msgpack::object(2)}, {"code", str(code)}, {"uuid", str("new-device-uuid")}}));
    ASSERT_EQ(moved.http, 200) << moved.message;
    EXPECT_EQ(moved.integer("data/user/id"), 2);
    // Both old ways in are closed: the running session gets 401, and the former UUID can't open a
    // new one.
    EXPECT_EQ(old.call("user/status").http, 401);
    EXPECT_FALSE(GameTestClient(mServer->port()).login(fixtureUuid(2)));
    ASSERT_TRUE(fresh.login("new-device-uuid"));
    // fresh started with user id -1; login() filled in the account's id from the answer.
    EXPECT_EQ(fresh.userId, 2);
    // The code is spent.
    EXPECT_EQ(confirm(msgpack::object(2), code).http, 400);
}

}  // namespace
}  // namespace fwtest
