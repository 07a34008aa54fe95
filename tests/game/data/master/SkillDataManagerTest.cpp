/*
 * Loads small skill and boss-skill lists through the shared manager and compares the records it
 * returns, above all the parameters picked for each skill type. The tests write rows to the two
 * list files, call loadLocalData() and then ask for records by id. Both files must exist for a
 * load to return true, since the boss skills are read after the skills. An id that is not found,
 * or a type that is not known, gives a default record rather than an error, so the tests tell a
 * copied record from a default one by its id and magnification.
 */
#include "game/data/master/SkillDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/game/data/master/MasterDataTestSupport.h"

namespace {

using Fenwaro::Data::BossSkillInfo;
using Fenwaro::Data::SkillInfo;
using Fenwaro::Data::SkillParameters;
using Fenwaro::Data::Local::SkillDataManager;
using P = SkillParameters::Parameter;

const std::string kSkillPath = "res/dat/skill_list.dat";
const std::string kBossPath = "res/dat/boss_skill_list.dat";

SkillDataManager& manager() {
    return *SkillDataManager::getInstance();
}

// Copies the parameters into a vector so that EXPECT_EQ can compare them whole. Variants are equal
// only when they hold the same type, so an int 3 where 3.0f is expected fails.
std::vector<P> parametersOf(const SkillParameters& p) {
    std::vector<P> out;
    for (std::size_t i = 0; i < p.size(); ++i)
        out.push_back(p[i]);
    return out;
}

std::string printed(const std::vector<P>& ps) {
    std::string s;
    // The visitor takes its value by copy, so decltype(v) is plain int or float and the suffix
    // works: {1, 3.5f} prints as "1 3.500000f ". With a const reference the float test would not
    // match.
    for (const P& p : ps)
        s += std::visit(
            [](auto v) { return std::to_string(v) + (std::is_same_v<decltype(v), float> ? "f " : " "); }, p);
    return s;
}

class SkillDataManagerTest : public master_test::MasterDataTest {};

// Every field carries a distinct value, so a parameter taken from the wrong field shows.
const char* kSkillFields = R"("description":"d","target_element":1,"damage":600,"magnification":3.5,
    "scrape":0.25,"defense_down":0.5,"damage_down":0.75,"turn":3,"recovery":1500,"delay_turn":2,
    "src_element":4,"dest_element":0)";

TEST_F(SkillDataManagerTest, EachActiveSkillTypeCarriesItsParametersInOrder) {
    // Each number leads back to its key in kSkillFields: {4, 0} is src_element then dest_element,
    // {0.5f, 3} is defense_down then turn, {600, 3} is damage then turn. Types 1, 5, 10 and 11
    // share one layout, target_element then damage.
    const struct {
        int type;
        std::vector<P> expected;
    } cases[] = {
        {1, {1, 600}},  {2, {4, 0}},  {3, {1500}},   {4, {0.5f, 3}}, {5, {1, 600}},  {6, {2}},
        {7, {1, 3.5f}}, {8, {0.25f}}, {9, {600, 3}}, {10, {1, 600}}, {11, {1, 600}}, {12, {0.75f}},
    };
    // Ids equal types here, so one number serves both as the lookup key and as the expected type.
    std::string rows;
    for (const auto& c : cases)
        rows += std::string(rows.empty() ? "" : ",") + "{\"id\":" + std::to_string(c.type) +
                ",\"skill_type\":" + std::to_string(c.type) + "," + kSkillFields + "}";
    // These two rows hold the same complete fields as the others, so only their types, 13 and 0,
    // can make them read as default records.
    rows += std::string(",{\"id\":13,\"skill_type\":13,") + kSkillFields + "}";
    rows += std::string(",{\"id\":14,\"skill_type\":0,") + kSkillFields + "}";
    writeList(kSkillPath, rows);
    // The boss list may be empty, but its file has to be there or the load returns false.
    writeList(kBossPath, "");
    ASSERT_TRUE(manager().loadLocalData());

    for (const auto& c : cases) {
        const SkillInfo s = manager().getSkillInfo(c.type);
        EXPECT_EQ(s.mId, c.type);
        EXPECT_EQ(s.mSkillType, c.type);
        EXPECT_EQ(parametersOf(s.mParameters), c.expected)
            << "type " << c.type << ": " << printed(parametersOf(s.mParameters));
        // The copy keeps the fields by name as well.
        EXPECT_EQ(s.mDamage, 600);
        EXPECT_FLOAT_EQ(s.mMagnification, 3.5f);
    }
    // Types without parameters give the default record, not a copy.
    for (int id : {13, 14}) {
        const SkillInfo s = manager().getSkillInfo(id);
        EXPECT_EQ(s.mId, 0) << id;
        EXPECT_EQ(s.mSkillType, 0);
        EXPECT_TRUE(s.mParameters.empty());
        // The row said 3.5, so a magnification of 1 shows that nothing was copied from it.
        EXPECT_FLOAT_EQ(s.mMagnification, 1.0f);
    }
}

const char* kBossFields = R"("description":"d","target_element":2,"target_race":1,"element_count":3,
    "chain_count":5,"magnification":2.5,"damage_down":0.5,"recovery":300)";

TEST_F(SkillDataManagerTest, EachBossSkillTypeCarriesItsParametersInOrder) {
    // Types 7 and 9 have no parameters and yet are known types: their id and type must still be
    // copied, unlike those of type 11 below. Type 5 ends in damage_down, 0.5, where types 1 to 3
    // have the magnification, 2.5.
    const struct {
        int type;
        std::vector<P> expected;
    } cases[] = {
        {1, {2, 1, 2.5f}}, {2, {2, 1, 2.5f}}, {3, {2, 1, 2.5f}}, {4, {2, 5, 2.5f}}, {5, {2, 1, 0.5f}},
        {6, {300}},        {7, {}},           {8, {2.5f}},       {9, {}},           {10, {3.0f, 2.5f}},
    };
    std::string rows;
    for (const auto& c : cases)
        rows += std::string(rows.empty() ? "" : ",") + "{\"id\":" + std::to_string(c.type) +
                ",\"skill_type\":" + std::to_string(c.type) + "," + kBossFields + "}";
    rows += std::string(",{\"id\":11,\"skill_type\":11,") + kBossFields + "}";
    writeList(kSkillPath, "");
    writeList(kBossPath, rows);
    ASSERT_TRUE(manager().loadLocalData());

    for (const auto& c : cases) {
        const BossSkillInfo s = manager().createBossSkillInfo(c.type);
        EXPECT_EQ(s.mId, c.type);
        EXPECT_EQ(s.mSkillType, c.type);
        EXPECT_EQ(parametersOf(s.mParameters), c.expected)
            << "type " << c.type << ": " << printed(parametersOf(s.mParameters));
    }
    // The row holds element_count as the integer 3; the parameter must hold it as 3.0f.
    EXPECT_TRUE(manager().createBossSkillInfo(10).mParameters.isFloat(0)) << "the element count as a float";
    EXPECT_FLOAT_EQ(manager().createBossSkillInfo(10).mParameters.getFloat(0), 3.0f);

    const BossSkillInfo unknownType = manager().createBossSkillInfo(11);
    EXPECT_EQ(unknownType.mId, 0);
    // The row has race 1 and magnification 2.5, so 4 and 1.0 can only come from the default
    // record.
    EXPECT_EQ(unknownType.mTargetRace, 4);
    EXPECT_FLOAT_EQ(unknownType.mMagnification, 1.0f);
}

TEST_F(SkillDataManagerTest, MissingKeysGiveTheFileDefaults) {
    // Skill type 7 and boss type 1 are known types, so their records are copied and the file
    // defaults also reach the parameters: element 6, race 4 and magnification 0.
    writeList(kSkillPath, R"({"id":1,"skill_type":7})");
    writeList(kBossPath, R"({"id":1,"skill_type":1})");
    ASSERT_TRUE(manager().loadLocalData());

    const SkillInfo s = manager().getSkillInfo(1);
    EXPECT_EQ(s.mDescription, "");
    EXPECT_EQ(s.mTargetElement, 6);
    EXPECT_EQ(s.mSrcElement, 6);
    EXPECT_EQ(s.mDestElement, 6);
    EXPECT_EQ(s.mDamage, 0);
    EXPECT_FLOAT_EQ(s.mMagnification, 0.0f) << "0 from the file, 1 only in a fresh record";
    EXPECT_EQ(parametersOf(s.mParameters), (std::vector<P>{6, 0.0f}));

    const BossSkillInfo b = manager().createBossSkillInfo(1);
    EXPECT_EQ(b.mTargetElement, 6);
    EXPECT_EQ(b.mTargetRace, 4);
    EXPECT_FLOAT_EQ(b.mMagnification, 0.0f);
    EXPECT_EQ(parametersOf(b.mParameters), (std::vector<P>{6, 4, 0.0f}));
}

TEST_F(SkillDataManagerTest, ValuesOfTheWrongTypeOrRangeAreTamed) {
    // Text and arrays are not converted, so they read like a missing key: element 6, magnification
    // 0. The number 1e40 is beyond the int range and 1e39 beyond the float range, whose end is
    // near 3.4e38.
    writeList(kSkillPath,
              R"({"id":1,"skill_type":1,"target_element":"fire","damage":1e40,"magnification":[2]},
                             {"id":2,"skill_type":8,"scrape":1e39},
                             {"id":3,"skill_type":"3","recovery":{"v":1},"description":7})");
    writeList(kBossPath, R"({"id":1,"skill_type":10,"element_count":4294967299,"magnification":true})");
    ASSERT_TRUE(manager().loadLocalData());

    const SkillInfo first = manager().getSkillInfo(1);
    EXPECT_EQ(first.mTargetElement, 6);
    EXPECT_EQ(first.mDamage, 2147483647) << "saturated";
    EXPECT_FLOAT_EQ(first.mMagnification, 0.0f);
    // A ratio beyond the float range reads as infinite; as an integer it saturates.
    EXPECT_EQ(manager().getSkillInfo(2).mParameters.getInt(0), 2147483647);
    EXPECT_EQ(manager().getSkillInfo(3).mId, 0) << "a skill type given as text is no type";

    // Written as an integer, a number that is too wide is cut and not saturated as 1e40 is:
    // 4294967299 is 4294967296 + 3, which leaves 3. The value true is not a number and gives 0.
    const BossSkillInfo boss = manager().createBossSkillInfo(1);
    EXPECT_FLOAT_EQ(boss.mParameters.getFloat(0), 3.0f) << "the low 32 bits of a wide integer";
    EXPECT_FLOAT_EQ(boss.mParameters.getFloat(1), 0.0f);
}

TEST_F(SkillDataManagerTest, UnknownIdsGiveDefaultRecords) {
    writeList(kSkillPath, R"({"id":1,"skill_type":3,"recovery":5},"not a row",{"id":2,"skill_type":6})");
    writeList(kBossPath, R"({"id":1,"skill_type":6,"recovery":5,"description":"毎ターン回復"})");
    ASSERT_TRUE(manager().loadLocalData());
    EXPECT_EQ(manager().getSkillCount(), 2u);

    // Zero, a negative id, the first id past the skills and one far beyond them must all miss in
    // both lists.
    for (int id : {0, -5, 3, 1000}) {
        const SkillInfo s = manager().getSkillInfo(id);
        EXPECT_EQ(s.mId, 0) << id;
        EXPECT_EQ(s.mSkillType, 0);
        EXPECT_EQ(s.mTargetElement, 6);
        EXPECT_TRUE(s.mParameters.empty());
        const BossSkillInfo b = manager().createBossSkillInfo(id);
        EXPECT_EQ(b.mId, 0) << id;
        EXPECT_EQ(b.mSkillType, 0);
        EXPECT_EQ(manager().getBossSkillDescription(id), "") << id;
    }
    EXPECT_EQ(manager().getBossSkillDescription(1), "毎ターン回復");
}

TEST_F(SkillDataManagerTest, LookupsFindTheSkillWithTheIdWhenIdsAreOutOfOrder) {
    // Id 2 stands first, so taking position id - 1 would return the wrong skill. The boss list has
    // a single row with id 5, so asking for id 1 must miss although the first position is filled.
    writeList(kSkillPath, R"({"id":2,"skill_type":6,"delay_turn":2},{"id":1,"skill_type":3,"recovery":7})");
    writeList(kBossPath, R"({"id":5,"skill_type":6,"recovery":50,"description":"five"})");
    ASSERT_TRUE(manager().loadLocalData());
    EXPECT_EQ(manager().getSkillInfo(1).mId, 1);
    EXPECT_EQ(manager().getSkillInfo(1).mParameters.getInt(0), 7);
    EXPECT_EQ(manager().getSkillInfo(2).mParameters.getInt(0), 2);
    EXPECT_EQ(manager().createBossSkillInfo(5).mRecovery, 50);
    EXPECT_EQ(manager().getBossSkillDescription(5), "five");
    EXPECT_EQ(manager().createBossSkillInfo(1).mId, 0);
}

TEST_F(SkillDataManagerTest, TheBossSkillsAreReadOnlyAfterTheSkills) {
    writeList(kBossPath, R"({"id":1,"skill_type":7})");
    EXPECT_FALSE(manager().loadLocalData()) << "no skill file";
    // The boss file is present and readable, but the load stops at the skills and leaves it
    // unread.
    EXPECT_EQ(manager().getBossSkillCount(), 0u);

    writeList(kSkillPath, R"({"id":1,"skill_type":3})");
    Keltra::FileUtils::getInstance()->removeFileWithinWD(kBossPath);
    EXPECT_FALSE(manager().loadLocalData()) << "no boss-skill file";
    // The skills read before the failure stay, so a load that returns false can still have changed
    // the skill list.
    EXPECT_EQ(manager().getSkillCount(), 1u);
}

TEST_F(SkillDataManagerTest, EveryLoadRefillsTheListsAndAFailedOneKeepsThem) {
    writeList(kSkillPath, R"({"id":1,"skill_type":3},{"id":2,"skill_type":6})");
    writeList(kBossPath, R"({"id":1,"skill_type":7})");
    ASSERT_TRUE(manager().loadLocalData());
    // Loading the same files again must replace the rows; if it added to them the counts would be
    // 4 and 2.
    ASSERT_TRUE(manager().loadLocalData());
    EXPECT_EQ(manager().getSkillCount(), 2u);
    EXPECT_EQ(manager().getBossSkillCount(), 1u);

    // The text ends inside the first row, so parsing fails and the two skills of the last good
    // load must remain.
    writeMasterFile(kSkillPath, "{\"list\":[{\"id\":1,");
    EXPECT_FALSE(manager().loadLocalData());
    EXPECT_EQ(manager().getSkillCount(), 2u);
    EXPECT_EQ(manager().getSkillInfo(2).mSkillType, 6);

    writeList(kSkillPath, R"({"id":1,"skill_type":12,"damage_down":0.5})");
    ASSERT_TRUE(manager().loadLocalData());
    EXPECT_EQ(manager().getSkillCount(), 1u);
    // Id 2 was in the list before this load, so finding it now would mean that old rows were kept.
    EXPECT_EQ(manager().getSkillInfo(2).mId, 0);
}

}  // namespace
