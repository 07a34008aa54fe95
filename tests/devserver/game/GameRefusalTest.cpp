// Requests the game server turns down: wrong sessions, fields of the wrong kind, unknown ids, and
// what the player cannot pay for. Each leaves the player exactly as before.
#include <functional>

#include "tests/devserver/game/GameTestClient.h"

namespace fwtest {
namespace {

// Prints the whole user/status answer as text, or gives an empty text without a body, so a
// player's state can be compared before and after in one check. Tests below send requests the
// server must refuse, for their data, their session or a body that does not decode, and use this
// to show that nothing was stored or charged. The comparison needs a valid session and an unmoved
// clock, as stamina recovers with time. The remaining tests move that clock, mNow, to follow
// stamina and opening times, or check that the server settles a quest's result.
std::string statusText(const GameTestClient& client) {
    GameAnswer a = client.call("user/status");
    std::ostringstream out;
    if (a.body) out << a.body->get();
    return out.str();
}

class GameRefusalTest : public GameServerTest {};

// Runs a table of bad requests through one client. No case may change the player, so their order
// does not matter and a single comparison at the end covers them all; a difference there does not
// tell which case caused it.
TEST_F(GameRefusalTest, RefusedRequestsAnswerTheirStatusAndChangeNothing) {
    using O = msgpack::object;
    // data is a function, so each request is built only when its turn comes in the loop; name goes
    // into the failure messages.
    struct Case {
        const char* name;
        const char* path;
        std::function<O()> data;
        int http;
    };
    // Captured by reference in a case below, so it has to live until the loop has run. It is plain
    // letters, which leaves the length as the only reason to refuse it.
    const std::string longName(53, 'a');
    const Case cases[] = {
        // Fields missing or of another kind.
        {"stage id as text", "quest/stage",
         [&] {
             // Stage 101 does exist, so the refusal shows that the server insists on an integer
             // and does not convert the text.
             return map({{"dungeon_id", O(1)},
                         {"stage_id", str("101")},
                         {"party_id", O(1)},
                         {"helper_user_id", O(3)}});
         },
         400},
        {"helper missing", "quest/stage",
         [&] {
             return map({{"dungeon_id", O(1)}, {"stage_id", O(101)}, {"party_id", O(1)}});
         },
         400},
        {"victory as a number", "quest/result",
         [&] {
             // 1 must not pass for true, nor true for 1 as in the gacha case further down.
             return map(
                 {{"stage_challenge_id", O(1)}, {"is_victory", O(1)}, {"encount_zelvak_ids", ints({})}});
         },
         400},
        {"encounters not an array", "quest/result",
         [&] {
             return map(
                 {{"stage_challenge_id", O(1)}, {"is_victory", O(true)}, {"encount_zelvak_ids", O(3)}});
         },
         400},
        {"parties as a map", "party/define",
         [&] {
             return map({{"party_id", O(1)}, {"zelvak_parties", map({})}});
         },
         400},
        {"accept as text", "friends/accept",
         [&] {
             return map({{"mail_id", O(1)}, {"accept", str("yes")}});
         },
         400},
        {"count as a float", "gacha/free",
         [&] {
             // Must be refused rather than cut down to a count of 1.
             return map({{"gacha_id", O(1)}, {"count", O(1.5)}});
         },
         400},
        {"count as true", "gacha/free",
         [&] {
             return map({{"gacha_id", O(1)}, {"count", O(true)}});
         },
         400},
        {"no draws", "gacha/free",
         [&] {
             return map({{"gacha_id", O(1)}, {"count", O(0)}});
         },
         400},
        {"sold id as text", "zelvak/sell",
         [&] {
             // Creature 5 could be sold by itself. The bad second element refuses the whole list,
             // and the comparison at the end shows that 5 was not sold on the way.
             return map({{"user_zelvak_ids", devserver::makeArray(mZone, {O(5), str("6")})}});
         },
         400},
        {"name as a number", "user/profile",
         [&] {
             return map({{"name", O(123)}, {"introduce", str("")}});
         },
         400},
        {"name too long", "user/profile",
         [&] {
             return map({{"name", str(longName)}, {"introduce", str("")}});
         },
         400},
        {"name with a control character", "user/profile",
         [&] {
             return map({{"name", str("a\nb")}, {"introduce", str("")}});
         },
         400},
        {"name not UTF-8", "user/profile",
         [&] {
             // The lead byte announces three bytes and only two are there, so the character is cut
             // short.
             return map({{"name", str("\xe3\x81")}, {"introduce", str("")}});
         },
         400},
        {"name with an overlong slash", "user/profile",
         [&] {
             // A slash spelt in two bytes where UTF-8 allows only one; a lenient decoder would
             // read it as a plain slash.
             return map({{"name", str("\xc0\xaf")}, {"introduce", str("")}});
         },
         400},
        {"coupon as a number", "coupon/consume",
         [&] {
             return map({{"coupon", O(1234)}});
         },
         400},
        {"user id beyond 32 bits", "friends/search",
         [&] {
             // Cut down to 32 bits, 2^40 would be 0, so the range has to be checked before the id
             // is narrowed.
             return map({{"friend_user_id", O(std::int64_t{1} << 40)}});
         },
         400},
        {"data not a map", "quest/continue", [&] { return O(7); }, 400},
        // Unknown or foreign ids.
        {"unknown stage", "quest/stage",
         [&] {
             return map(
                 {{"dungeon_id", O(1)}, {"stage_id", O(999)}, {"party_id", O(1)}, {"helper_user_id", O(3)}});
         },
         400},
        {"stage not open yet", "quest/stage",
         [&] {
             return map(
                 {{"dungeon_id", O(3)}, {"stage_id", O(301)}, {"party_id", O(1)}, {"helper_user_id", O(3)}});
         },
         400},
        {"stage of another dungeon", "quest/stage",
         [&] {
             // Stage 101 belongs to dungeon 1, so both ids are known and only the pair is wrong.
             return map(
                 {{"dungeon_id", O(2)}, {"stage_id", O(101)}, {"party_id", O(1)}, {"helper_user_id", O(3)}});
         },
         400},
        {"unknown helper", "quest/stage",
         [&] {
             return map({{"dungeon_id", O(1)},
                         {"stage_id", O(101)},
                         {"party_id", O(1)},
                         {"helper_user_id", O(999)}});
         },
         400},
        {"self as helper", "quest/stage",
         [&] {
             // The requests are sent as player 2, so this id is the caller's own.
             return map(
                 {{"dungeon_id", O(1)}, {"stage_id", O(101)}, {"party_id", O(1)}, {"helper_user_id", O(2)}});
         },
         400},
        {"unknown party", "quest/stage",
         [&] {
             return map(
                 {{"dungeon_id", O(1)}, {"stage_id", O(101)}, {"party_id", O(9)}, {"helper_user_id", O(3)}});
         },
         400},
        {"result of a quest never started", "quest/result",
         [&] {
             return map({{"stage_challenge_id", O(12345)},
                         {"is_victory", O(true)},
                         {"encount_zelvak_ids", ints({})}});
         },
         400},
        {"unknown player", "friends/search",
         [&] {
             return map({{"friend_user_id", O(999)}});
         },
         400},
        {"unknown friend request", "friends/accept",
         [&] {
             return map({{"mail_id", O(999)}, {"accept", O(true)}});
         },
         400},
        {"another player's mail", "mail/read",
         [&] {
             return map({{"mail_id", O(1)}});
         },
         400},
        {"another player's creature", "zelvak/sell",
         [&] {
             return map({{"user_zelvak_ids", ints({1})}});
         },
         400},
        {"a party's creature", "zelvak/sell",
         [&] {
             // Creature 5 is free to sell but 2 sits in a party, and one such id refuses the whole
             // sale. GameCreatureTest sells 2 once a new party definition has released it.
             return map({{"user_zelvak_ids", ints({5, 2})}});
         },
         400},
        {"the same material twice", "zelvak/reinforce",
         [&] {
             // Taken at face value, the list would pay the experience of two materials for a
             // single creature.
             return map({{"base_user_zelvak_id", O(4)}, {"material_user_zelvak_ids", ints({5, 5})}});
         },
         400},
        {"evolving below the maximum level", "zelvak/evolve",
         [&] {
             return map({{"base_user_zelvak_id", O(2)}, {"material_user_zelvak_ids", ints({5, 11})}});
         },
         400},
        {"evolving with the wrong materials", "zelvak/evolve",
         [&] {
             // One material is right and one is wrong: creature 10 evolves with 5 and 11 in
             // GameCreatureTest.
             return map({{"base_user_zelvak_id", O(10)}, {"material_user_zelvak_ids", ints({5, 6})}});
         },
         400},
        {"stone gacha for friend points", "gacha/free",
         [&] {
             // Gacha 2 exists but is drawn with stones through gacha/paid, so this endpoint must
             // not sell it for friend points.
             return map({{"gacha_id", O(2)}, {"count", O(1)}});
         },
         400},
        {"unknown gacha", "gacha/paid",
         [&] {
             return map({{"gacha_id", O(99)}, {"count", O(1)}});
         },
         400},
        {"party over the cost", "party/define",
         [&] {
             // The party is well formed; what fails is the summed cost of creatures 2, 3 and 4
             // against the player's limit.
             return map(
                 {{"party_id", O(1)},
                  {"zelvak_parties", devserver::makeArray(mZone, {map({{"party_id", O(1)},
                                                                       {"boss_zelvak_id", O(2)},
                                                                       {"member_zelvak_id_1", O(3)},
                                                                       {"member_zelvak_id_2", O(4)},
                                                                       {"member_zelvak_id_3", O(-1)},
                                                                       {"member_zelvak_id_4", O(-1)}})})}});
         },
         400},
        {"selected party not among them", "party/define",
         [&] {
             // The outer party_id selects one of the parties sent along. Only party 1 is in the
             // list, so 3 selects nothing.
             return map(
                 {{"party_id", O(3)},
                  {"zelvak_parties", devserver::makeArray(mZone, {map({{"party_id", O(1)},
                                                                       {"boss_zelvak_id", O(2)},
                                                                       {"member_zelvak_id_1", O(-1)},
                                                                       {"member_zelvak_id_2", O(-1)},
                                                                       {"member_zelvak_id_3", O(-1)},
                                                                       {"member_zelvak_id_4", O(-1)}})})}});
         },
         400},
        // What the player cannot pay for, or already has.
        {"continue without a quest", "quest/continue", [&] { return O(); }, 400},
        {"stamina already full", "stone/stamina", [&] { return O(); }, 400},
        {"ten stone draws with 23 stones", "gacha/paid",
         [&] {
             // Ten draws at 5 stones each come to 50, far more than the player holds.
             return map({{"gacha_id", O(2)}, {"count", O(10)}});
         },
         400},
        {"friend request to a friend", "friends/request",
         [&] {
             return map({{"friend_user_id", O(3)}});
         },
         400},
        {"friend request to one who asked first", "friends/request",
         [&] {
             return map({{"friend_user_id", O(4)}});
         },
         400},
        {"deleting one who is no friend", "friends/delete",
         [&] {
             // Player 4 has only asked to be a friend, and a waiting request is not a friendship
             // that could be deleted.
             return map({{"friend_user_id", O(4)}});
         },
         400},
        {"unknown serial code", "coupon/consume",
         [&] {
             return map({{"coupon", str("NOPE")}});
         },
         400},
    };
    GameTestClient client = player(2);
    // Read after the login, because the login itself pays the day's stone and would show up as a
    // difference.
    const std::string before = statusText(client);
    for (const Case& c : cases) {
        GameAnswer a = client.call(c.path, c.data());
        EXPECT_EQ(a.http, c.http) << c.name;
        EXPECT_EQ(a.status, c.http) << c.name;
        EXPECT_FALSE(a.message.empty()) << c.name;
        EXPECT_EQ(a.size("data"), 0u) << c.name;
    }
    EXPECT_EQ(statusText(client), before);
}

// The requests carry no data, which quest/stage for one would refuse with 400. An answer of 401
// therefore shows that the session is checked before the data.
TEST_F(GameRefusalTest, EveryEndpointButTheOpenOnesWantsTheCallersSession) {
    // Against the full list in GameCreatureTest, this leaves out user/create, user/login,
    // data_migration/confirm and data_migration/migrate.
    const char* guarded[] = {"coupon/consume", "data_migration/issue", "friends/accept", "friends/available",
                             "friends/delete", "friends/request",      "friends/search", "gacha/free",
                             "gacha/paid",     "mail/delete",          "mail/read",      "party/define",
                             "quest/continue", "quest/result",         "quest/stage",    "stone/friends",
                             "stone/stamina",  "stone/zelvak_box",     "user/profile",   "user/status",
                             "zelvak/evolve",  "zelvak/reinforce",     "zelvak/sell"};
    GameTestClient owner = player(2);
    GameTestClient other = player(3);
    struct Caller {
        const char* name;
        int userId;
        std::string session;
    };
    // The last two callers send sessions that do exist, but with the wrong user id: a session
    // counts only together with the player it was given to.
    const Caller callers[] = {{"no session", 2, ""},
                              {"a wrong session", 2, "not-the-session"},
                              {"another player's session", 2, other.session},
                              {"no player", 999, owner.session}};
    const std::string before = statusText(owner);
    for (const Caller& caller : callers) {
        GameTestClient client(mServer->port());
        client.userId = caller.userId;
        client.session = caller.session;
        for (const char* path : guarded)
            EXPECT_EQ(client.call(path).http, 401) << path << " with " << caller.name;
    }
    // Has to come before the second login below, because that login ends the session used here to
    // read the state.
    EXPECT_EQ(statusText(owner), before);
    // A new login replaces the old session.
    const std::string old = owner.session;
    GameTestClient again = player(2);
    owner.session = old;
    EXPECT_EQ(owner.call("user/status").http, 401);
    EXPECT_EQ(again.call("user/status").http, 200);
}

// None of the bodies carries a session, and still the answer is 400 and not 401: the body is
// judged before the caller. The status read at the end also shows that the server still answers.
TEST_F(GameRefusalTest, BodiesThatDoNotDecodeAreRefusedAndTheServerGoesOn) {
    GameTestClient client = player(2);
    const std::string before = statusText(client);
    const std::string bodies[] = {"",
                                  "\xc1",
                                  "\x82\xa6header",
                                  std::string("\x81\x01\x02", 3),
                                  "not msgpack at all",
                                  std::string("\xdf\xff\xff\xff\xff", 5)};
    for (const std::string& body : bodies) {
        GameAnswer a = client.post("quest/stage", body);
        // PrintToString escapes unprintable bytes, so a failure message can show which body it
        // was.
        EXPECT_EQ(a.http, 400) << testing::PrintToString(body);
    }
    EXPECT_EQ(statusText(client), before);
}

// Empties the stamina with four starts of one stage, then moves the clock to watch it come back at
// one point per 300 seconds. Each step builds on the stamina and stones the last one left, so the
// order matters.
TEST_F(GameRefusalTest, StaminaIsSpentByStagesAndComesBackWithTime) {
    GameTestClient client = player(2);
    auto stage = [&] {
        return client.call("quest/stage", map({{"dungeon_id", msgpack::object(2)},
                                               {"stage_id", msgpack::object(202)},
                                               {"party_id", msgpack::object(1)},
                                               {"helper_user_id", msgpack::object(3)}}));
    };
    // Level 12: 16 stamina; stage 202 takes 4.
    for (int left : {12, 8, 4, 0}) {
        GameAnswer a = stage();
        ASSERT_EQ(a.http, 200) << a.message;
        EXPECT_EQ(a.integer("common_user_data/stamina"), left);
    }
    GameAnswer refused = stage();
    EXPECT_EQ(refused.http, 400);
    EXPECT_EQ(refused.message, "スタミナが足りません。");
    // Full recovery is 16 points of 300 seconds away, which is 4800 seconds or 80 minutes after
    // noon.
    EXPECT_EQ(client.call("user/status").text("common_user_data/stamina_recover_time"),
              "2026-12-27T13:20:00");

    // 900 seconds bring 3 points, one short of what the stage takes.
    mNow += 3 * 300;
    EXPECT_EQ(client.call("user/status").integer("common_user_data/stamina"), 3);
    // The next point makes exactly 4, so a stage whose cost equals the stamina must still start.
    // It leaves 0 stamina and an open quest for the continue below.
    mNow += 300;
    ASSERT_EQ(stage().http, 200);

    // A stone fills it at once, and only the open quest may be continued.
    GameAnswer refill = client.call("stone/stamina");
    ASSERT_EQ(refill.http, 200) << refill.message;
    EXPECT_EQ(refill.integer("common_user_data/stamina"), 16);
    EXPECT_EQ(refill.integer("data/user/zelvak_stones"),
              23 + 1 - 1);  // the day's login stone, then the refill
    // Costs one more stone, 23 to 22, and works because no result has been reported for the stage
    // started last.
    GameAnswer cont = client.call("quest/continue");
    ASSERT_EQ(cont.http, 200) << cont.message;
    EXPECT_EQ(cont.integer("data/user/zelvak_stones"), 22);
}

// Sets the clock for each case, tries to start a stage and checks what that took from the stamina.
// Stage 202 shows the bonus directly: it costs 4 on the Sunday and 2 on the Wednesday.
TEST_F(GameRefusalTest, DungeonsOpenOnTheirDaysAndTermsAndChargeHalfInAStaminaBonus) {
    GameTestClient client = player(2);
    // kStart is a Sunday. A quarter of a day later is six hours on and still Sunday; one day gives
    // Monday, three give Wednesday.
    constexpr std::int64_t kDay = 86400;
    // The cost is the stamina expected to be charged, after any halving, and not the stage's
    // ordinary price.
    struct Case {
        const char* name;
        std::int64_t at;
        int dungeon, stage;
        int cost;  // -1: refused
    };
    // In time order: stamina is read afresh before each.
    const Case cases[] = {
        {"a closed special dungeon", kStart - 300 * kDay, 1002, 100201, -1},
        {"a special dungeon in its term", devserver::parseW3CTime("2026-01-10T00:00:00"), 1002, 100201, 10},
        {"a normal dungeon on Sunday", kStart, 2, 202, 4},
        {"a weekday dungeon on another day", kStart + kDay / 4, 7, 701, -1},
        {"a weekday dungeon on its Monday, in its stamina bonus", kStart + kDay, 7, 701, 2},
        {"a normal dungeon on its Wednesday stamina bonus", kStart + 3 * kDay, 2, 202, 2},
    };
    for (const Case& c : cases) {
        mNow = c.at;
        // Read after the clock has been set, so points recovered by then are already in it and the
        // difference below is the stage's cost alone.
        const long long before = client.call("user/status").integer("common_user_data/stamina");
        GameAnswer a = client.call("quest/stage", map({{"dungeon_id", msgpack::object(c.dungeon)},
                                                       {"stage_id", msgpack::object(c.stage)},
                                                       {"party_id", msgpack::object(1)},
                                                       {"helper_user_id", msgpack::object(3)}}));
        if (c.cost < 0) {
            EXPECT_EQ(a.http, 400) << c.name;
            EXPECT_EQ(client.call("user/status").integer("common_user_data/stamina"), before) << c.name;
        } else {
            ASSERT_EQ(a.http, 200) << c.name << ": " << a.message;
            EXPECT_EQ(a.integer("common_user_data/stamina"), before - c.cost) << c.name;
        }
    }
}

// Loses stage 101 and reports creatures the quest did not show. The client sends only the
// challenge id, the outcome and what it met, not amounts, so the pay has to come from the server's
// own record of the quest. Player 4 is no friend of player 2 but may still be the helper.
TEST_F(GameRefusalTest, AQuestResultPaysWhatTheServerDecidedNotWhatTheClientClaims) {
    GameTestClient client = player(2);
    GameAnswer stage = client.call("quest/stage", map({{"dungeon_id", msgpack::object(1)},
                                                       {"stage_id", msgpack::object(101)},
                                                       {"party_id", msgpack::object(1)},
                                                       {"helper_user_id", msgpack::object(4)}}));
    ASSERT_EQ(stage.http, 200) << stage.message;
    // Creatures the quest never showed are not counted as seen.
    GameAnswer result =
        client.call("quest/result", map({{"stage_challenge_id", *stage.at("data/stage_challenge_id")},
                                         {"is_victory", msgpack::object(false)},
                                         {"encount_zelvak_ids", ints({36, 39, 40})}}));
    ASSERT_EQ(result.http, 200) << result.message;
    EXPECT_EQ(result.size("data/user/add_zelvak_discoveries"), 0u);
    EXPECT_EQ(result.size("data/user/add_user_zelvaks"), 0u);
    EXPECT_EQ(result.integer("data/user/money"), 48000);  // a lost quest pays nothing
    EXPECT_FALSE(result.at("data/is_first_clear")->as<bool>());
    // Losing must not take the cleared status away.
    EXPECT_EQ(result.integer("data/add_dungeon_status/status"), 2);  // dungeon 1 was cleared before
}

}  // namespace
}  // namespace fwtest
