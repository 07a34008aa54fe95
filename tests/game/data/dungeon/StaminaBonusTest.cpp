/*
 * Checks the stamina cost of a stage under a movable clock, for weekday bonuses and for bonuses
 * with a dated term. The fixture installs its clock and fills both dungeon stores; a test then
 * calls setNow before asking for a cost. Weekday bonuses follow the device's local day, while
 * dated terms compare absolute time. Halving drops the fraction, so 5 becomes 2 and 25 becomes 12.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Clock.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/SPDungeonDataManager.h"
#include "tests/game/data/master/MasterDataTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Fenwaro::Data::Helper::getStaminaConsideredBonusType;

constexpr std::int64_t kWednesday = 1767744000;  // 2026-01-07T00:00:00Z
constexpr std::int64_t kDay = 86400;

// Dungeon 1 halves stamina on Wednesdays, dungeon 2 gives drops on Wednesdays, dungeon 3 has no bonus;
// special dungeon 1001 halves stamina from Wednesday 00:00 to Thursday 00:00 (UTC).
class StaminaBonusTest : public master_test::MasterDataTest {
protected:
    // The installed clock is a pointer to a member, so it must not outlive the fixture. The load
    // is checked with EXPECT because gtest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    StaminaBonusTest() {
        engine::setClock(&mClock);
        writeList("res/dat/dungeon_list.dat",
                  R"({"id":1,"category":0,"stamina_bonus_week_day":3,"drop_bonus_week_day":5,
                      "stages":[{"id":1,"required_stamina":5},{"id":2,"required_stamina":1}]},
                     {"id":2,"category":2,"drop_bonus_week_day":3,"stages":[{"id":1,"required_stamina":5}]},
                     {"id":3,"stages":[{"id":1,"required_stamina":5}]},
                     {"id":4,"category":5,"stamina_bonus_week_day":3,"stages":[{"id":1,"required_stamina":5}]})");
        EXPECT_TRUE(Fenwaro::Data::Local::DungeonDataManager::getInstance()->loadLocalData());
        ValueVector stages{Value(ValueMap{{"id", Value(1)}, {"required_stamina", Value(25)}})};
        Fenwaro::Data::Server::SPDungeonDataManager::getInstance()->updateSPDungeonList(
            {Value(ValueMap{{"id", Value(1001)},
                            {"stamina_bonus_start_time", Value("2026-01-07T00:00:00")},
                            {"stamina_bonus_end_time", Value("2026-01-08T00:00:00")},
                            {"stages", Value(stages)}})});
    }
    // Clears the pointer while mClock still exists; members are destroyed after this body, and a
    // clock left installed would dangle.
    ~StaminaBonusTest() override { engine::setClock(nullptr); }

    // The product needs 64 bits, as 1767744000 * 1000 is far past a 32-bit int. The offset is set
    // on each call, so one from an earlier case does not carry over.
    void setNow(std::int64_t seconds, long utcOffset = 0) {
        mClock.setEpochMilliseconds(seconds * 1000);
        mClock.setUtcOffsetSeconds(utcOffset);
    }

    engine::VirtualClock mClock;
};

TEST_F(StaminaBonusTest, WeekdayBonusHalvesStaminaOnItsLocalWeekday) {
    // Dungeon 4 has the Wednesday stamina bonus but category 5, and still costs the full 5. A
    // result of 0 has two sources: a cost of 1 halved, and an unknown dungeon or stage.
    const struct {
        const char* when;
        std::int64_t now;
        long utcOffset;
        int dungeon, stage, expected;
    } cases[] = {
        {"Wednesday", kWednesday + 12 * 3600, 0, 1, 1, 2},
        {"Wednesday, 1 stamina", kWednesday + 12 * 3600, 0, 1, 2, 0},
        {"Thursday", kWednesday + kDay + 1, 0, 1, 1, 5},
        {"Tuesday 23:59", kWednesday - 60, 0, 1, 1, 5},
        // Tuesday 20:00 UTC is Wednesday 05:00 at UTC+9: the device's weekday counts.
        {"Wednesday local, Tuesday UTC", kWednesday - 4 * 3600, 9 * 3600, 1, 1, 2},
        {"Thursday local, Wednesday UTC", kWednesday + 20 * 3600, 9 * 3600, 1, 1, 5},
        {"a drop bonus day", kWednesday + 60, 0, 2, 1, 5},
        {"no bonus", kWednesday + 60, 0, 3, 1, 5},
        {"another category", kWednesday + 60, 0, 4, 1, 5},
        {"unknown stage", kWednesday + 60, 0, 1, 9, 0},
        {"unknown dungeon", kWednesday + 60, 0, 99, 1, 0},
    };
    for (const auto& c : cases) {
        setNow(c.now, c.utcOffset);
        EXPECT_EQ(getStaminaConsideredBonusType(c.dungeon, c.stage), c.expected) << c.when;
    }
}

TEST_F(StaminaBonusTest, SpecialBonusRunsStrictlyBetweenItsTimes) {
    // Both ends are excluded: the discount holds from kWednesday + 1 through kWednesday + 86399,
    // and the two boundary seconds cost the full 25.
    const struct {
        const char* when;
        std::int64_t now;
        int expected;
    } cases[] = {
        {"at the start", kWednesday, 25},
        {"one second in", kWednesday + 1, 12},
        {"last second", kWednesday + kDay - 1, 12},
        {"at the end", kWednesday + kDay, 25},
        {"ended one second ago", kWednesday + kDay + 1, 25},
        {"before", kWednesday - 3600, 25},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(getStaminaConsideredBonusType(1001, 1), c.expected) << c.when;
    }
    // The local time zone plays no part in a special dungeon's term.
    setNow(kWednesday - 3600, 9 * 3600);
    // Tuesday 23:00 UTC is already Wednesday 08:00 at UTC+9, yet the term has not begun in
    // absolute time.
    EXPECT_EQ(getStaminaConsideredBonusType(1001, 1), 25);
}

}  // namespace
