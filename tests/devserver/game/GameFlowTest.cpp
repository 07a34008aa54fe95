// A new player's road through the local game server, and what survives its restart.
#include <set>

#include "tests/devserver/game/GameTestClient.h"
#include "tests/support/TempDir.h"

namespace fwtest {
namespace {

// Takes a newly created player through a first session on the local server: creation, login, a
// quest, a mail and a draw, then a restart on the same database. Answers supply ids and sums for
// later requests and checks, so the steps must run in this order and an answer must stay alive
// while its msgpack objects are in use. Since SetUp is empty, a test has to call startServer
// before it touches mServer. A second test shows that a refused creation leaves its UUID free.
class GameFlowTest : public GameServerTest {
protected:
    void SetUp() override {}  // each test starts the server with its own database

    // Only creates the account; the caller has to log in with the same UUID to get a session. The
    // starter is a species id: 1 and 4 are accepted in these tests, 26 is refused.
    GameAnswer create(GameTestClient& client, const std::string& uuid, int starter = 1) {
        return client.call("user/create",
                           map({{"initial_user_data", map({{"name", str("あらた")},
                                                           {"introduce", str("はじめました")},
                                                           {"uuid", str(uuid)},
                                                           {"zelvak_id", msgpack::object(starter)}})}}));
    }
};

TEST_F(GameFlowTest, NewPlayerPlaysAQuestDrawsAndKeepsItAllAcrossARestart) {
    TempDir dir("fw-devgame");
    // A file, so that the second server can open what the first one wrote.
    const std::string db = dir / "players.sqlite";
    startServer(db);
    GameTestClient client(mServer->port());

    GameAnswer created = create(client, "11111111-2222-4333-8444-555555555555");
    ASSERT_EQ(created.http, 200) << created.message;
    const long long id = created.integer("data/user/id");
    EXPECT_GT(id, 4);  // after the fixture players
    ASSERT_TRUE(client.login("11111111-2222-4333-8444-555555555555"));
    EXPECT_EQ(client.userId, id);

    GameAnswer status = client.call("user/status");
    ASSERT_EQ(status.http, 200) << status.message;
    EXPECT_EQ(status.text("data/user/name"), "あらた");
    EXPECT_EQ(status.integer("data/user/level"), 1);
    // A new player starts with full stamina, so the recovery time is simply the present one, noon
    // on the test's clock.
    EXPECT_EQ(status.integer("common_user_data/stamina"), status.integer("data/user/max_stamina"));
    EXPECT_EQ(status.text("common_user_data/stamina_recover_time"), "2026-12-27T12:00:00");
    ASSERT_EQ(status.size("data/user/user_zelvaks"), 1u);
    EXPECT_EQ(status.size("data/user/zelvak_parties"), 1u);
    EXPECT_EQ(status.size("data/user/zelvak_discoveries"), 1u);
    EXPECT_EQ(status.size("data/dungeon_statuses/normal"), 1u);
    EXPECT_EQ(status.size("data/special_dungeons/dungeons"), 2u);
    EXPECT_EQ(status.size("data/mails/operator_mails"), 1u);
    EXPECT_EQ(status.size("data/gachas"), 3u);
    EXPECT_EQ(status.size("data/notifications"), 2u);
    EXPECT_NE(status.text("data/login_bonus/message"), "<none>");
    EXPECT_NE(status.text("data/help_status/message"), "<none>");
    EXPECT_EQ(status.at("data/gachas")->via.array.ptr[0].via.map.size, 6u);  // pools and prices stay hidden

    GameAnswer helpers = client.call(
        "friends/available", map({{"dungeon_id", msgpack::object(1)}, {"stage_id", msgpack::object(101)}}));
    ASSERT_EQ(helpers.http, 200) << helpers.message;
    ASSERT_GE(helpers.size("data/user_friends"), 1u);
    // Points into the answer's own data, so helpers must outlive it. The id is read as the first
    // pair of the map, which ties this to the order in which the server writes the fields.
    const msgpack::object& helper = helpers.at("data/user_friends")->via.array.ptr[0];
    const int helperId = helper.via.map.ptr[0].val.as<int>();

    GameAnswer stage = client.call("quest/stage", map({{"dungeon_id", msgpack::object(1)},
                                                       {"stage_id", msgpack::object(101)},
                                                       {"party_id", msgpack::object(1)},
                                                       {"helper_user_id", msgpack::object(helperId)}}));
    ASSERT_EQ(stage.http, 200) << stage.message;
    EXPECT_EQ(stage.integer("data/stage_id"), 101);
    EXPECT_EQ(stage.integer("data/helper_user_id"), helperId);
    EXPECT_EQ(stage.integer("data/zelvak_party/party_id"), 1);
    ASSERT_EQ(stage.size("data/battles"), 3u);  // the stage's battle count
    EXPECT_EQ(stage.integer("common_user_data/stamina"), status.integer("common_user_data/stamina") - 1);
    // The quest's pay is already fixed in the answer that starts it. These sums over the enemies
    // are what the result must pay later, though the client does not send them back.
    long long exp = 0, money = 0;
    std::set<int> enemyIds;
    std::vector<int> drops;
    const msgpack::object* battles = stage.at("data/battles");
    for (std::uint32_t w = 0; w < battles->via.array.size; ++w) {
        const auto enemies =
            battles->via.array.ptr[w].as<std::map<std::string, msgpack::object>>().at("enemies");
        for (std::uint32_t e = 0; e < enemies.via.array.size; ++e) {
            // A missing key reads as 0 through operator[]. Only -1 means no drop, so a missing
            // drop_zelvak_id would be counted as one.
            auto enemy = enemies.via.array.ptr[e].as<std::map<std::string, long long>>();
            exp += enemy["exp"];
            money += enemy["reward_money"] + enemy["drop_money"];
            // A set, so a species met several times is reported once; drops keeps duplicates,
            // because each dropped creature is added on its own.
            enemyIds.insert(static_cast<int>(enemy["zelvak_id"]));
            if (enemy["drop_zelvak_id"] != -1) drops.push_back(static_cast<int>(enemy["drop_zelvak_id"]));
        }
    }
    std::vector<msgpack::object> seen;
    for (int e : enemyIds)
        seen.emplace_back(e);

    GameAnswer result =
        client.call("quest/result", map({{"stage_challenge_id", *stage.at("data/stage_challenge_id")},
                                         {"is_victory", msgpack::object(true)},
                                         {"encount_zelvak_ids", devserver::makeArray(mZone, seen)}}));
    ASSERT_EQ(result.http, 200) << result.message;
    EXPECT_EQ(result.integer("data/user/exp"), exp);
    // The stage's experience is enough for a level or two, which fills stamina to the new maximum.
    EXPECT_GT(result.integer("data/user/level"), 1);
    EXPECT_GT(result.integer("data/user/max_stamina"), status.integer("data/user/max_stamina"));
    EXPECT_EQ(result.integer("common_user_data/stamina"), result.integer("data/user/max_stamina"));
    EXPECT_EQ(result.integer("data/user/money"), 1000 + money);
    EXPECT_EQ(result.size("data/user/add_user_zelvaks"), drops.size());
    EXPECT_TRUE(result.at("data/is_first_clear")->as<bool>());
    EXPECT_EQ(result.integer("data/add_dungeon_status/id"), 1);
    EXPECT_EQ(result.size("data/add_dungeon_status/stages"), 2u);     // 101 cleared, 102 open
    EXPECT_EQ(result.integer("data/user/zelvak_stones"), 5 + 1 + 1);  // start, first login today, first clear
    EXPECT_GT(result.integer("data/user/friend_point"), 0);

    // The same result a second time pays nothing.
    GameAnswer again =
        client.call("quest/result", map({{"stage_challenge_id", *stage.at("data/stage_challenge_id")},
                                         {"is_victory", msgpack::object(true)},
                                         {"encount_zelvak_ids", ints({})}}));
    EXPECT_EQ(again.http, 400);

    // The id of the first operator mail in the earlier status answer, again taken from the first
    // pair of its map.
    GameAnswer mail = client.call(
        "mail/read",
        map({{"mail_id",
              msgpack::object(static_cast<int>(
                  status.at("data/mails/operator_mails")->via.array.ptr[0].via.map.ptr[0].val.as<int>()))}}));
    ASSERT_EQ(mail.http, 200) << mail.message;
    const long long stones = mail.integer("data/user/zelvak_stones");
    // The 7 stones from above and 5 from the mail make 12; the draw below leaves 7.
    EXPECT_EQ(stones, 7 + 5);

    GameAnswer gacha =
        client.call("gacha/paid", map({{"gacha_id", msgpack::object(2)}, {"count", msgpack::object(1)}}));
    ASSERT_EQ(gacha.http, 200) << gacha.message;
    EXPECT_EQ(gacha.size("data/user/add_user_zelvaks"), 1u);
    EXPECT_EQ(gacha.integer("data/user/zelvak_stones"), stones - 5);
    // Read after the last change, so the comparison after the restart covers the quest, the mail
    // and the draw together.
    const GameAnswer before = client.call("user/status");

    // Both programs restart; the player logs in again and finds everything as it was.
    mServer.reset();
    startServer(db);
    GameTestClient again2(mServer->port());
    ASSERT_TRUE(again2.login("11111111-2222-4333-8444-555555555555"));
    const GameAnswer after = again2.call("user/status");
    // The test's clock stands still, so even the stamina has to match. The login after the restart
    // falls on the same day as the first and must not pay the login stone again.
    for (const char* path : {"data/user/exp", "data/user/money", "data/user/zelvak_stones",
                             "data/user/friend_point", "data/user/level", "common_user_data/stamina"})
        EXPECT_EQ(after.integer(path), before.integer(path)) << path;
    // Of the lists only the lengths are compared, not the entries.
    for (const char* path : {"data/user/user_zelvaks", "data/user/zelvak_discoveries",
                             "data/dungeon_statuses/normal", "data/mails/operator_mails"})
        EXPECT_EQ(after.size(path), before.size(path)) << path;
    // The session of the first run still holds.
    client = GameTestClient(mServer->port());
    client.userId = again2.userId;
    client.session = again2.session;
    EXPECT_EQ(client.call("user/status").http, 200);
}

// The refused starter must leave nothing behind: the login fails, and the second try with the same
// UUID would be turned down as already in use if the first had stored an account.
TEST_F(GameFlowTest, ARefusedCreationLeavesNoAccount) {
    startServer();
    GameTestClient client(mServer->port());
    EXPECT_EQ(create(client, fixtureUuid(2)).http, 400);    // a UUID already in use
    EXPECT_EQ(create(client, "a-new-uuid", 26).http, 400);  // not a starter
    EXPECT_FALSE(client.login("a-new-uuid"));
    ASSERT_EQ(create(client, "a-new-uuid", 4).http, 200);
    EXPECT_TRUE(client.login("a-new-uuid"));
}

}  // namespace
}  // namespace fwtest
