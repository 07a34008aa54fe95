/*
 * Checks how experience totals turn into levels, progress ratios and remaining amounts, for
 * creatures and for the player. Creature queries take a ZelvakBaseInfo whose experience type picks
 * the rows and whose max level caps the result; player queries start from the level itself. Both
 * tables are written to files by the fixture and read in one loadLocalData call, and a later load
 * merges rows by id. Where no next level exists, the answer depends on the method, so each one is
 * pinned separately.
 */
#include "game/data/level/LevelDataManager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/master/ZelvakDataManager.h"
#include "tests/game/data/master/MasterDataTestSupport.h"

namespace {

using Fenwaro::Data::ZelvakBaseInfo;
using Fenwaro::Data::Local::LevelDataManager;
using Fenwaro::Data::Local::ZelvakDataManager;

const std::string kPlayerPath = "res/dat/player_level_list.dat";
const std::string kZelvakPath = "res/dat/zelvak_level_list.dat";

LevelDataManager& levels() {
    return *LevelDataManager::getInstance();
}

// Creature levels: exp type 1 for levels 1-5 and 60, interleaved with exp type 2 (levels 1-3, whose
// levels 2 and 3 need the same experience). Player levels 1-4, the last two needing the same.
class LevelDataManagerTest : public master_test::MasterDataTest {
protected:
    // Player level 2 is filed ahead of level 1, so a lookup by position would return the wrong
    // row. The creatures are filled in by hand, since an experience type and a max level are
    // enough for these queries.
    LevelDataManagerTest() {
        writeList(kZelvakPath, R"(
            {"id":1,"level":1,"exp":0,"exp_type":1},   {"id":2,"level":1,"exp":0,"exp_type":2},
            {"id":3,"level":2,"exp":100,"exp_type":1}, {"id":4,"level":2,"exp":50,"exp_type":2},
            {"id":5,"level":3,"exp":300,"exp_type":1}, {"id":6,"level":3,"exp":50,"exp_type":2},
            {"id":7,"level":4,"exp":600,"exp_type":1}, {"id":8,"level":5,"exp":1000,"exp_type":1},
            {"id":9,"level":60,"exp":5000,"exp_type":1})");
        writeList(kPlayerPath, R"({"id":2,"level":2,"cost":22,"stamina":11,"exp":10},
                                  {"id":1,"level":1,"cost":20,"stamina":10,"exp":0},
                                  {"id":3,"level":3,"cost":24,"stamina":12,"exp":40},
                                  {"id":4,"level":4,"cost":26,"stamina":13,"exp":40})");
        EXPECT_TRUE(levels().loadLocalData());
        mFive.setExpType(1);
        mFive.setMaxLv(5);
        mFifty.setExpType(1);
        mFifty.setMaxLv(50);
        mFlat.setExpType(2);
        mFlat.setMaxLv(3);
    }

    // mFive has a row at its cap, the cap of mFifty falls in the gap between rows 5 and 60, and
    // mFlat reaches its cap at the same experience as the level below.
    ZelvakBaseInfo mFive, mFifty, mFlat;
};

TEST_F(LevelDataManagerTest, LevelAtAnExperience) {
    // The last row whose experience is reached gives the level, and the max level then caps it.
    // For mFifty, 4999 stops at row 5, while 5000 reaches row 60 and is cut to 50.
    const struct {
        const ZelvakBaseInfo* creature;
        int exp, expected;
    } cases[] = {
        {&mFive, 0, 1},    {&mFive, 99, 1},    {&mFive, 100, 2},   {&mFive, 999, 4},
        {&mFive, 1000, 5}, {&mFive, 99999, 5}, {&mFifty, 4999, 5}, {&mFifty, 5000, 50},  // capped, row 60
        {&mFive, -10, 1},  // below the first row
        {&mFlat, 50, 3},   // the last row reached, in table order
        {nullptr, 500, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levels().getLevel(c.creature, c.exp), c.expected) << "exp " << c.exp;
}

TEST_F(LevelDataManagerTest, NextLevelIsNotCapped) {
    // The last two arguments are the current experience and the gain: 1000 + 4000 reaches row 60,
    // and the creature's cap of 50 is not applied.
    EXPECT_EQ(levels().getNextLevel(&mFifty, 5, 1000, 4000), 60);
    EXPECT_EQ(levels().getNextLevel(&mFive, 2, 100, 250), 3);
    EXPECT_EQ(levels().getNextLevel(&mFive, 2, 100, 0), 2);
    EXPECT_EQ(levels().getNextLevel(&mFive, 5, 1000, 100), -1) << "already at the max level";
    EXPECT_EQ(levels().getNextLevel(&mFive, 1, -100, 50), -1) << "no row reached";
    // The sum is 4294966000, above the int limit of 2147483647, so it has to be formed in a wider
    // type. Wrapped to a negative number it would reach no row and give -1.
    EXPECT_EQ(levels().getNextLevel(&mFive, 1, 2147483000, 2147483000), 60) << "no overflow";
}

TEST_F(LevelDataManagerTest, ProgressInsideALevel) {
    // 200 lies in level 2, which runs from 100 to 300, so the ratio is (200 - 100) / (300 - 100) =
    // 0.5.
    EXPECT_FLOAT_EQ(levels().getCurrentZelvakEXPRatio(&mFive, 200), 0.5f);
    EXPECT_FLOAT_EQ(levels().getCurrentZelvakEXPRatio(&mFive, 100), 0.0f);
    EXPECT_FLOAT_EQ(levels().getCurrentZelvakEXPRatio(&mFive, 1000), 1.0f) << "max level";
    EXPECT_FLOAT_EQ(levels().getCurrentZelvakEXPRatio(&mFifty, 1500), 0.0f) << "no row for level 6";
    EXPECT_FLOAT_EQ(levels().getCurrentZelvakEXPRatio(&mFlat, 50), 1.0f);
    EXPECT_EQ(levels().getCurrentZelvakRemainEXP(&mFive, 250), 50);
    EXPECT_EQ(levels().getCurrentZelvakRemainEXP(&mFive, 1000), 0);
    EXPECT_EQ(levels().getCurrentZelvakRemainEXP(&mFifty, 1500), 0);
    EXPECT_EQ(levels().getCurrentZelvakRemainEXP(nullptr, 10), 0);

    // A table whose level 3 comes before level 2 at the same experience: no division by zero.
    writeList(kZelvakPath,
              R"({"id":20,"level":1,"exp":0,"exp_type":3},{"id":21,"level":3,"exp":80,"exp_type":3},
                              {"id":22,"level":2,"exp":80,"exp_type":3})");
    ASSERT_TRUE(levels().loadLocalData());
    // Levels 3 and 2 both need 80 and the later row wins, so the creature is level 2 and the span
    // to level 3 is 80 - 80 = 0. A max level of 5 keeps this case apart from the one for a
    // creature at its cap.
    ZelvakBaseInfo odd;
    odd.setExpType(3);
    odd.setMaxLv(5);
    ASSERT_EQ(levels().getLevel(&odd, 80), 2);
    EXPECT_FLOAT_EQ(levels().getCurrentZelvakEXPRatio(&odd, 80), 1.0f);
}

TEST_F(LevelDataManagerTest, ExperienceAnOwnedCreatureNeeds) {
    // The flag picks the starting point: level 3 needs 300, which is 150 more than the current 150
    // and 200 more than level 2's own 100.
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(&mFive, 2, 150, false), 150);
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(&mFive, 2, 150, true), 200) << "from the start of level 2";
    // Where no next level can be given the answer is -1, while getCurrentZelvakRemainEXP gives 0
    // in the same situations.
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(&mFive, 5, 1000, false), -1);
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(&mFifty, 5, 1000, false), -1) << "no row for level 6";
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(nullptr, 1, 0, false), -1);
}

TEST_F(LevelDataManagerTest, PlayerLevels) {
    ASSERT_NE(levels().getUserLevelInfo(1), nullptr);
    EXPECT_EQ(levels().getUserLevelInfo(1)->getCost(), 20) << "found by id, though filed second";
    EXPECT_EQ(levels().getUserLevelInfo(2)->getStamina(), 11);
    EXPECT_EQ(levels().getUserLevelInfo(0), nullptr);
    EXPECT_EQ(levels().getUserLevelInfo(5), nullptr);

    // Level 2 starts at 10, so 4 leaves 6 to go. A 0 is a real answer, for a level whose successor
    // needs the same 40, and differs from the -1 at the top.
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(1, 4), 6);
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(3, 40), 0);
    EXPECT_EQ(levels().getRequiredEXPToNextLevel(4, 40), -1) << "top of the table";
    // (25 - 10) / (40 - 10) = 0.5. A span of zero counts as full, but the top player level gives
    // 0, the opposite of a creature at its max level.
    EXPECT_FLOAT_EQ(levels().getCurrentEXPRatio(2, 25), 0.5f);
    EXPECT_FLOAT_EQ(levels().getCurrentEXPRatio(3, 40), 1.0f) << "levels 3 and 4 need the same";
    EXPECT_FLOAT_EQ(levels().getCurrentEXPRatio(4, 40), 0.0f);
}

TEST_F(LevelDataManagerTest, CreatureRowsByMasterId) {
    // The lookup depends on the creature's experience type, so the creature list must be loaded as
    // well. Level 3 needs 300 under type 1 and 50 under type 2.
    writeList("res/dat/zelvak_list.dat", R"({"id":1,"exp_type":1,"max_lv":5},{"id":2,"exp_type":2})");
    ASSERT_TRUE(ZelvakDataManager::getInstance()->loadLocalData());
    ASSERT_NE(levels().getZelvakLevelInfo(1, 3), nullptr);
    EXPECT_EQ(levels().getZelvakLevelInfo(1, 3)->getExp(), 300);
    EXPECT_EQ(levels().getZelvakLevelInfo(2, 3)->getExp(), 50);
    EXPECT_EQ(levels().getZelvakLevelInfo(1, 6), nullptr);
    EXPECT_EQ(levels().getZelvakLevelInfo(3, 1), nullptr) << "unknown creature";
}

TEST_F(LevelDataManagerTest, ReloadsUpdateRowsInPlaceAndAMissingFileChangesNothing) {
    // Id 3 is updated and id 10 is added, so nine rows become ten. Level 2 now starts at 120,
    // which moves a total of 110 from level 2 down to level 1.
    writeList(kZelvakPath,
              R"({"id":3,"level":2,"exp":120,"exp_type":1},{"id":10,"level":6,"exp":2000,"exp_type":1})");
    ASSERT_TRUE(levels().loadLocalData());
    EXPECT_EQ(levels().getZelvakLevelInfoList().size(), 10u);
    EXPECT_EQ(levels().getLevel(&mFive, 110), 1);
    EXPECT_EQ(levels().getUserLevelInfoList().size(), 4u);

    Keltra::FileUtils::getInstance()->removeFileWithinWD(kPlayerPath);
    writeList(kZelvakPath, R"({"id":11,"level":7,"exp":3000,"exp_type":1})");
    EXPECT_FALSE(levels().loadLocalData());
    EXPECT_EQ(levels().getZelvakLevelInfoList().size(), 10u) << "the creature file is not read either";
    EXPECT_EQ(levels().getUserLevelInfoList().size(), 4u);
}

}  // namespace
