// Parties, reinforcing, evolving, selling, draws and the stone shop, and the per-endpoint fault switch.
#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <map>

#include "tests/devserver/game/GameTestClient.h"

namespace fwtest {
namespace {

// Plays the creature side of the game through a running server as fixture player 2 and checks the
// amounts in the answers. Each test logs in with player(2), sends requests and reads answer fields
// by slash-separated paths; a later user/status shows what was really stored. The expected sums
// rest on the player's state after login: 48000 money, 24 stones, 1250 friend points and seven
// creatures. The fault tests also reach into the server object itself to make endpoints fail on
// demand.
class GameCreatureTest : public GameServerTest {};

TEST_F(GameCreatureTest, APartyDefinitionReplacesTheParties) {
    GameTestClient client = player(2);
    // An empty member slot is sent as -1, so the second party, with -1 for m1 too, is a boss
    // alone.
    auto p = [&](int id, int boss, int m1) {
        return map({{"party_id", msgpack::object(id)},
                    {"boss_zelvak_id", msgpack::object(boss)},
                    {"member_zelvak_id_1", msgpack::object(m1)},
                    {"member_zelvak_id_2", msgpack::object(-1)},
                    {"member_zelvak_id_3", msgpack::object(-1)},
                    {"member_zelvak_id_4", msgpack::object(-1)}});
    };
    GameAnswer a = client.call(
        "party/define", map({{"party_id", msgpack::object(3)},
                             {"zelvak_parties", devserver::makeArray(mZone, {p(1, 4, 5), p(3, 6, -1)})}}));
    ASSERT_EQ(a.http, 200) << a.message;
    EXPECT_EQ(a.integer("data/user/party_id"), 3);
    ASSERT_EQ(a.size("data/user/zelvak_parties"), 2u);
    GameAnswer status = client.call("user/status");
    EXPECT_EQ(status.integer("data/user/party_id"), 3);
    // The parties come back in the order they were sent, so index 1 is party 3. The conversion
    // works only while each field of a party is an integer.
    const auto second =
        status.at("data/user/zelvak_parties")->via.array.ptr[1].as<std::map<std::string, int>>();
    EXPECT_EQ(second.at("party_id"), 3);
    EXPECT_EQ(second.at("boss_zelvak_id"), 6);
    // Creature 2 left every party, so it may be sold now.
    EXPECT_EQ(client.call("zelvak/sell", map({{"user_zelvak_ids", ints({2})}})).http, 200);
}

// Creature 4 starts with 4100 experience and ends at 4340, or at 4460 on a great success. The
// server draws which it is, so the test reads the outcome from the answer. Both sums lie within
// level 8, so the level check needs no branch.
TEST_F(GameCreatureTest, ReinforcingPaysTheMaterialsCostAndAddsTheirExperience) {
    GameTestClient client = player(2);
    GameAnswer a = client.call("zelvak/reinforce", map({{"base_user_zelvak_id", msgpack::object(4)},
                                                        {"material_user_zelvak_ids", ints({5, 6})}}));
    ASSERT_EQ(a.http, 200) << a.message;
    const bool great = a.at("data/great_success")->as<bool>();
    // Two level-1 materials of 100 money each; 120 experience each, half again on a great success.
    EXPECT_EQ(a.integer("data/user/money"), 48000 - 200);
    EXPECT_EQ(a.integer("data/user/update_user_zelvak/user_zelvak_id"), 4);
    EXPECT_EQ(a.integer("data/user/update_user_zelvak/exp"), 4100 + (great ? 360 : 240));
    EXPECT_EQ(a.integer("data/user/update_user_zelvak/level"), 8);
    EXPECT_EQ(a.size("data/delete_user_zelvak_ids"), 2u);
    EXPECT_EQ(a.at("common_user_data"), nullptr);  // the game leaves stamina alone here
    EXPECT_EQ(client.call("user/status").size("data/user/user_zelvaks"), 5u);
}

// Creature 10 is at level 20, as the sale below shows, and drops to level 1 in its new form. It
// keeps its user_zelvak_id while the species in zelvak_id becomes 2.
TEST_F(GameCreatureTest, EvolvingTurnsTheBaseIntoItsNextFormAndUsesTheRequiredMaterials) {
    GameTestClient client = player(2);
    GameAnswer a = client.call("zelvak/evolve", map({{"base_user_zelvak_id", msgpack::object(10)},
                                                     {"material_user_zelvak_ids", ints({5, 11})}}));
    ASSERT_EQ(a.http, 200) << a.message;
    EXPECT_EQ(a.integer("data/user/update_user_zelvak/user_zelvak_id"), 10);
    EXPECT_EQ(a.integer("data/user/update_user_zelvak/zelvak_id"), 2);
    EXPECT_EQ(a.integer("data/user/update_user_zelvak/level"), 1);
    EXPECT_EQ(a.integer("data/user/money"), 48000 - 2500);
    EXPECT_EQ(a.size("data/delete_user_zelvak_ids"), 2u);
    EXPECT_EQ(a.size("data/user/add_zelvak_discoveries"), 0u);  // form 2 was known already
}

TEST_F(GameCreatureTest, SellingPaysTheSellValueByLevel) {
    GameTestClient client = player(2);
    GameAnswer a = client.call("zelvak/sell", map({{"user_zelvak_ids", ints({5, 10})}}));
    ASSERT_EQ(a.http, 200) << a.message;
    // Sell value times level, summed over the batch: 150 + 6000, so 48000 becomes 54150.
    EXPECT_EQ(a.integer("data/user/money"), 48000 + 150 * 1 + 300 * 20);
    EXPECT_EQ(a.size("data/delete_user_zelvak_ids"), 2u);
}

// A free draw costs 200 friend points. Five take 1000 of the 1250 and leave 250, so the next
// request, two draws for 400, is refused as a whole rather than cut down to the one draw the
// player could pay.
TEST_F(GameCreatureTest, DrawsAddExactlyTheCountAndSpendTheirPrice) {
    GameTestClient client = player(2);
    GameAnswer free =
        client.call("gacha/free", map({{"gacha_id", msgpack::object(1)}, {"count", msgpack::object(5)}}));
    ASSERT_EQ(free.http, 200) << free.message;
    EXPECT_EQ(free.size("data/user/add_user_zelvaks"), 5u);
    EXPECT_EQ(free.integer("data/user/friend_point"), 1250 - 5 * 200);
    EXPECT_EQ(
        client.call("gacha/free", map({{"gacha_id", msgpack::object(1)}, {"count", msgpack::object(2)}}))
            .http,
        400);

    GameAnswer paid =
        client.call("gacha/paid", map({{"gacha_id", msgpack::object(3)}, {"count", msgpack::object(1)}}));
    ASSERT_EQ(paid.http, 200) << paid.message;
    EXPECT_EQ(paid.integer("data/user/zelvak_stones"), 24 - 5);
    EXPECT_EQ(client.call("user/status").size("data/user/user_zelvaks"), 7u + 5 + 1);
    // The seasonal line-up closes at its end.
    mNow = devserver::parseW3CTime("2027-02-01T00:00:00");
    // The player still has 19 stones and a draw costs 5, so the price cannot be the reason for
    // this refusal; the moved clock is.
    EXPECT_EQ(
        client.call("gacha/paid", map({{"gacha_id", msgpack::object(3)}, {"count", msgpack::object(1)}}))
            .http,
        400);
}

TEST_F(GameCreatureTest, DrawsFollowTheSeedSoARunCanBeReplayed) {
    // Six draws take 1200 of the 1250 friend points. A second run on the same server could not pay
    // for them, so the replay needs the restart below.
    auto drawSix = [&] {
        GameTestClient client = player(2);
        GameAnswer a =
            client.call("gacha/free", map({{"gacha_id", msgpack::object(1)}, {"count", msgpack::object(6)}}));
        std::ostringstream out;
        if (const msgpack::object* added = a.at("data/user/add_user_zelvaks")) out << *added;
        return out.str();
    };
    const std::string first = drawSix();
    // drawSix gives an empty text when the answer carries no creatures. Without this check two
    // failed draws would compare equal and pass.
    ASSERT_NE(first, "");
    startServer();  // a fresh server with the same seed and players
    EXPECT_EQ(drawSix(), first);
}

// The stones go from 24 to 23 to 22, so the second check also shows that the first purchase was
// stored.
TEST_F(GameCreatureTest, TheStoneShopSellsBoxAndFriendSlotsForAStoneEach) {
    GameTestClient client = player(2);
    GameAnswer box = client.call("stone/zelvak_box");
    ASSERT_EQ(box.http, 200) << box.message;
    EXPECT_EQ(box.integer("data/user/max_zelvak_box"), 65);
    EXPECT_EQ(box.integer("data/user/zelvak_stones"), 23);
    GameAnswer friends = client.call("stone/friends");
    ASSERT_EQ(friends.http, 200) << friends.message;
    EXPECT_EQ(friends.integer("data/user/max_friends"), 35);
    EXPECT_EQ(friends.integer("data/user/zelvak_stones"), 22);
    EXPECT_NE(friends.integer("common_user_data/stamina"), INT_MIN);
}

// A pass sets a one-time fault, sees it answered, compares the player's state with the one before,
// then repeats the request, which must run for real. The player can afford all the real runs: four
// boxes cost 4 of 24 stones, four draws 800 of 1250 friend points, and four starts of stage 101
// take 4 of 16 stamina.
TEST_F(GameCreatureTest, AFaultSwitchAnswersItsStatusOnceLeavesThePlayerAndTheNextCallGoesThrough) {
    GameTestClient client = player(2);
    struct Call {
        const char* path;
        std::function<msgpack::object()> data;
    };
    const Call calls[] = {
        {"stone/zelvak_box", [] { return msgpack::object(); }},
        {"gacha/free",
         [&] {
             return map({{"gacha_id", msgpack::object(1)}, {"count", msgpack::object(1)}});
         }},
        {"quest/stage",
         [&] {
             return map({{"dungeon_id", msgpack::object(1)},
                         {"stage_id", msgpack::object(101)},
                         {"party_id", msgpack::object(1)},
                         {"helper_user_id", msgpack::object(3)}});
         }},
        {"user/login",
         [&] {
             return map({{"uuid", str(fixtureUuid(2))}});
         }},
    };
    for (int status : {401, 409, 503, 500}) {
        for (const Call& call : calls) {
            // Taken anew on each pass, because the successful call that ended the last pass may
            // have changed the player.
            const std::string before = [&] {
                std::ostringstream out;
                out << client.call("user/status").body->get();
                return out.str();
            }();
            mServer->api().setFault(call.path, status, "テスト", 1);
            GameAnswer failed = client.call(call.path, call.data());
            EXPECT_EQ(failed.http, status) << call.path;
            EXPECT_EQ(failed.status, status) << call.path;
            EXPECT_EQ(failed.message, "テスト") << call.path;
            std::ostringstream after;
            after << client.call("user/status").body->get();
            EXPECT_EQ(after.str(), before) << call.path << " " << status;
            GameAnswer next = client.call(call.path, call.data());
            EXPECT_EQ(next.http, 200) << call.path << " " << next.message;
            // A login that goes through replaces the session, so the client must take over the new
            // one or its next user/status would be answered with 401.
            if (std::string(call.path) == "user/login") client.session = next.text("data/session_id");
        }
    }
}

TEST_F(GameCreatureTest, EveryEndpointAnswersItsFaultSwitchWithoutRunning) {
    const char* paths[] = {"coupon/consume",
                           "data_migration/confirm",
                           "data_migration/issue",
                           "data_migration/migrate",
                           "friends/accept",
                           "friends/available",
                           "friends/delete",
                           "friends/request",
                           "friends/search",
                           "gacha/free",
                           "gacha/paid",
                           "mail/delete",
                           "mail/read",
                           "party/define",
                           "quest/continue",
                           "quest/result",
                           "quest/stage",
                           "stone/friends",
                           "stone/stamina",
                           "stone/zelvak_box",
                           "user/create",
                           "user/login",
                           "user/profile",
                           "user/status",
                           "zelvak/evolve",
                           "zelvak/reinforce",
                           "zelvak/sell"};
    GameTestClient client = player(2);
    // Goes through user/status, which is in the list too. On that pass the failing call must use
    // up the fault, or this snapshot would get the fault's answer instead of the player's state.
    auto state = [&] {
        std::ostringstream out;
        out << client.call("user/status").body->get();
        return out.str();
    };
    for (int status : {401, 409, 503, 500}) {
        for (const char* path : paths) {
            // Some endpoints, such as stone/zelvak_box, need no data and really run in the last
            // call of a pass, so an older snapshot would not match.
            const std::string before = state();
            mServer->api().setFault(path, status, "テスト", 1);
            GameAnswer failed = client.call(path);
            EXPECT_EQ(failed.http, status) << path;
            EXPECT_EQ(failed.message, "テスト") << path;
            EXPECT_EQ(state(), before) << path;
            // Used up: the next call reaches the endpoint (which answers, or refuses the empty data itself).
            EXPECT_NE(client.call(path).message, "テスト") << path;
        }
    }
}

// 10,000 draws from the seeded server land on the line-up's species in the proportions its rarity
// weights give, within a chi-square bound no fair run of this size exceeds.
TEST_F(GameCreatureTest, TenThousandDrawsFollowTheLineUpsRates) {
    // Ten thousand draws at 200 friend points cost 2,000,000 and put 10,000 creatures in the box,
    // so both limits are raised well beyond that.
    mServer->game().database().transact([](SQLite::Database& db) {
        db.exec("UPDATE users SET friend_point = 100000000, max_zelvak_box = 100000 WHERE id = 2");
    });
    GameTestClient client = player(2);
    std::map<int, int> drawn;
    for (int call = 0; call < 1000; ++call) {
        GameAnswer a = client.call("gacha/free",
                                   map({{"gacha_id", msgpack::object(1)}, {"count", msgpack::object(10)}}));
        ASSERT_EQ(a.http, 200) << a.message;
        const msgpack::object* added = a.at("data/user/add_user_zelvaks");
        ASSERT_NE(added, nullptr);
        ASSERT_EQ(added->type, msgpack::type::ARRAY);
        for (std::uint32_t i = 0; i < added->via.array.size; ++i) {
            const msgpack::object& entry = added->via.array.ptr[i];
            for (std::uint32_t k = 0; k < entry.via.map.size; ++k)
                if (entry.via.map.ptr[k].key.as<std::string>() == "zelvak_id")
                    ++drawn[entry.via.map.ptr[k].val.as<int>()];
        }
    }
    // Indexed by rarity, 1 to 6; the clamp below keeps index 0 out of use.
    static constexpr int kWeightByRarity[] = {0, 40, 30, 15, 8, 5, 2};
    const auto& master = mServer->game().master();
    // The line-up of gacha 1, written out here, so a change to it on the server has to be made
    // here as well.
    const std::vector<int> pool{26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 1, 4, 7, 10, 13};
    // The weight belongs to each species, not to a rarity as a whole: two species of rarity 1
    // count 40 each. The divisor is therefore the sum over the pool and not the 100 the table adds
    // up to.
    double total = 0;
    for (int id : pool)
        total += kWeightByRarity[std::clamp(master.creature(id)->rarity, 1, 6)];
    double chi = 0;
    int seen = 0;
    for (int id : pool) {
        const double expected =
            10000 * kWeightByRarity[std::clamp(master.creature(id)->rarity, 1, 6)] / total;
        // A species that was not drawn counts as 0 and adds its whole expected count to chi, since
        // (0 - e)^2 / e = e.
        const double got = drawn.count(id) ? drawn.at(id) : 0;
        seen += static_cast<int>(got);
        chi += (got - expected) * (got - expected) / expected;
    }
    // Only species in the pool were added to seen, so a draw from outside leaves it short of
    // 10,000.
    EXPECT_EQ(seen, 10000) << "nothing outside the line-up";
    // 14 degrees of freedom: P(chi-square > 36.1) < 0.001.
    EXPECT_LT(chi, 36.1);
}

}  // namespace
}  // namespace fwtest
