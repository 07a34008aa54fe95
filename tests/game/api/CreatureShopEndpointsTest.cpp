// The creature, party and shop calls over loopback: what each success leaves in the mirror.
#include "game/api/CreatureEndpoints.h"
#include "game/api/ShopEndpoints.h"
#include "game/data/server/UserPartyInfo.h"
#include "tests/game/api/EndpointTestSupport.h"

namespace endpoint_test {
namespace {

using namespace Fenwaro::API;
using devserver::MsgMap;

// Starts each test as player 2 with the mirror already loaded, so a test can read money, stones or
// list sizes before its call and compare them with the mirror afterwards. The creature ids used in
// the tests are ones this player owns at that point.
class CreatureShopEndpointsTest : public EndpointTest {
protected:
    void SetUp() override {
        // The order is fixed: the base sets up the server that the login talks to, and the status
        // is asked for by the player who has just logged in.
        EndpointTest::SetUp();
        loginAs(2);
        loadStatus();
    }
    // A creature that is not in the mirror gives a null pointer, so tests assert owns() before
    // they follow the pointer.
    static bool owns(int userZelvakId) { return mirror().getUserZelvakInfo(userZelvakId) != nullptr; }
};

// Sells twice: once with the server's own answer, then with a prepared one whose stamina must be
// ignored. The stamina taken at the start is compared after both sales.
TEST_F(CreatureShopEndpointsTest, SellingRemovesTheCreaturesAndNeverTouchesStamina) {
    const int money = mirror().getMoney();
    const int stamina = mirror().getStamina();
    Recorder caller;
    ASSERT_TRUE(ZelvakSell::getInstance()->request(&caller, 1, {5}));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_FALSE(owns(5));
    EXPECT_GT(mirror().getMoney(), money);

    // Even an answer that carries other stamina leaves it alone.
    answerOnce("zelvak/sell", 200, [&] {
        // Packed by hand to put common_user_data beside data at the top level. pack_map(2)
        // announces two pairs, so exactly two keys, each followed by its value, must come after
        // it. The string is built from pointer and size because MessagePack bytes may include
        // zeros.
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> pk(buffer);
        pk.pack_map(2);
        pk.pack(std::string("common_user_data"));
        pk.pack(MsgMap(mZone).setInt("stamina", 1).setInt("stamina_recover_time", 5).object());
        pk.pack(std::string("data"));
        pk.pack(MsgMap(mZone)
                    .set("user", MsgMap(mZone).setInt("money", 123456).object())
                    .set("delete_user_zelvak_ids", msgpack::object(std::vector<int>{6}, mZone))
                    .object());
        return std::string(buffer.data(), buffer.size());
    }());
    ASSERT_TRUE(ZelvakSell::getInstance()->request(&caller, 2, {6}));
    ASSERT_TRUE(waitFor(caller, 2));
    ASSERT_EQ(caller.calls[1].outcome, Outcome::Succeeded);
    EXPECT_FALSE(owns(6));
    // The answer's money replaces the mirror's value and is not added to it: 123456 is the new
    // total, whatever the first sale left.
    EXPECT_EQ(mirror().getMoney(), 123456);
    EXPECT_EQ(mirror().getStamina(), stamina);
}

TEST_F(CreatureShopEndpointsTest, ReinforcingGrowsTheBaseAndUsesUpTheMaterial) {
    // Kept as a plain number, since the entry for creature 2 may change when the answer is
    // applied.
    const int exp = mirror().getUserZelvakInfo(2)->getExp();
    Recorder caller;
    ASSERT_TRUE(ZelvakReinforce::getInstance()->request(&caller, 1, 2, {11}));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_FALSE(owns(11));
    ASSERT_TRUE(owns(2));
    EXPECT_GT(mirror().getUserZelvakInfo(2)->getExp(), exp);
}

// Works on a prepared answer, so the result is known exactly: creature 10 takes the form 2,
// creatures 5 and 6 are used up, money becomes 777 and one discovery is added.
TEST_F(CreatureShopEndpointsTest, AnEvolutionAppliesTheUserTheNewFormTheUsedMaterialsAndTheDiscovery) {
    const int stamina = mirror().getStamina();
    const std::size_t discoveries = mirror().getZelvakDiscoverInfoList().size();
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    // user_zelvak_id names the owned creature and stays 10, while zelvak_id is its kind and
    // becomes 2. The lookup below goes by the first and getId() returns the second.
    const auto evolved = MsgMap(mZone)
                             .setInt("user_zelvak_id", 10)
                             .setInt("zelvak_id", 2)
                             .setInt("exp", 0)
                             .setInt("level", 1)
                             .setInt("hp_bonus", 0)
                             .setInt("attack_bonus", 0)
                             .setInt("recovery_bonus", 0)
                             .setInt("skill_lv", 1)
                             .setInt("assist_skill_lv", 1)
                             .object();
    const std::vector<msgpack::object> found = {
        MsgMap(mZone).setInt("zelvak_id", 2).setInt("status", 2).object()};
    // The evolved creature and the new discoveries sit inside user, but the ids to delete sit next
    // to it, directly under data. The stamina of 1 in common_user_data is there to be ignored: if
    // it were applied, the last check would compare 1 with the value read at the start.
    pk.pack(MsgMap(mZone)
                .set("common_user_data", MsgMap(mZone).setInt("stamina", 1).object())
                .set("data",
                     MsgMap(mZone)
                         .set("user", MsgMap(mZone)
                                          .setInt("money", 777)
                                          .set("update_user_zelvak", evolved)
                                          .set("add_zelvak_discoveries", devserver::makeArray(mZone, found))
                                          .object())
                         .set("delete_user_zelvak_ids", msgpack::object(std::vector<int>{5, 6}, mZone))
                         .object())
                .object());
    answerOnce("zelvak/evolve", 200, std::string(buffer.data(), buffer.size()));

    Recorder caller;
    ASSERT_TRUE(ZelvakEvolve::getInstance()->request(&caller, 1, 10, {5, 6}));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_EQ(mirror().getMoney(), 777);
    ASSERT_TRUE(owns(10));
    EXPECT_EQ(mirror().getUserZelvakInfo(10)->getId(), 2);
    // The evolved creature is expected at the end of the list, and the used materials are gone
    // from it, so a list position taken before an evolution can't be relied on afterwards.
    EXPECT_EQ(mirror().getUserZelvakInfoList().back()->getUserZelvakId(), 10);
    EXPECT_FALSE(owns(5));
    EXPECT_FALSE(owns(6));
    EXPECT_EQ(mirror().getZelvakDiscoverInfoList().size(), discoveries + 1);
    EXPECT_EQ(mirror().getStamina(), stamina) << "no common user data for an evolution";
}

TEST_F(CreatureShopEndpointsTest, DefiningPartiesReplacesThemAsTheServerKeptThem) {
    // A member slot of -1 is empty. The request takes pointers to these two objects, which stay
    // owned by the test and live until its end, well after the answer has arrived.
    const Fenwaro::Data::UserPartyInfo first(1, 10, {2, -1, -1, -1});
    const Fenwaro::Data::UserPartyInfo second(2, 3, {4, -1, -1, -1});
    Recorder caller;
    ASSERT_TRUE(PartyDefine::getInstance()->request(&caller, 1, 2, {&first, &second}));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    // The 2 comes from the request's party id argument, not from the order of the parties: the
    // front of the list is still party 1.
    EXPECT_EQ(mirror().getPartyId(), 2);
    ASSERT_FALSE(mirror().getUserPartyInfoList().empty());
    const auto& kept = *mirror().getUserPartyInfoList().front();
    EXPECT_EQ(kept.getPartyId(), 1);
    EXPECT_EQ(kept.getBossZelvakId(), 10);
    EXPECT_EQ(kept.getMemberZelvakId(0), 2);
}

TEST_F(CreatureShopEndpointsTest, APaidDrawSpendsStonesAndAddsTheCreature) {
    const int stones = mirror().getZelvakStones();
    const std::size_t creatures = mirror().getUserZelvakInfoList().size();
    const std::size_t discoveries = mirror().getZelvakDiscoverInfoList().size();
    Recorder caller;
    ASSERT_TRUE(GachaPaid::getInstance()->request(&caller, 1, 2, 1));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_EQ(mirror().getZelvakStones(), stones - 5);
    EXPECT_EQ(mirror().getUserZelvakInfoList().size(), creatures + 1);
    // The size may stay the same, because the drawn creature can be of a kind that was discovered
    // before.
    EXPECT_GE(mirror().getZelvakDiscoverInfoList().size(), discoveries);
}

TEST_F(CreatureShopEndpointsTest, StoneCallsSpendAStoneEachAndARefusedOneAppliesNothing) {
    struct Case {
        const char* path;
        bool (*request)(Recorder*);
    };
    // Lambdas without captures convert to the plain function pointers that Case holds; one that
    // captured something would not compile here.
    const std::vector<Case> cases = {
        {"stone/friends", [](Recorder* l) { return StoneFriends::getInstance()->request(l, 1); }},
        {"stone/zelvak_box", [](Recorder* l) { return StoneZelvakBox::getInstance()->request(l, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Read again in each round because the round before has spent a stone: starting from 24,
        // the first call must leave 23 and the second 22.
        const int stones = mirror().getZelvakStones();
        Recorder caller;
        ASSERT_TRUE(c.request(&caller));
        ASSERT_TRUE(waitFor(caller, 1));
        ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
        EXPECT_EQ(mirror().getZelvakStones(), stones - 1);
    }

    // Stamina is full: the server refuses and the caller hears a failure.
    const int stones = mirror().getZelvakStones();
    Recorder caller;
    ASSERT_TRUE(StoneStamina::getInstance()->request(&caller, 2));
    ASSERT_TRUE(waitFor(caller, 1));
    // A refusal reaches the caller like any other failure, with its own tag. The endpoint must be
    // free again and the stone count the same as before the request.
    EXPECT_EQ(caller.calls[0].outcome, Outcome::Failed);
    EXPECT_EQ(caller.calls[0].tag, 2);
    EXPECT_FALSE(StoneStamina::getInstance()->isPending());
    EXPECT_EQ(mirror().getZelvakStones(), stones);
}

}  // namespace
}  // namespace endpoint_test
