// The tutorial dungeon on the local game server: the three plays a new player makes, each with the waves
// its lesson needs and the reward the next lesson uses, and the other stages left as they were.
#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tests/devserver/game/GameTestClient.h"

namespace fwtest {
namespace {

// The stage id is the dungeon id times 100 plus its place, 13 * 100 + 1, just as stage 101 belongs
// to dungeon 1.
constexpr int kTutorialDungeon = 13;
constexpr int kTutorialStage = 1301;

// Filled by position in wavesOf(), and since all members are ints a changed order here would still
// compile and silently swap values.
struct WaveEnemy {
    int zelvakId, hp, defense, interval, dropMoney, dropZelvakId;
};
using Waves = std::vector<std::vector<WaveEnemy>>;

// Plays the tutorial stage through the server and compares the answers with master data read from
// the same directory. A play goes start(), wavesOf() on its answer, then finish() with that same
// answer, which carries the challenge id. The server picks the round by the player's progress, so
// the order of plays and whether they are won decide which waves come next.
class GameTutorialTest : public GameServerTest {
protected:
    // The base SetUp must run as well, since it starts the server that each test talks to.
    void SetUp() override {
        GameServerTest::SetUp();
        std::ifstream in(fixtureDataDir() / "master" / "zelvak_list.json");
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        // A missing or broken file leaves the document null, and asking a null document for "list"
        // would trip an assertion inside rapidjson.
        ASSERT_TRUE(doc.IsObject());
        for (const auto& row : doc["list"].GetArray())
            mNames[row["id"].GetInt()] = row["name"].GetString();
    }

    const devserver::GameMasterData& master() const { return mMaster; }
    // Lets the tests name creatures by their game name instead of fixed ids. The map is ordered,
    // so if two creatures shared a name the lower id would win; an unknown name gives -1.
    int idNamed(const std::string& name) const {
        for (const auto& [id, n] : mNames)
            if (n == name) return id;
        return -1;
    }

    // A new player with that starter, logged in.
    GameTestClient newPlayer(int starter) {
        GameTestClient client(mServer->port());
        // Only the last digit of the starter goes into the UUID, so starters used on one server
        // must differ in it: 4 and 14 would claim the same account.
        const std::string uuid = "7e57a11e-0000-4000-8000-00000000000" + std::to_string(starter % 10);
        // Creating needs no session: the client still has user id -1 here, and the login below
        // gives it its own.
        GameAnswer created = client.call(
            "user/create", map({{"initial_user_data", map({{"name", str("はじめ")},
                                                           {"introduce", str("")},
                                                           {"uuid", str(uuid)},
                                                           {"zelvak_id", msgpack::object(starter)}})}}));
        EXPECT_EQ(created.http, 200) << created.message;
        EXPECT_TRUE(client.login(uuid));
        return client;
    }

    // Takes the first helper offered and starts the tutorial stage.
    GameAnswer start(const GameTestClient& client) {
        // The checks in here are EXPECT because ASSERT can't be used in a function that returns a
        // value; callers test the returned answer themselves.
        GameAnswer helpers =
            client.call("friends/available", map({{"dungeon_id", msgpack::object(kTutorialDungeon)},
                                                  {"stage_id", msgpack::object(kTutorialStage)}}));
        EXPECT_EQ(helpers.http, 200) << helpers.message;
        EXPECT_GE(helpers.size("data/user_friends"), 1u) << "helpers as on any stage";
        // With no helper offered it falls back to fixture player 3, so the failure is reported
        // above and no element of an empty list is read. Otherwise the id is the value of the
        // first helper's first key, taken by position.
        const int helper =
            helpers.size("data/user_friends") == 0
                ? 3
                : helpers.at("data/user_friends")->via.array.ptr[0].via.map.ptr[0].val.as<int>();
        // Starting also closes a quest of this player that is still open, which the last test
        // relies on.
        return client.call("quest/stage", map({{"dungeon_id", msgpack::object(kTutorialDungeon)},
                                               {"stage_id", msgpack::object(kTutorialStage)},
                                               {"party_id", msgpack::object(1)},
                                               {"helper_user_id", msgpack::object(helper)}}));
    }

    // An answer without battles, such as a refused start, gives no waves, so a caller's check of
    // sizes() fails instead of reading through a null pointer.
    static Waves wavesOf(const GameAnswer& stage) {
        Waves waves;
        const msgpack::object* battles = stage.at("data/battles");
        if (!battles) return waves;
        for (std::uint32_t w = 0; w < battles->via.array.size; ++w) {
            // A shallow copy: the enemies themselves stay in the body of stage, which lives
            // through this call.
            const auto enemies =
                battles->via.array.ptr[w].as<std::map<std::string, msgpack::object>>().at("enemies");
            waves.emplace_back();
            for (std::uint32_t e = 0; e < enemies.via.array.size; ++e) {
                // Each field of an enemy must be an integer or the conversion throws. A key the
                // server leaves out reads as 0 through operator[], and drops() would count a
                // drop_zelvak_id of 0 as a drop, because only -1 means none.
                auto m = enemies.via.array.ptr[e].as<std::map<std::string, int>>();
                waves.back().push_back({m["zelvak_id"], m["hp"], m["defense"], m["attack_interval"],
                                        m["drop_money"], m["drop_zelvak_id"]});
            }
        }
        return waves;
    }

    // Takes the challenge id out of the start's answer, so stage must be an answer that carries
    // one. The id ties the result to that start: an older answer names a quest that may be closed
    // by now.
    GameAnswer finish(const GameTestClient& client, const GameAnswer& stage, bool victory = true) {
        return client.call("quest/result", map({{"stage_challenge_id", *stage.at("data/stage_challenge_id")},
                                                {"is_victory", msgpack::object(victory)},
                                                {"encount_zelvak_ids", ints({})}}));
    }

    // Creature ids in wave order, then enemy order; dropped money isn't counted. Comparing the
    // whole list with one id therefore proves there is exactly one drop in the play.
    static std::vector<int> drops(const Waves& waves) {
        std::vector<int> out;
        for (const auto& wave : waves)
            for (const auto& e : wave)
                if (e.dropZelvakId != -1) out.push_back(e.dropZelvakId);
        return out;
    }
    // The shape of a play, such as {1, 3, 1}. The three rounds differ in it, so it also tells
    // which round the server served.
    static std::vector<std::size_t> sizes(const Waves& waves) {
        std::vector<std::size_t> out;
        for (const auto& wave : waves)
            out.push_back(wave.size());
        return out;
    }

    // The test's own copy, loaded from the same files as the server's, so expected values follow
    // the data.
    devserver::GameMasterData mMaster{fixtureDataDir()};
    std::map<int, std::string> mNames;
};

TEST_F(GameTutorialTest, TheTutorialDungeonIsTheFirstOfItsCategoryAndStandsOutsideTheRoad) {
    // Every lower id must exist and lie outside the category, which makes 13 the first one in it.
    // The lookup is an ASSERT since the next line reads through the pointer.
    for (int id = 1; id < kTutorialDungeon; ++id) {
        ASSERT_NE(master().dungeon(id), nullptr) << id;
        EXPECT_NE(master().dungeon(id)->category, devserver::GameMasterData::kTutorialCategory) << id;
    }
    const auto* dungeon = master().dungeon(kTutorialDungeon);
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->category, devserver::GameMasterData::kTutorialCategory);
    EXPECT_EQ(dungeon->stageIds, std::vector<int>{kTutorialStage});
    const auto* stage = master().stage(kTutorialStage);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->requiredStamina, 0);
    // -1 ends the chain, so winning here unlocks no stage; the loop below checks the other
    // direction, that these stages don't lead into the tutorial.
    EXPECT_EQ(stage->nextStageId, -1);
    EXPECT_EQ(master().firstStage()->id, 101);
    for (int last : {103, 204, 304, 404, 504}) {
        ASSERT_NE(master().stage(last), nullptr);
        EXPECT_NE(master().stage(last)->nextStageId, kTutorialStage) << last;
    }
    // One stage serves three different plays, one round for each lesson.
    ASSERT_EQ(master().tutorialRounds().size(), 3u);
}

TEST_F(GameTutorialTest, OtherStagesDrawTheirEnemiesFromThePoolTheyHadBefore) {
    // A set, because a creature may stand in several waves and should count once.
    std::set<int> cast;
    for (const auto& round : master().tutorialRounds())
        for (const auto& wave : round.waves)
            for (const auto& e : wave)
                cast.insert(e.zelvakId);
    // Equality works both ways: a creature missing from the rounds fails, and so does an extra
    // one. A name not in the list would put -1 into the expected set and fail too.
    EXPECT_EQ(cast,
              (std::set<int>{idNamed("火の玉"), idNamed("からかさ"), idNamed("赤鬼"), idNamed("ろくろ首")}));
    // The delivered creatures of the master list before the tutorial's were added, in id order.
    std::vector<int> before;
    for (int id = 1; id <= 38; ++id)
        before.push_back(id);
    // Compares order as well as content, so a new creature that slips into the pool, or one that
    // drops out, fails even if no draw happens to show it.
    EXPECT_EQ(master().enemyPool(), before);

    // The same rule seen in play: an ordinary stage started on the server must hold none of the
    // tutorial's cast.
    GameTestClient client = player(2);
    const GameAnswer stage = client.call("quest/stage", map({{"dungeon_id", msgpack::object(1)},
                                                             {"stage_id", msgpack::object(101)},
                                                             {"party_id", msgpack::object(1)},
                                                             {"helper_user_id", msgpack::object(3)}}));
    ASSERT_EQ(stage.http, 200) << stage.message;
    for (const auto& wave : wavesOf(stage))
        for (const auto& e : wave)
            EXPECT_EQ(cast.count(e.zelvakId), 0u) << e.zelvakId;
}

// What each play must give its script: the scenes rely on these counts and on enemies their forced
// swipes and the readied skill can end.
TEST_F(GameTutorialTest, EachStarterPlaysTheThreeLessonsAndGetsWhatTheNextStepNeeds) {
    // Starts above any real attack so the first starter replaces it. Enemies are measured against
    // the lowest attackMin of all starters: what the weakest can end, the others can too.
    int weakestAttack = 1 << 30;
    for (int starter : master().starters())
        weakestAttack = std::min(weakestAttack, master().creature(starter)->attackMin);
    const int recruit = idNamed("からかさ"), fireball = idNamed("火の玉");
    // idNamed() gives -1 for an unknown name, which is also the mark for no drop, so a renamed
    // creature is stopped here before it confuses the checks on drops.
    ASSERT_GT(recruit, 0);
    ASSERT_GT(fireball, 0);
    ASSERT_EQ(master().starters().size(), 3u);

    for (int starter : master().starters()) {
        SCOPED_TRACE("starter " + std::to_string(starter));
        GameTestClient client = newPlayer(starter);
        const GameAnswer status = client.call("user/status");
        // Read before the first start, to compare with the stamina in that start's answer.
        const long long stamina = status.integer("common_user_data/stamina");
        // The id of the player's own copy, not the creature's id in the master list; the party and
        // reinforce calls below take this kind of id.
        const int leader = static_cast<int>(status.at("data/user/user_zelvaks")
                                                ->via.array.ptr[0]
                                                .as<std::map<std::string, int>>()
                                                .at("user_zelvak_id"));

        // First play: one enemy dropping money, three for the all-enemy swipe (one of which joins), a boss.
        GameAnswer stage = start(client);
        ASSERT_EQ(stage.http, 200) << stage.message;
        EXPECT_EQ(stage.integer("common_user_data/stamina"), stamina) << "no stamina";
        Waves waves = wavesOf(stage);
        // ASSERT, because the lines below index straight into these waves.
        ASSERT_EQ(sizes(waves), (std::vector<std::size_t>{1, 3, 1}));
        EXPECT_GT(waves[0][0].dropMoney, 0);
        // One drop in the whole play; together with the next check, it must belong to the middle
        // enemy of the second wave.
        EXPECT_EQ(drops(waves), std::vector<int>{recruit});
        EXPECT_NE(waves[1][1].dropZelvakId, -1) << "the talisman falls in the second wave";
        for (const auto& e : waves[0])
            EXPECT_LE(e.hp, weakestAttack) << "three beads of the starter end the first wave";
        // Five beads count as 1.4 times the attack. The product comes first, so integer division
        // loses less than one point: an attack of 33 allows 231 / 5 = 46 hp, while 7 / 5 on its
        // own would be 1.
        for (const auto& e : waves[1])
            EXPECT_LE(e.hp, weakestAttack * 7 / 5) << "five beads end the second";
        GameAnswer result = finish(client, stage);
        ASSERT_EQ(result.http, 200) << result.message;
        ASSERT_EQ(result.size("data/user/add_user_zelvaks"), 1u);
        const auto added =
            result.at("data/user/add_user_zelvaks")->via.array.ptr[0].as<std::map<std::string, int>>();
        EXPECT_EQ(added.at("zelvak_id"), recruit);
        // The baseline for the stone checks that follow: the second win must leave it unchanged
        // and the third must add 5.
        const long long stonesAfterFirst = result.integer("data/user/zelvak_stones");
        // The party lesson puts it into the first party's third member slot.
        GameAnswer party = client.call(
            "party/define",
            map({{"party_id", msgpack::object(1)},
                 {"zelvak_parties",
                  devserver::makeArray(
                      mZone, {map({{"party_id", msgpack::object(1)},
                                   {"boss_zelvak_id", msgpack::object(leader)},
                                   {"member_zelvak_id_1", msgpack::object(-1)},
                                   {"member_zelvak_id_2", msgpack::object(-1)},
                                   {"member_zelvak_id_3", msgpack::object(added.at("user_zelvak_id"))},
                                   {"member_zelvak_id_4", msgpack::object(-1)}})})}}));
        ASSERT_EQ(party.http, 200) << party.message;

        // Second play: the counter-attack lesson's enemy strikes at the end of the first turn, the
        // material wave gives the fire material, the aiming lesson's strong enemy stands at index 1.
        stage = start(client);
        ASSERT_EQ(stage.http, 200) << stage.message;
        waves = wavesOf(stage);
        ASSERT_EQ(sizes(waves), (std::vector<std::size_t>{1, 1, 3}));
        EXPECT_EQ(waves[0][0].interval, 1);
        // The fireball is both the enemy of this wave and the play's single drop, and the
        // reinforce lesson then uses up the copy it leaves.
        EXPECT_EQ(waves[1][0].zelvakId, fireball);
        EXPECT_EQ(waves[2][1].zelvakId, idNamed("赤鬼"));
        EXPECT_EQ(drops(waves), std::vector<int>{fireball});
        result = finish(client, stage);
        ASSERT_EQ(result.http, 200) << result.message;
        ASSERT_EQ(result.size("data/user/add_user_zelvaks"), 1u);
        const auto material =
            result.at("data/user/add_user_zelvaks")->via.array.ptr[0].as<std::map<std::string, int>>();
        EXPECT_EQ(material.at("zelvak_id"), fireball);
        // The second lesson pays with the material alone, no stones.
        EXPECT_EQ(result.integer("data/user/zelvak_stones"), stonesAfterFirst);
        // The reinforce lesson: the fire material lifts the starter to level 2 or more.
        GameAnswer reinforce = client.call(
            "zelvak/reinforce", map({{"base_user_zelvak_id", msgpack::object(leader)},
                                     {"material_user_zelvak_ids", ints({material.at("user_zelvak_id")})}}));
        ASSERT_EQ(reinforce.http, 200) << reinforce.message;
        EXPECT_GE(reinforce.integer("data/user/update_user_zelvak/level"), 2);

        // Third play: the skill wave holds one enemy the weakest starter skill ends (three times its
        // attack), the boss is ろくろ首; the win pays one stone-gacha draw.
        stage = start(client);
        ASSERT_EQ(stage.http, 200) << stage.message;
        waves = wavesOf(stage);
        ASSERT_EQ(sizes(waves), (std::vector<std::size_t>{2, 1, 1}));
        EXPECT_LE(waves[1][0].hp, 3 * weakestAttack);
        // The hp limit above leaves defence out of the sum, so it must be 0 for three times the
        // attack to be enough.
        EXPECT_EQ(waves[1][0].defense, 0);
        EXPECT_EQ(waves[2][0].zelvakId, idNamed("ろくろ首"));
        EXPECT_TRUE(drops(waves).empty());
        result = finish(client, stage);
        ASSERT_EQ(result.http, 200) << result.message;
        EXPECT_EQ(result.integer("data/user/zelvak_stones"), stonesAfterFirst + 5);
        // Drawn with the stones from the lessons alone, as this player was created a moment ago
        // and bought nothing.
        GameAnswer gacha =
            client.call("gacha/paid", map({{"gacha_id", msgpack::object(2)}, {"count", msgpack::object(1)}}));
        EXPECT_EQ(gacha.http, 200) << gacha.message;
    }
}

// Progress moves on a win only. The test gives up one play, loses another, then wins three in a
// row and plays once more to see the last round repeat without pay.
TEST_F(GameTutorialTest, APlayNotWonIsFoughtAgainAndEachLessonsStonesComeOnce) {
    GameTestClient client = newPlayer(master().starters().front());
    // Enough to recognise the round, since the other two have the shapes {1, 1, 3} and {2, 1, 1}.
    const auto firstRound = [&](const Waves& w) { return sizes(w) == std::vector<std::size_t>{1, 3, 1}; };

    GameAnswer abandoned = start(client);
    ASSERT_TRUE(firstRound(wavesOf(abandoned)));
    GameAnswer lost = start(client);  // the first is given up
    ASSERT_TRUE(firstRound(wavesOf(lost)));
    // A loss is a valid result and answers 200; it closes the quest without counting the lesson as
    // done.
    ASSERT_EQ(finish(client, lost, false).http, 200);
    // Sent as a victory with the first start's challenge id, which the second start closed. Were
    // it accepted, a player could win a round out of an abandoned play.
    EXPECT_EQ(finish(client, abandoned).http, 400) << "a given-up quest is closed";

    GameAnswer stage = start(client);
    EXPECT_TRUE(firstRound(wavesOf(stage))) << "losing does not move the lessons on";
    // Each pass wins the open play and starts the next: after pass 0 round two is open, after pass
    // 1 round three, and after pass 2 round three again, since there is no fourth.
    for (int play = 0; play < 3; ++play) {
        ASSERT_EQ(finish(client, stage).http, 200);
        stage = start(client);
    }
    // After the third lesson the last is played again, without its stones.
    EXPECT_EQ(sizes(wavesOf(stage)), (std::vector<std::size_t>{2, 1, 1}));
    // Read while the repeated play is still open, so the comparison below covers just that win. A
    // refused finish would read as INT_MIN and fail as well.
    const long long stones = client.call("user/status").integer("data/user/zelvak_stones");
    EXPECT_EQ(finish(client, stage).integer("data/user/zelvak_stones"), stones);
}

}  // namespace
}  // namespace fwtest
