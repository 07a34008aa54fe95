/*
 * Feeds JSON answers to DataWriter and checks what mirror() then holds: the user's own fields, the
 * owned creatures and the parties. A test passes text through answer(), hands the result to a
 * static writer function and reads the state back through getters. That state carries over between
 * the steps of a test, so the order of the calls matters and later expectations build on what
 * earlier writes left. The writers treat absent data differently: some patch, some replace the
 * whole, and others only append or remove.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/server/DataWriter.h"
#include "game/data/server/UserDataManager.h"
#include "tests/game/data/server/ServerDataTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using Fenwaro::Data::UserZelvakInfo;
using Fenwaro::Data::Server::DataWriter;
using Fenwaro::Data::Server::UserDataManager;
using server_test::answer;
using server_test::mirror;

// Keeps the order of the stored list, so comparing the result checks positions as well as
// membership. The evolution and delete steps depend on that.
std::vector<int> ownedIds() {
    std::vector<int> ids;
    for (const auto& z : mirror().getUserZelvakInfoList())
        ids.push_back(z->getUserZelvakId());
    return ids;
}

// 2026-01-01T00:00:00Z and 2026-01-02T03:04:05Z.
constexpr std::int64_t kJan1 = 1767225600;
// One day is 86400 s and 03:04:05 is 11045 s, so this is kJan1 + 97445 = 1767323045. The answers
// carry no zone, and the expectations read their times as UTC.
constexpr std::int64_t kJan2At030405 = kJan1 + 86400 + 3 * 3600 + 4 * 60 + 5;

// The tests count on species 1, 2 and 3 being known to the fixture's master data, and on 777 and
// 999 being unknown.
class UserDataWriterTest : public server_test::ServerDataTest {};

// The stamina of 99 must not reach the mirror through updateUserData. The other fields are
// expected to arrive as written.
constexpr const char* kFullUser = R"({"data":{"user":{
    "id":42,"start_date":"2026-01-02T03:04:05","running_days":7,"name":"Player","introduce":"hello",
    "level":12,"stamina":99,"max_stamina":30,"cost":55,"exp":1234,"money":5000,"zelvak_stones":8,
    "friend_point":300,"party_id":2,"max_zelvak_box":60,"max_friends":20,"attribute_id":3}}})";

// The three kinds of write run in sequence on one mirror: a full patch, a partial patch, then the
// common data, which must leave the patched fields alone.
TEST_F(UserDataWriterTest, UserDataPatchesAndCommonUserDataOverwrites) {
    EXPECT_EQ(mirror().getAttributeId(), 6) << "the constructor's element is none";
    EXPECT_EQ(mirror().getUserId(), -1);

    DataWriter::updateUserData(answer(kFullUser));
    EXPECT_EQ(mirror().getUserId(), 42);
    EXPECT_EQ(mirror().getStartDate(), kJan2At030405);
    EXPECT_EQ(mirror().getRunningDays(), 7);
    EXPECT_EQ(mirror().getName(), "Player");
    EXPECT_EQ(mirror().getIntroduce(), "hello");
    EXPECT_EQ(mirror().getLevel(), 12);
    EXPECT_EQ(mirror().getStamina(), -1) << "stamina comes only from common_user_data";
    EXPECT_EQ(mirror().getMaxStamina(), 30);
    EXPECT_EQ(mirror().getCost(), 55);
    EXPECT_EQ(mirror().getExp(), 1234);
    EXPECT_EQ(mirror().getMoney(), 5000);
    EXPECT_EQ(mirror().getZelvakStones(), 8);
    EXPECT_EQ(mirror().getFriendPoint(), 300);
    EXPECT_EQ(mirror().getPartyId(), 2);
    EXPECT_EQ(mirror().getMaxZelvakBox(), 60);
    EXPECT_EQ(mirror().getMaxFriends(), 20);
    EXPECT_EQ(mirror().getAttributeId(), 3);

    // Only money: everything else stays, an empty start date included; a value of another kind keeps
    // the old value too.
    DataWriter::updateUserData(answer(R"({"data":{"user":{"money":10,"start_date":"","level":"13"}}})"));
    EXPECT_EQ(mirror().getMoney(), 10);
    EXPECT_EQ(mirror().getLevel(), 12);
    EXPECT_EQ(mirror().getName(), "Player");
    EXPECT_EQ(mirror().getStartDate(), kJan2At030405);
    EXPECT_EQ(mirror().getAttributeId(), 3);

    // The section appears twice, at the root with stamina 17 and under "data" with stamina 1.
    // Getting 17 shows that the root one is read. The recovery time of 00:05:00 is 300 s after
    // kJan1.
    DataWriter::updateCommonUserData(
        answer(R"({"common_user_data":{"stamina":17,"stamina_recover_time":"2026-01-01T00:05:00"},
                   "data":{"common_user_data":{"stamina":1}}})"));
    EXPECT_EQ(mirror().getStamina(), 17);
    EXPECT_EQ(mirror().getStaminaRecoverTime(), kJan1 + 300);

    // Here an empty date does become -1, unlike the empty start_date above, which kept its old
    // value. The absent stamina falls back to -1 as well, while money lies outside this section
    // and stays at 10.
    DataWriter::updateCommonUserData(answer(R"({"common_user_data":{"stamina_recover_time":""}})"));
    EXPECT_EQ(mirror().getStamina(), -1) << "overwritten, not patched";
    EXPECT_EQ(mirror().getStaminaRecoverTime(), -1);
    EXPECT_EQ(mirror().getMoney(), 10);
}

// One list goes through replace, add, update, delete and finally replace with nothing, so a step
// inserted in the middle changes the ids expected by the later ones.
TEST_F(UserDataWriterTest, OwnedCreaturesAreCopiesOfTheirSpeciesWithTheirOwnFields) {
    // Five elements, three of them usable: 11 has all its fields, 12 names an unknown species, 13
    // has only its ids, one is a plain string, and 14 has a fractional level.
    DataWriter::updateUserZelvakData(answer(R"({"data":{"user":{"user_zelvaks":[
        {"user_zelvak_id":11,"zelvak_id":1,"exp":50,"level":10,"hp_bonus":5,"attack_bonus":6,
         "recovery_bonus":7,"skill_lv":3,"assist_skill_lv":2},
        {"user_zelvak_id":12,"zelvak_id":999,"level":1},
        {"user_zelvak_id":13,"zelvak_id":2},
        "not a map",
        {"user_zelvak_id":14,"zelvak_id":1,"level":1.9}]}}})"));
    EXPECT_EQ(ownedIds(), (std::vector<int>{11, 13, 14}))
        << "the unknown species and the non-map are left out";

    // The pointers z and bare are read only before the next writer call, because the later steps
    // replace and remove creatures in the list they come from.
    const UserZelvakInfo* z = mirror().getUserZelvakInfo(11);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->getId(), 1);
    EXPECT_EQ(z->getName(), "one");
    EXPECT_EQ(z->getExp(), 50);
    EXPECT_EQ(z->getLevel(), 10);
    // At the max level: the stats are the maxima, the bonuses kept beside them.
    EXPECT_EQ(z->getCurHp(), 1000);
    EXPECT_EQ(z->getCurAttack(), 100);
    EXPECT_EQ(z->getCurRecovery(), 10);
    EXPECT_EQ(z->getHpBonus(), 5);
    EXPECT_EQ(z->getAttackBonus(), 6);
    EXPECT_EQ(z->getRecoveryBonus(), 7);
    EXPECT_EQ(z->getSkillLv(), 3);
    EXPECT_EQ(z->getAssistSkillLv(), 2);
    // Reading through a reference to the base type shows that code which knows only a
    // ZelvakBaseInfo also gets the owned creature's shortened turn, not the species' 8.
    const Fenwaro::Data::ZelvakBaseInfo& base = *z;
    EXPECT_EQ(base.getSkillTurn(), 6) << "turn 8 shortened by skill level 3";

    // Fields absent from the answer read as -1, not 0, so a caller can tell "not given" from a
    // real zero.
    const UserZelvakInfo* bare = mirror().getUserZelvakInfo(13);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getExp(), -1);
    EXPECT_EQ(bare->getLevel(), -1);
    EXPECT_EQ(bare->getHpBonus(), -1);
    EXPECT_EQ(bare->getSkillLv(), -1);
    EXPECT_EQ(mirror().getUserZelvakInfo(14)->getLevel(), 1) << "a float level is truncated";
    // The stats follow the truncated level: species 1 has 100 HP at level 1, against the 1000 of
    // creature 11 at level 10.
    EXPECT_EQ(mirror().getUserZelvakInfo(14)->getCurHp(), 100);
    EXPECT_EQ(mirror().getUserZelvakInfo(12), nullptr);

    // Adding appends to the existing list in the order of the answer, whereas updateUserZelvakData
    // replaces it.
    DataWriter::addUserZelvakData(answer(R"({"data":{"user":{"add_user_zelvaks":[
        {"user_zelvak_id":15,"zelvak_id":1},{"user_zelvak_id":16,"zelvak_id":3}]}}})"));
    EXPECT_EQ(ownedIds(), (std::vector<int>{11, 13, 14, 15, 16}));
    // The argument is a species id and the result holds owned ids: 11, 14 and 15 are all of
    // species 1. A species that nobody owns gives an empty list.
    EXPECT_EQ(mirror().getUserZelvakIDs(1), (std::vector<int>{11, 14, 15}));
    EXPECT_TRUE(mirror().getUserZelvakIDs(7).empty());

    // An evolution: the creature keeps its id, moves to the end as its new species.
    DataWriter::updateOneUserZelvakData(
        answer(R"({"data":{"user":{"update_user_zelvak":{"user_zelvak_id":11,"zelvak_id":2,"level":1}}}})"));
    EXPECT_EQ(ownedIds(), (std::vector<int>{13, 14, 15, 16, 11}));
    EXPECT_EQ(mirror().getUserZelvakInfo(11)->getId(), 2);

    // The list before this is 13, 14, 15, 16, 11. Neither the string entry nor the unowned 99
    // stops the removal of 14 and 16, and the rest keep their order.
    DataWriter::deleteUserZelvakData(answer(R"({"data":{"delete_user_zelvak_ids":[14,"16",16,99]}})"));
    EXPECT_EQ(ownedIds(), (std::vector<int>{13, 15, 11}));
    DataWriter::deleteUserZelvakInfo({13, 11});
    EXPECT_EQ(ownedIds(), (std::vector<int>{15}));
    // A missing delete list removes nothing. Compare the missing user_zelvaks below, which clears
    // everything.
    DataWriter::deleteUserZelvakData(answer(R"({"data":{}})"));
    EXPECT_EQ(ownedIds(), (std::vector<int>{15}));

    DataWriter::updateUserZelvakData(answer(R"({"data":{"user":{}}})"));
    EXPECT_TRUE(mirror().getUserZelvakInfoList().empty()) << "a missing array empties the list";
}

// Creature 11 is the first of two, so a removal or a move to the end would show in the id order.
TEST_F(UserDataWriterTest, AnUpdateNamingAnUnknownSpeciesKeepsTheCreatureAndLogsOnce) {
    DataWriter::updateUserZelvakData(answer(R"({"data":{"user":{"user_zelvaks":[
        {"user_zelvak_id":11,"zelvak_id":1,"level":4},{"user_zelvak_id":12,"zelvak_id":2}]}}})"));
    // Capturing starts once the creatures are stored, so what setting them up may log is not
    // counted.
    fwtest::LogCapture log;
    const auto update =
        answer(R"({"data":{"user":{"update_user_zelvak":{"user_zelvak_id":11,"zelvak_id":777}}}})");
    // The same update is sent twice on purpose, since a single call could not show that the
    // message is logged only once.
    DataWriter::updateOneUserZelvakData(update);
    DataWriter::updateOneUserZelvakData(update);

    EXPECT_EQ(ownedIds(), (std::vector<int>{11, 12})) << "neither removed nor moved";
    EXPECT_EQ(mirror().getUserZelvakInfo(11)->getId(), 1);
    EXPECT_EQ(mirror().getUserZelvakInfo(11)->getLevel(), 4);
    // Counts the lines that mention the species id, so the wording of the message may change
    // freely. Each matching line adds 1, however often the id occurs in it.
    int lines = 0;
    for (const auto& line : log.lines)
        lines += line.find("777") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // No update in the answer at all changes nothing either.
    DataWriter::updateOneUserZelvakData(answer(R"({"data":{"user":{}}})"));
    EXPECT_EQ(ownedIds(), (std::vector<int>{11, 12}));
}

TEST_F(UserDataWriterTest, PartiesAlwaysHaveFourMembers) {
    DataWriter::updateUserPartyData(answer(R"({"data":{"user":{"zelvak_parties":[
        {"party_id":1,"boss_zelvak_id":11,"member_zelvak_id_1":12,"member_zelvak_id_2":13,
         "member_zelvak_id_3":14,"member_zelvak_id_4":15},
        {"party_id":2,"boss_zelvak_id":21,"member_zelvak_id_3":23},
        7]}}})"));
    // The reference is bound once and read again after the second update below, which relies on
    // the mirror changing this same list in place.
    const auto& parties = mirror().getUserPartyInfoList();
    ASSERT_EQ(parties.size(), 3u) << "a party is built from every element, a non-map giving an empty one";
    // Missing members become -1 in their own places: 23 was given as member 3 and stays third
    // instead of moving up.
    EXPECT_EQ(parties[1]->getMemberZelvakIds(), (Fenwaro::Data::UserPartyInfo::Members{-1, -1, 23, -1}));
    EXPECT_EQ(parties[2]->getPartyId(), -1);
    EXPECT_EQ(parties[2]->getBossZelvakId(), -1);

    // Membership covers the boss (11) as well as the last member (15). Creature 23 belongs to
    // party 2 only.
    EXPECT_TRUE(parties[0]->isInParty(11));
    EXPECT_TRUE(parties[0]->isInParty(15));
    EXPECT_FALSE(parties[0]->isInParty(23));
    // Despite its name this is true for a creature found in one party alone: 23 is only a member
    // of party 2, and 21 only its boss.
    EXPECT_TRUE(mirror().isInEachParty(23));
    EXPECT_TRUE(mirror().isInEachParty(21));
    EXPECT_FALSE(mirror().isInEachParty(99));
    ASSERT_NE(mirror().getUserPartyInfo(2), nullptr);
    EXPECT_EQ(mirror().getUserPartyInfo(2)->getBossZelvakId(), 21);
    EXPECT_EQ(mirror().getUserPartyInfo(2)->getMemberZelvakId(4), -1);

    DataWriter::updateUserPartyData(answer(R"({"data":{"user":{"zelvak_parties":{"party_id":1}}}})"));
    EXPECT_TRUE(parties.empty()) << "a map where the array belongs counts as a missing array";
}

// Answers whose sections have the wrong shape read as missing; nothing is thrown and nothing stored
// half-way.
TEST_F(UserDataWriterTest, MalformedAnswersReadAsMissingSections) {
    // A known user is stored first, so the checks in the loop can tell values that were kept from
    // values that were reset.
    DataWriter::updateUserData(answer(kFullUser));
    // The wrong shape moves inward from answer to answer: no sections at all, "data" of another
    // kind, "user" as an array, and finally a wrong kind for the inner sections.
    const std::vector<std::string> answers = {
        R"({})",
        R"({"data":[1,2,3]})",
        R"({"data":"user"})",
        R"({"data":{"user":[{"money":1}]}})",
        R"({"data":{"user":{"user_zelvaks":{"user_zelvak_id":1,"zelvak_id":1},"add_user_zelvaks":"x",
            "update_user_zelvak":[1],"zelvak_parties":null,"user_friends":5,"zelvak_discoveries":true},
            "delete_user_zelvak_ids":{"a":1},"dungeon_statuses":[],"mails":1,"common_user_data":2}})",
    };
    for (const auto& text : answers) {
        SCOPED_TRACE(text);
        const auto a = answer(text);
        DataWriter::updateUserData(a);
        DataWriter::updateUserZelvakData(a);
        DataWriter::addUserZelvakData(a);
        DataWriter::updateOneUserZelvakData(a);
        DataWriter::deleteUserZelvakData(a);
        DataWriter::updateUserPartyData(a);
        DataWriter::updateUserFriendData(a);
        DataWriter::addUserFriendData(a);
        DataWriter::updateZelvakDiscoverData(a);
        DataWriter::updateDungeonStatusData(a);
        DataWriter::addDungeonStatusData(a);
        DataWriter::updateUserMailData(a);
        DataWriter::updateOperatorMailData(a);
        DataWriter::updateSPDungeonData(a);
        // Still 5000 although one answer has a money of 1, because there it sits inside an array
        // and not in the "user" map.
        EXPECT_EQ(mirror().getMoney(), 5000);
        EXPECT_EQ(mirror().getName(), "Player");
        EXPECT_TRUE(mirror().getUserZelvakInfoList().empty());
        EXPECT_TRUE(mirror().getUserFriendInfoList().empty());
        EXPECT_TRUE(mirror().getDungeonStatusInfoList().empty());
    }
}

}  // namespace
