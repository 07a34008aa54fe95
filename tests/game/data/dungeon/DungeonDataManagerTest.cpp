/*
 * Drives two dungeon stores through their public lookups, feeding one an encrypted list written to
 * a temporary directory and the other value maps built in memory. The file route merges by id, so
 * repeated loads keep and update records, whereas a server update replaces the previous list. The
 * two routes also fill absent fields differently, so the defaults are checked on both. The last
 * test joins them through the lookup helper, which prefers a special dungeon and falls back to the
 * master one.
 */
#include "game/data/dungeon/DungeonDataManager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/SPDungeonDataManager.h"
#include "tests/game/data/master/MasterDataTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Fenwaro::Data::DungeonInfo;
using Fenwaro::Data::StageInfo;
using Fenwaro::Data::Local::DungeonDataManager;
using Fenwaro::Data::Server::SPDungeonDataManager;
namespace Dungeon = Fenwaro::Constants::Dungeon;

const std::string kPath = "res/dat/dungeon_list.dat";

DungeonDataManager& manager() {
    return *DungeonDataManager::getInstance();
}

class DungeonDataManagerTest : public master_test::MasterDataTest {
protected:
    // Writes the rows first because loadLocalData takes its input from the file. A failed ASSERT
    // in here returns from this helper and not from the calling test, so the test body goes on and
    // its own null checks still matter.
    void load(const std::string& rows) {
        writeList(kPath, rows);
        ASSERT_TRUE(manager().loadLocalData());
    }
};

TEST_F(DungeonDataManagerTest, MasterRowsAndTheirStages) {
    // Of the three entries under stages, the bare string is not an object and is dropped, which
    // leaves the two counted below. Stage 202 carries nothing but an id and so shows the default
    // of each field.
    load(R"({"id":2,"name":"ほのおの洞窟","background_image_id":4,"category":2,"playable_week_day":3,
             "playable_start_time":"2026-01-01T00:00:00","playable_end_time":"2026-01-02T12:30:00",
             "exp_bonus_week_day":3,
             "stages":[{"id":201,"name":"入口","required_stamina":5,"battle_count":3,"effect_element":1},
                       {"id":202},"not a stage"]})");
    const DungeonInfo* d = manager().getDungeonInfo(2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getName(), "ほのおの洞窟");
    EXPECT_EQ(d->getBackgroundImageId(), 4);
    EXPECT_EQ(d->getCategory(), Dungeon::Weekday);
    EXPECT_EQ(d->getPlayableWeekDay(), 3);
    EXPECT_EQ(d->getPlayableStartTime(), 1767225600);
    // The end is half past twelve on the next day: 24 + 12 hours make 36, plus 30 minutes. The
    // text names no zone and is read as UTC.
    EXPECT_EQ(d->getPlayableEndTime(), 1767225600 + 36 * 3600 + 30 * 60);
    EXPECT_EQ(d->getBonusType(), Dungeon::ExpBonus);
    EXPECT_EQ(d->getBonusWeekDay(), 3);
    // A weekday bonus has no dated term, so both bonus times stay at -1.
    EXPECT_EQ(d->getBonusStartTime(), -1);
    EXPECT_EQ(d->getBonusEndTime(), -1);
    ASSERT_EQ(d->getStages().size(), 2u);

    const StageInfo* s = manager().getStageInfo(2, 201);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getName(), "入口");
    EXPECT_EQ(s->getRequiredStamina(), 5);
    EXPECT_EQ(s->getBattleCount(), 3);
    EXPECT_EQ(s->getEffectElement(), 1);

    const StageInfo* bare = manager().getStageInfo(2, 202);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getName(), "");
    EXPECT_EQ(bare->getRequiredStamina(), -1);
    EXPECT_EQ(bare->getBattleCount(), -1);
    // Absent numbers in a master stage become -1, except the element, which becomes 7. A special
    // dungeon's stage gives 0 for the same absent keys.
    EXPECT_EQ(bare->getEffectElement(), 7);

    EXPECT_EQ(manager().getStageInfo(2, 203), nullptr);
    // The dungeon is part of the key, so a known stage id under an unknown dungeon gives null.
    EXPECT_EQ(manager().getStageInfo(3, 201), nullptr);
    EXPECT_EQ(manager().getDungeonInfo(1), nullptr);
}

TEST_F(DungeonDataManagerTest, MissingKeysGiveTheMasterDefaults) {
    load(R"({"id":1})");
    const DungeonInfo* d = manager().getDungeonInfo(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getName(), "");
    EXPECT_EQ(d->getBackgroundImageId(), -1);
    EXPECT_EQ(d->getCategory(), Dungeon::Normal);
    EXPECT_EQ(d->getBonusType(), Dungeon::NoBonus);
    EXPECT_EQ(d->getBonusWeekDay(), Dungeon::NoWeekday);
    EXPECT_EQ(d->getPlayableWeekDay(), Dungeon::NoWeekday);
    EXPECT_EQ(d->getPlayableStartTime(), 0) << "no time means always";
    EXPECT_EQ(d->getPlayableEndTime(), 0);
    EXPECT_TRUE(d->getStages().empty());
}

// The first of the stamina, drop and exp weekdays that is set decides the bonus.
TEST_F(DungeonDataManagerTest, TheFirstBonusWeekdaySetWins) {
    load(R"({"id":1,"stamina_bonus_week_day":3,"drop_bonus_week_day":5},
            {"id":2,"stamina_bonus_week_day":-1,"drop_bonus_week_day":5,"exp_bonus_week_day":6},
            {"id":3,"exp_bonus_week_day":0},
            {"id":4,"stamina_bonus_week_day":-1,"drop_bonus_week_day":-1,"exp_bonus_week_day":-1})");
    // Dungeon 2 shows that -1 counts as not set: stamina is passed over and drop's 5 is taken
    // ahead of exp's 6. Dungeon 3 shows that 0 is a real weekday, so testing for a positive number
    // would lose its bonus. Dungeon 4 ends up the same as a row without the keys.
    const struct {
        int id, type, weekday;
    } cases[] = {{1, Dungeon::StaminaBonus, 3},
                 {2, Dungeon::DropBonus, 5},
                 {3, Dungeon::ExpBonus, 0},
                 {4, Dungeon::NoBonus, Dungeon::NoWeekday}};
    for (const auto& c : cases) {
        const DungeonInfo* d = manager().getDungeonInfo(c.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getBonusType(), c.type) << c.id;
        EXPECT_EQ(d->getBonusWeekDay(), c.weekday) << c.id;
    }
}

TEST_F(DungeonDataManagerTest, ReloadingUpdatesRecordsInPlace) {
    load(R"({"id":5,"name":"old","stages":[{"id":1,"required_stamina":3},{"id":2}]},{"id":1,"name":"one"})");
    const DungeonInfo* before = manager().getDungeonInfo(5);
    // This load names dungeon 5 twice. The first row updates stage 2 and adds stage 3; the second
    // changes the name and, having no stages key, leaves the stages alone. With stage 1 from the
    // earlier load that makes three.
    load(R"({"id":5,"name":"new","stages":[{"id":2,"required_stamina":9},{"id":3}]},
            {"id":5,"name":"again"})");
    EXPECT_EQ(manager().getDungeonInfoList().size(), 2u);
    EXPECT_EQ(manager().getDungeonInfo(5), before) << "the same record, updated";
    EXPECT_EQ(before->getName(), "again");
    ASSERT_EQ(before->getStages().size(), 3u);
    EXPECT_EQ(manager().getStageInfo(5, 1)->getRequiredStamina(), 3)
        << "a stage the file no longer lists stays";
    EXPECT_EQ(manager().getStageInfo(5, 2)->getRequiredStamina(), 9);
    EXPECT_EQ(manager().getDungeonInfo(1)->getName(), "one");

    // The JSON stops inside the list, so it cannot be parsed. The load reports false and the two
    // records held before are still there.
    writeMasterFile(kPath, "{\"list\":[");
    EXPECT_FALSE(manager().loadLocalData());
    EXPECT_EQ(manager().getDungeonInfoList().size(), 2u);
}

// Starts from id 1001 and a name, then lays the given fields over them. Assigning through m[k]
// lets a caller replace the id, as the cases with -1 and 1002 do; insert would keep the default.
ValueMap specialDungeon(ValueMap fields) {
    ValueMap m{{"id", Value(1001)}, {"name", Value("降臨")}};
    for (auto& [k, v] : fields)
        m[k] = v;
    return m;
}

TEST_F(DungeonDataManagerTest, SpecialDungeonsFromTheServer) {
    ValueVector stages{Value(ValueMap{{"id", Value(11)},
                                      {"name", Value("超級")},
                                      {"required_stamina", Value(25)},
                                      {"battle_count", Value(5)},
                                      {"effect_element", Value(4)}}),
                       Value(ValueMap{{"name", Value("no id")}}), Value(ValueMap{{"id", Value(12)}}),
                       Value(3)};
    // Category 0 and weekday 2 in the input do not survive, since a special dungeon is placed in
    // Event and has no weekday. The drop term is used although an exp start is also present.
    auto d = DungeonInfo::createWithSpecialDungeonData(
        specialDungeon({{"playable_start_time", Value("2026-01-01T00:00:00")},
                        {"playable_end_time", Value("2026-01-31T23:59:59")},
                        {"drop_bonus_start_time", Value("2026-01-03T00:00:00")},
                        {"drop_bonus_end_time", Value("2026-01-05T00:00:00")},
                        {"exp_bonus_start_time", Value("2026-01-10T00:00:00")},
                        {"category", Value(0)},
                        {"playable_week_day", Value(2)},
                        {"stages", Value(stages)}}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getId(), 1001);
    EXPECT_EQ(d->getCategory(), Dungeon::Event) << "always special";
    EXPECT_EQ(d->getBackgroundImageId(), 0);
    EXPECT_EQ(d->getPlayableWeekDay(), Dungeon::NoWeekday);
    EXPECT_EQ(d->getBonusWeekDay(), Dungeon::NoWeekday);
    EXPECT_EQ(d->getPlayableStartTime(), 1767225600);
    // 31 whole days less one second is 23:59:59 on the 31st.
    EXPECT_EQ(d->getPlayableEndTime(), 1767225600 + 31 * 86400 - 1);
    EXPECT_EQ(d->getBonusType(), Dungeon::DropBonus);
    EXPECT_EQ(d->getBonusStartTime(), 1767225600 + 2 * 86400);
    EXPECT_EQ(d->getBonusEndTime(), 1767225600 + 4 * 86400);

    ASSERT_EQ(d->getStages().size(), 2u) << "stages without an id are left out";
    EXPECT_EQ(d->getStageInfo(11)->getRequiredStamina(), 25);
    const StageInfo* bare = d->getStageInfo(12);
    EXPECT_EQ(bare->getRequiredStamina(), 0);
    EXPECT_EQ(bare->getBattleCount(), 0);
    EXPECT_EQ(bare->getEffectElement(), 0);

    auto plain = DungeonInfo::createWithSpecialDungeonData(specialDungeon({}));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getBonusType(), Dungeon::NoBonus);
    EXPECT_EQ(plain->getBonusStartTime(), -1);
    EXPECT_EQ(plain->getBonusEndTime(), -1);

    // An absent id and an id of -1 are refused alike, with null in place of a record.
    EXPECT_EQ(DungeonInfo::createWithSpecialDungeonData(ValueMap{{"name", Value("x")}}), nullptr);
    EXPECT_EQ(DungeonInfo::createWithSpecialDungeonData(specialDungeon({{"id", Value(-1)}})), nullptr);
}

TEST_F(DungeonDataManagerTest, SpecialDungeonsAreReplacedAsAWholeAndFoundFirst) {
    // Id 1001 is put in both stores under different names, so the name that comes back tells which
    // store the helper used.
    load(R"({"id":1001,"name":"master"},{"id":1,"name":"normal"})");
    auto& special = *SPDungeonDataManager::getInstance();
    // The string and the map with id -1 are skipped without spoiling the rest of the list, so four
    // entries give two dungeons.
    special.updateSPDungeonList(
        {Value(specialDungeon({})), Value("junk"), Value(ValueMap{{"id", Value(-1)}}),
         Value(specialDungeon(
             {{"id", Value(1002)}, {"stages", Value(ValueVector{Value(ValueMap{{"id", Value(7)}})})}}))});
    EXPECT_EQ(special.getDungeonInfoList().size(), 2u);
    EXPECT_EQ(Fenwaro::Data::Helper::getDungeonInfo(1001)->getName(), "降臨");
    EXPECT_EQ(Fenwaro::Data::Helper::getDungeonInfo(1)->getName(), "normal");
    EXPECT_EQ(Fenwaro::Data::Helper::getDungeonInfo(2), nullptr);
    EXPECT_NE(special.getStageInfo(1002, 7), nullptr);
    EXPECT_EQ(special.getStageInfo(1001, 7), nullptr);

    special.updateSPDungeonList({Value(specialDungeon({{"id", Value(1003)}}))});
    // The new list holds 1003 alone. With the special 1001 gone as well, the helper reaches the
    // master row that had been hidden behind it.
    EXPECT_EQ(special.getDungeonInfo(1002), nullptr);
    EXPECT_EQ(Fenwaro::Data::Helper::getDungeonInfo(1001)->getName(), "master");
}

}  // namespace
