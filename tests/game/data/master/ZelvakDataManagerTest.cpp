/*
 * Checks how creature rows become species records and evolution requirements, and how a record
 * works out its level-dependent values and skill turns. The loading tests write rows to one list
 * file, load them through the shared manager and look records up by id, where an unknown id gives
 * a null pointer. Once creatures have been loaded, further loads are refused and return false, so
 * a test must start with an empty manager and can fill it only once. Loads that fail or find no
 * list do not use up that one chance. The growth and skill-turn tests need no file and work on
 * records they build themselves.
 */
#include "game/data/master/ZelvakDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/data/master/MasterDataTestSupport.h"

namespace {

using Fenwaro::Data::ZelvakBaseInfo;
using Fenwaro::Data::Local::ZelvakDataManager;
namespace Zelvak = Fenwaro::Constants::Zelvak;

const std::string kPath = "res/dat/zelvak_list.dat";

ZelvakDataManager& manager() {
    return *ZelvakDataManager::getInstance();
}

class ZelvakDataManagerTest : public master_test::MasterDataTest {
protected:
    // The ASSERT leaves only this helper when the load fails, and the calling test goes on. A
    // second call in one test would fail, because the creatures from the first are already loaded.
    void load(const std::string& rows) {
        writeList(kPath, rows);
        ASSERT_TRUE(manager().loadLocalData());
    }
    // Loads a single row, which must have id 1, and returns its record without copying it. ASSERT
    // needs a void function, so a missing record is reported with ADD_FAILURE and the test
    // continues with an empty one.
    const ZelvakBaseInfo& only(const std::string& row) {
        load(row);
        const ZelvakBaseInfo* info = manager().getZelvakBaseInfo(1);
        if (!info) ADD_FAILURE() << "no creature 1";
        // Static, so the reference returned after a failed lookup still points to a living object.
        static const ZelvakBaseInfo none;
        return info ? *info : none;
    }
};

TEST_F(ZelvakDataManagerTest, EveryFieldIsReadFromItsKey) {
    const ZelvakBaseInfo& z = only(R"({"id":1,"name":"きゅー","rarity":3,"max_lv":50,"cost":7,
        "evolution_zelvak_id":2,"initial_sell_value":300,"exp_type":2,"initial_exp":240,
        "initial_reinforce_cost_money":200,"delivery":true,"element1":0,"element2":3,"type1":1,"type2":2,
        "size":350,"evolution_status":1,"lvup_direction_type":2,"lvup_pace_type":2,"floating_type":1,
        "hp_min":180,"attack_min":60,"recovery_min":20,"hp_max":900,"attack_max":300,"recovery_max":80,
        "skill_id":5,"skill_turn":8,"skill_turn_min":4,"skill_name":"ファイアボール","boss_skill_id":6,
        "boss_skill_name":"再生の力"})");
    EXPECT_EQ(z.getId(), 1);
    EXPECT_EQ(z.getName(), "きゅー");
    // The values are compared as one list in a fixed order; a failure prints both lists, and the
    // position shows which getter is wrong.
    EXPECT_EQ((std::vector<int>{z.getRarity(), z.getMaxLv(), z.getCost(), z.getEvolutionZelvakId(),
                                z.getInitialSellValue(), z.getExpType(), z.getInitialExp(),
                                z.getInitialReinforceCostMoney()}),
              (std::vector<int>{3, 50, 7, 2, 300, 2, 240, 200}));
    EXPECT_TRUE(z.isDelivery());
    // Element 0 is a real element and must not be taken for a missing one, which reads as
    // Element::None.
    EXPECT_EQ(z.getElements(), (std::vector<int>{0, 3}));
    EXPECT_EQ(z.getRaces(), (std::vector<int>{1, 2}));
    EXPECT_EQ(z.getDisplaySize(), Zelvak::Size350);
    EXPECT_EQ((std::vector<int>{z.getEvolutionStatus(), z.getLvupDirectionType(), z.getLvupPaceType(),
                                z.getFloatingType()}),
              (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ((std::vector<int>{z.getHpMin(), z.getAttackMin(), z.getRecoveryMin(), z.getHpMax(),
                                z.getAttackMax(), z.getRecoveryMax()}),
              (std::vector<int>{180, 60, 20, 900, 300, 80}));
    EXPECT_EQ((std::vector<int>{z.getSkillId(), z.getSkillTurn(), z.getSkillTurnMin(), z.getBossSkillId()}),
              (std::vector<int>{5, 8, 4, 6}));
    EXPECT_EQ(z.getSkillName(), "ファイアボール");
    EXPECT_EQ(z.getBossSkillName(), "再生の力");
}

// A missing key gives the file's default, which is not always the constructor's value.
TEST_F(ZelvakDataManagerTest, MissingKeysGiveTheFileDefaultsNotTheConstructorValues) {
    // A record that was never loaded is the contrast: Size230, pace type 0 and no elements,
    // against Size140, pace type 1 and two None entries for an empty row below.
    const ZelvakBaseInfo constructed;
    EXPECT_EQ(constructed.getDisplaySize(), Zelvak::Size230);
    EXPECT_EQ(constructed.getLvupPaceType(), 0);
    EXPECT_TRUE(constructed.getElements().empty());

    const ZelvakBaseInfo& z = only(R"({"id":1})");
    EXPECT_EQ(z.getName(), "");
    for (int v : {z.getRarity(), z.getMaxLv(), z.getCost(), z.getEvolutionZelvakId(), z.getInitialSellValue(),
                  z.getExpType(), z.getInitialExp(), z.getInitialReinforceCostMoney(), z.getHpMin(),
                  z.getAttackMin(), z.getRecoveryMin(), z.getHpMax(), z.getAttackMax(), z.getRecoveryMax(),
                  z.getSkillId(), z.getSkillTurn(), z.getSkillTurnMin(), z.getBossSkillId()})
        EXPECT_EQ(v, -1);
    EXPECT_FALSE(z.isDelivery());
    EXPECT_EQ(z.getElements(), (std::vector<int>{Zelvak::Element::None, Zelvak::Element::None}));
    EXPECT_EQ(z.getRaces(), (std::vector<int>{Zelvak::RaceNone, Zelvak::RaceNone}));
    // A missing size lands in the smallest class, just as a size of 0 does.
    EXPECT_EQ(z.getDisplaySize(), Zelvak::Size140);
    EXPECT_EQ(z.getEvolutionStatus(), 0);
    EXPECT_EQ(z.getLvupDirectionType(), 1);
    EXPECT_EQ(z.getLvupPaceType(), 1);
    EXPECT_EQ(z.getFloatingType(), 0);
    EXPECT_EQ(z.getSkillName(), "");
    EXPECT_EQ(z.getBossSkillName(), "");
    // Without the key the evolution id is -1, and such a creature gets no requirement record.
    EXPECT_EQ(manager().getZelvakEvolutionRequirementInfo(1), nullptr);
}

TEST_F(ZelvakDataManagerTest, ElementAndRaceListsAlwaysHoldTwoEntries) {
    load(R"({"id":1,"element1":2},{"id":2,"element2":4,"type2":3},{"id":3,"element1":"1","type1":null})");
    EXPECT_EQ(manager().getZelvakBaseInfo(1)->getElements(), (std::vector<int>{2, Zelvak::Element::None}));
    EXPECT_EQ(manager().getZelvakBaseInfo(1)->getRaces(), (std::vector<int>{4, 4}));
    // The missing first element is filled in and not closed up, so the second one keeps its place
    // at index 1.
    EXPECT_EQ(manager().getZelvakBaseInfo(2)->getElements(), (std::vector<int>{Zelvak::Element::None, 4}));
    EXPECT_EQ(manager().getZelvakBaseInfo(2)->getRaces(), (std::vector<int>{4, 3}));
    // Values of another type read as missing.
    EXPECT_EQ(manager().getZelvakBaseInfo(3)->getElements(),
              (std::vector<int>{Zelvak::Element::None, Zelvak::Element::None}));
    EXPECT_EQ(manager().getZelvakBaseInfo(3)->getRaces(), (std::vector<int>{4, 4}));
}

TEST_F(ZelvakDataManagerTest, PictureSizesAreClassedAt140And230Points) {
    // The sizes are text because they go into the JSON as they stand, which lets one case be a
    // quoted string. The limits belong to the smaller class: 140 is Size140 and 230 is Size230.
    // The case 140.5 shows that the fraction counts, since cutting it to 140 would give the
    // smaller class.
    const struct {
        const char* size;
        Zelvak::DisplaySize expected;
    } cases[] = {{"0", Zelvak::Size140},   {"140", Zelvak::Size140},    {"140.5", Zelvak::Size230},
                 {"141", Zelvak::Size230}, {"230", Zelvak::Size230},    {"231", Zelvak::Size350},
                 {"350", Zelvak::Size350}, {"\"350\"", Zelvak::Size140}};
    std::string rows;
    int id = 0;
    for (const auto& c : cases)
        rows += std::string(rows.empty() ? "" : ",") + "{\"id\":" + std::to_string(++id) +
                ",\"size\":" + c.size + "}";
    load(rows);
    // Starts again at 0 so that the second loop meets the same ids, 1 to 8, as the rows were
    // given.
    id = 0;
    for (const auto& c : cases)
        EXPECT_EQ(manager().getZelvakBaseInfo(++id)->getDisplaySize(), c.expected) << "size " << c.size;

    EXPECT_EQ(Zelvak::getDisplaySize(Zelvak::Size230).width, 230);
    // A number that is no display size gives a width of 0.
    EXPECT_EQ(Zelvak::getDisplaySize(static_cast<Zelvak::DisplaySize>(3)).width, 0);
}

TEST_F(ZelvakDataManagerTest, OnlyTheLiteralTrueIsDelivered) {
    // The number 1 and the text "true" are not converted to a boolean, so both read as false.
    load(
        R"({"id":1,"delivery":true},{"id":2,"delivery":1},{"id":3,"delivery":"true"},{"id":4,"delivery":false})");
    EXPECT_TRUE(manager().getZelvakBaseInfo(1)->isDelivery());
    EXPECT_FALSE(manager().getZelvakBaseInfo(2)->isDelivery());
    EXPECT_FALSE(manager().getZelvakBaseInfo(3)->isDelivery());
    EXPECT_FALSE(manager().getZelvakBaseInfo(4)->isDelivery());
}

TEST_F(ZelvakDataManagerTest, RowsThatAreNotObjectsAreSkipped) {
    // Only objects directly in the list are rows. The object with id 9 sits inside an array, so it
    // is skipped along with that array.
    load(R"(1,"two",{"id":1,"name":"a"},null,[{"id":9}],{"id":2,"name":"b"})");
    EXPECT_EQ(manager().getZelvakCount(), 2u);
    EXPECT_EQ(manager().getZelvakBaseInfo(2)->getName(), "b");
    EXPECT_EQ(manager().getZelvakBaseInfo(9), nullptr);
}

// The file's ids are meant to be 1..N in order; records are found by id whatever the order.
TEST_F(ZelvakDataManagerTest, LookupsFindTheRecordWithTheIdWhenIdsAreOutOfOrder) {
    load(
        R"({"id":3,"name":"c"},{"id":1,"name":"a"},{"id":7,"name":"g"},{"name":"no id"},{"id":2,"name":"b"})");
    ASSERT_EQ(manager().getZelvakCount(), 5u);
    // Only the first entry has to name std::pair, as the type of the list is deduced from it and
    // the other entries follow.
    for (auto [id, name] : {std::pair{1, "a"}, {2, "b"}, {3, "c"}, {7, "g"}}) {
        const ZelvakBaseInfo* info = manager().getZelvakBaseInfo(id);
        ASSERT_NE(info, nullptr) << id;
        EXPECT_EQ(info->getId(), id);
        EXPECT_EQ(info->getName(), name);
    }
    // The ids 4 and 5 are valid positions in a list of five but belong to no creature. The row
    // without an id is counted, yet no lookup reaches it, not even one for -1.
    for (int id : {-1, 0, 4, 5, 6, 8})
        EXPECT_EQ(manager().getZelvakBaseInfo(id), nullptr) << id;
    // Kept in file order for the lists that walk them.
    EXPECT_EQ(manager().getZelvakBaseInfoList()[0].getName(), "c");
    EXPECT_EQ(manager().getZelvakBaseInfoList()[3].getName(), "no id");
}

// Rows are read expecting the key order of the row before; rows that break it read the same.
TEST_F(ZelvakDataManagerTest, KeysInAnyOrderReadTheSame) {
    // Row 2 repeats the key order of row 1, row 3 reverses it with the id last, and row 4 adds an
    // unknown key and swaps others. Row 5 stops after the name.
    load(R"({"id":1,"name":"a","rarity":3,"element1":2,"element2":1,"skill_id":4,"size":230},
            {"id":2,"name":"a","rarity":3,"element1":2,"element2":1,"skill_id":4,"size":230},
            {"size":230,"skill_id":4,"element2":1,"element1":2,"rarity":3,"name":"a","id":3},
            {"id":4,"extra":0,"name":"a","element1":2,"rarity":3,"skill_id":4,"element2":1,"size":230},
            {"id":5,"name":"a"})");
    for (int id = 1; id <= 4; ++id) {
        const ZelvakBaseInfo* z = manager().getZelvakBaseInfo(id);
        ASSERT_NE(z, nullptr) << id;
        EXPECT_EQ(z->getName(), "a") << id;
        EXPECT_EQ(z->getRarity(), 3) << id;
        EXPECT_EQ(z->getElements(), (std::vector<int>{2, 1})) << id;
        EXPECT_EQ(z->getSkillId(), 4) << id;
        EXPECT_EQ(z->getDisplaySize(), Zelvak::Size230) << id;
    }
    // The keys that row 5 lacks must give the defaults; 3 or {2, 1} here would be values left over
    // from the rows before.
    EXPECT_EQ(manager().getZelvakBaseInfo(5)->getRarity(), -1);
    EXPECT_EQ(manager().getZelvakBaseInfo(5)->getElements(), (std::vector<int>{6, 6}));
}

TEST_F(ZelvakDataManagerTest, ARepeatedIdUpdatesItsRecord) {
    // The third row replaces the record of the first and adds none, so the count stays at 2 and
    // the later name wins.
    load(R"({"id":1,"name":"a"},{"id":2,"name":"b"},{"id":1,"name":"a2"})");
    EXPECT_EQ(manager().getZelvakCount(), 2u);
    EXPECT_EQ(manager().getZelvakBaseInfo(1)->getName(), "a2");
}

TEST_F(ZelvakDataManagerTest, EvolutionRequirementsKeepTheMaterialsPresentInOrder) {
    // In row 1 the second material is -1 and the fourth is missing. Both are dropped and the rest
    // close up in key order, giving 26, 28, 30. Row 3 names a material, but its evolution id is
    // -1.
    load(R"({"id":1,"evolution_zelvak_id":2,"evolution_cost_money":2500,"material_zelvak_id_1":26,
             "material_zelvak_id_2":-1,"material_zelvak_id_3":28,"material_zelvak_id_5":30},
            {"id":2,"evolution_zelvak_id":3},
            {"id":3,"evolution_zelvak_id":-1,"material_zelvak_id_1":26})");
    const auto* first = manager().getZelvakEvolutionRequirementInfo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(first->getBaseZelvakId(), 1);
    EXPECT_EQ(first->getEvolutionZelvakId(), 2);
    EXPECT_EQ(first->getEvolutionCostMoney(), 2500);
    EXPECT_EQ(first->getMaterialZelvakIds(), (std::vector<int>{26, 28, 30}));

    // An evolution target alone is enough for a requirement record; the cost then reads as -1 and
    // there are no materials.
    const auto* second = manager().getZelvakEvolutionRequirementInfo(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getEvolutionCostMoney(), -1);
    EXPECT_TRUE(second->getMaterialZelvakIds().empty());

    EXPECT_EQ(manager().getZelvakEvolutionRequirementInfo(3), nullptr);
    EXPECT_EQ(manager().getEvolutionRequirementList().size(), 2u);
}

TEST_F(ZelvakDataManagerTest, TheCreaturesAreLoadedOncePerRun) {
    load(R"({"id":1,"name":"first"})");
    // The new file is valid, so the refusal comes only from the creatures already in memory. Its
    // second row must not be added either.
    writeList(kPath, R"({"id":1,"name":"second"},{"id":2})");
    EXPECT_FALSE(manager().loadLocalData());
    EXPECT_EQ(manager().getZelvakCount(), 1u);
    EXPECT_EQ(manager().getZelvakBaseInfo(1)->getName(), "first");
}

TEST_F(ZelvakDataManagerTest, AFileThatCannotBeReadLoadsNothing) {
    EXPECT_FALSE(manager().loadLocalData()) << "no file";

    writeMasterFile(kPath, "{\"list\":[{\"id\":1}");
    EXPECT_FALSE(manager().loadLocalData()) << "cut off";

    // Encrypted with another key: the text is noise.
    const std::string json = "{\"list\":[{\"id\":1}]}";
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveStringToFileWithBlowfish(kPath, "another-key", json));
    EXPECT_FALSE(manager().loadLocalData()) << "wrong key";
    EXPECT_EQ(manager().getZelvakCount(), 0u);

    // A document without a list reads, but holds nothing; the real file can still come.
    writeMasterFile(kPath, R"({"rows":[{"id":1}]})");
    // True means only that the document could be parsed, not that there are creatures. A "list"
    // that is an object counts as no list.
    EXPECT_TRUE(manager().loadLocalData());
    writeMasterFile(kPath, R"({"list":{"id":1}})");
    EXPECT_TRUE(manager().loadLocalData());
    EXPECT_EQ(manager().getZelvakCount(), 0u);

    // The first document is complete, but text after it makes the whole file invalid.
    writeMasterFile(kPath, R"({"list":[{"id":1}]} {"list":[]})");
    EXPECT_FALSE(manager().loadLocalData()) << "a second document after the first";

    // None of the attempts above stored a creature, so this load is still allowed. It also shows
    // that a file written without padding can be read.
    writeList(kPath, R"({"id":1})", /*padded=*/false);
    EXPECT_TRUE(manager().loadLocalData());
    EXPECT_EQ(manager().getZelvakCount(), 1u);
}

// A downloaded file may nest without end; the parse must not use the stack for it.
TEST_F(ZelvakDataManagerTest, DeeplyNestedRowsAreSkippedWithoutExhaustingTheStack) {
    // The row is valid JSON with a million arrays inside each other. A parser that called itself
    // for each bracket would run out of stack and end the whole test program.
    const std::size_t depth = 1000000;
    load(R"({"id":1},)" + std::string(depth, '[') + std::string(depth, ']') +
         R"(,{"id":2,"name":[[[[{"a":1}]]]]})");
    EXPECT_EQ(manager().getZelvakCount(), 2u);
    // The nested array is no text, so the name reads as missing while the row itself is kept.
    EXPECT_EQ(manager().getZelvakBaseInfo(2)->getName(), "");
}

// Level-up pace types 0, 1 and 2 bend the curve (exponents 0.6, 1.0, 1.6); any other is flat at the
// maximum.
TEST_F(ZelvakDataManagerTest, GrowthFollowsThePaceTypeCurve) {
    // The ratio is (level - 1) / (max level - 1), and the result is min + (max - min) *
    // ratio^exponent, cut to an int. Level 50 of 99 is 49/98 = 0.5, so pace 2 gives 100 + 900 *
    // 0.5^1.6, about 396.9, hence 396. Level 4 of 10 on pace 1 is 3/9, hence 10 + 30 = 40. Level
    // 120 of 99 gives 119/98 and so passes the maximum.
    const struct {
        int pace, maxLv, level, min, max, expected;
    } cases[] = {
        {0, 99, 50, 100, 1000, 693},  // (int)(100 + 900 * 0.5^0.6)
        {0, 99, 1, 100, 1000, 100},    {0, 99, 99, 100, 1000, 1000},
        {1, 99, 50, 100, 1000, 550},   {1, 10, 4, 10, 100, 40},
        {2, 99, 50, 100, 1000, 396},   {2, 99, 99, 100, 1000, 1000},
        {3, 99, 1, 100, 1000, 1000},   {-1, 99, 50, 100, 1000, 1000},
        {1, 1, 1, 100, 1000, 100},      // max level 1: ratio 0
        {3, 1, 1, 100, 1000, 1000},     // 0^0 is 1
        {1, 99, 120, 100, 1000, 1192},  // past the max level the line goes on
        {0, 99, 0, 100, 1000, 100},     // below level 1: no NaN, the level-1 value
        {0, -1, 5, 100, 1000, 100},     // no max level in the file
    };
    for (const auto& c : cases) {
        ZelvakBaseInfo z;
        z.setLvupPaceType(c.pace);
        z.setMaxLv(c.maxLv);
        // The level goes last in this call but stands before min and max in the table.
        EXPECT_EQ(z.getCurStatus(c.min, c.max, c.level), c.expected)
            << "pace " << c.pace << " max " << c.maxLv << " level " << c.level;
    }
}

// An owned creature needs one turn less per skill level above 1, and at least one.
TEST_F(ZelvakDataManagerTest, SkillTurnsShortenWithTheSkillLevel) {
    // The result is turn - (skill level - 1), held at 1 or more: 10 turns at level 3 give 8, level
    // 10 gives exactly 1, and level 12 would give -1 and is raised to 1.
    const struct {
        int turn, skillLevel, expected;
    } cases[] = {{10, 12, 1}, {10, 3, 8}, {10, 1, 10}, {10, 10, 1}, {10, 11, 1}, {10, 9, 2}, {1, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ZelvakBaseInfo::getSkillTurnAtSkillLevel(c.turn, c.skillLevel), c.expected)
            << c.turn << " at skill level " << c.skillLevel;

    // The battle asks through the species record; an owned creature answers with its own rule.
    struct Owned : ZelvakBaseInfo {
        int skillLevel = 3;
        // Starts from getBaseSkillTurn(), because calling getSkillTurn() here would call this
        // override again without end.
        int getSkillTurn() const override { return getSkillTurnAtSkillLevel(getBaseSkillTurn(), skillLevel); }
    } owned;
    owned.setSkill(1, 10, 4, "");
    // The call goes through a base reference, so it must reach the override: 10 turns at skill
    // level 3 give 8, not the stored 10.
    const ZelvakBaseInfo& base = owned;
    EXPECT_EQ(base.getSkillTurn(), 8);
}

}  // namespace
