#include <gtest/gtest.h>

#include "tests/game/quest/world/WorldHarness.h"

namespace world_test {
namespace {

using Strings = std::vector<std::string>;

// The party: slot 0 fire (attack 100), 1 water (160 with the helper's ×2 on animals), 2 fire (120),
// 5 light (120); recovery 180 in all. Wave 0: an earth enemy of 100 HP and a darkness one of 200, both
// of defence 5.
class WorldTurnTest : public WorldTest {
protected:
    WorldTurnTest() { unlogged.clear(); }
    // Runs erased and hearts, then the board's end of the turn.
    void erase(const std::vector<std::pair<Element, int>>& runs, int hearts) {
        world.onPuzzleSwipeBegan();
        world.onPuzzleSwipeFinished(false, 3);
        world.onPuzzleEvalBegan();
        for (auto [element, count] : runs)
            world.onPuzzleEvalDropChain(element, count, nullptr);
        for (int i = 0; i < hearts; ++i)
            world.onPuzzleEvalRecoveryDrop(nullptr);
        world.onPuzzleEvalFinished(static_cast<int>(runs.size()));
        board.idle = true;
        world.onPuzzleFinished();
    }
};

TEST_F(WorldTurnTest, CombosMultiplyAttacksAndRoundedRecoveryThenAFiveRunHitsAll) {
    startQuest();
    progress().mCurPlayerHP = 4000;
    const size_t from = mark();
    erase({{0, 5}, {1, 3}}, 1);
    EXPECT_EQ(world.getComboCount(), 2);
    EXPECT_EQ(world.getLongestRun(0), 5);
    EXPECT_EQ(world.getLongestRun(1), 3);
    EXPECT_EQ(world.getRecoverySum(), 180);
    run(3.25);  // to the death check
    EXPECT_EQ(logFrom(from), (Strings{
                                 "2.7833 2/7 updateCombo 1",
                                 "2.7833 2/7 updateCombo 2",
                                 "2.7833 2/7 runDropRecoveryAnimation",
                                 // The runs are erased: the board fills and darkens.
                                 "2.7833 2/7 board.fillDrops",
                                 "2.7833 2/7 board.darken",
                                 // Step 1 (×1.0): fire allies carry the five-run's 1.4.
                                 "2.7833 2/8 setAllyAttack 0 140",
                                 "2.7833 2/8 setAllyAttack 1 160",
                                 "2.7833 2/8 setAllyAttack 2 168",
                                 "2.7833 2/8 setRecoveryValueWithAnimation 180",
                                 "2.7833 2/8 sound sound/se/se07_numrolling",
                                 // The orbs arrive (0.25 s) and the heart shows the sum of its moment.
                                 "3.0333 2/8 setAllyAttack 0 140",
                                 "3.0333 2/8 setAllyAttack 2 168",
                                 "3.0333 2/8 setAllyAttack 1 160",
                                 "3.0333 2/8 setRecoveryValueWithAnimation 180",
                                 // Step 2 (×1.2), recovery 216; the light ally takes no part.
                                 "3.2833 2/8 setAllyAttack 0 168",
                                 "3.2833 2/8 setAllyAttack 1 192",
                                 "3.2833 2/8 setAllyAttack 2 202",
                                 "3.2833 2/8 setRecoveryValueWithAnimation 216",
                                 "3.2833 2/8 sound sound/se/se07_numrolling",
                                 "3.7833 2/9 finishCombo",
                                 "3.7833 2/9 sound sound/se/se08_numrolling_end",
                                 // State 9 in that frame. Fire hits all; water finds no enemy it beats
                                 // and takes the one the fire leaves alive.
                                 "3.7833 2/9 runAllyAttackAnimation 0 -1 0 0.00",
                                 "3.7833 2/9 runAllyAttackAnimation 1 1 1 0.05",
                                 "3.7833 2/9 runAllyAttackAnimation 2 -1 0 0.10",
                                 "3.7833 2/9 setPlayerHPWithAnimation 4216",
                                 "3.7833 2/9 runRecoveryEffect",
                                 // Hits at three quarters of 1.45, 1.5 and 1.6: water 192 - 5 on
                                 // darkness, fire 168 x 2 - 5 on earth and 168 - 5 on darkness.
                                 "4.8708 2/0 runEnemyDamageAnimation 1 187 13",
                                 "4.9083 2/0 runEnemyDamageAnimation 0 331 0",
                                 "4.9083 2/0 runEnemyDamageAnimation 1 163 0",
                                 "4.9833 2/0 runEnemyDamageAnimation 0 399 0",
                                 "4.9833 2/0 runEnemyDamageAnimation 1 197 0",
                                 // W = 1.6 + 0.15, then 0.5: the death check.
                                 "6.0333 2/10 killEnemy 0",
                                 "6.0333 2/10 killEnemy 1",
                                 "6.0333 2/10 runAcquireDropMoneyAnimation 1",
                             }));
}

TEST_F(WorldTurnTest, TargetLockTakesSingleAttacksAndATapAgainFreesIt) {
    startQuest();
    world.onEnemyTapped(0);
    EXPECT_EQ(progress().mCurTargetEnemyIdx, 0);
    world.onEnemyTapped(5);  // no such enemy
    EXPECT_EQ(progress().mCurTargetEnemyIdx, 0);
    world.onEnemyTapped(0);
    EXPECT_EQ(progress().mCurTargetEnemyIdx, -1);
    world.onEnemyTapped(1);
    EXPECT_EQ(progress().mCurTargetEnemyIdx, 1);
    EXPECT_EQ(logFrom(0, "TargetEnemy"), (Strings{
                                             "2.7833 2/4 runTargetEnemyAnimation 0",
                                             "2.7833 2/4 hideTargetEnemyAnimation",
                                             "2.7833 2/4 runTargetEnemyAnimation 1",
                                         }));
    // Water would take the lowest HP; the lock sends it to enemy 1.
    erase({{1, 3}}, 0);
    run(2);
    EXPECT_EQ(logFrom(0, "runAllyAttackAnimation"),
              (Strings{"3.2833 2/9 runAllyAttackAnimation 1 1 1 0.05"}));
    // Taps count only in the player's move.
    world.onEnemyTapped(0);
    EXPECT_EQ(progress().mCurTargetEnemyIdx, 1);
}

TEST_F(WorldTurnTest, TurnWithoutRunsOrHeartsAttacksAndHealsNothing) {
    startQuest();
    progress().mCurPlayerHP = 4000;
    world.onPuzzleEvalRecoveryDrop(nullptr);  // hearts only
    EXPECT_EQ(world.getRecoverySum(), 180);
    erase({}, 0);
    run(1);
    EXPECT_EQ(logFrom(0, "runAllyAttackAnimation"), Strings{});
    EXPECT_EQ(progress().mCurPlayerHP, 4180);
}

}  // namespace
}  // namespace world_test

namespace world_test {
namespace {

TEST_F(WorldTurnTest, WithstandKeepsOneHPOnceAndTheNextLethalStrikeKills) {
    startQuest();
    progress().mCurPlayerHP = 30;
    progress().mWithstandCount = 1;
    progress().getEnemyZelvakInfo(0)->setAttackCountdown(1);  // two strikes of 30
    erase({}, 0);
    run(3);
    EXPECT_EQ(logFrom(0, "Withstand"), (Strings{"3.4292 2/0 runWithstandEffect"}));
    EXPECT_EQ(logFrom(0, "setPlayerHPWithAnimation"), (Strings{
                                                          "3.4292 2/0 setPlayerHPWithAnimation 1",
                                                          "3.9292 2/0 setPlayerHPWithAnimation 0",
                                                      }));
    EXPECT_EQ(progress().mWithstandCount, 0);
    EXPECT_EQ(world.getSequence(), World::GameOver);
}

TEST_F(WorldTurnTest, PoisonAtTheTurnEndCanKillTheLastEnemy) {
    startQuest();
    auto* e0 = progress().getEnemyZelvakInfo(0);
    auto* e1 = progress().getEnemyZelvakInfo(1);
    e0->setCurrentHP(0);  // falls at the death check
    e1->setCurrentHP(4);
    e1->setAttackCountdown(3);
    Fenwaro::Data::QuestZelvakState poison;
    poison.kind = Fenwaro::Constants::Zelvak::Poison;
    poison.value = 2.5f;
    poison.duration = poison.remainingTurns = 3;
    e1->addState(poison);
    e1->addState(poison);
    const size_t from = mark();
    erase({}, 0);
    run(4);
    EXPECT_EQ(logFrom(from, "Enemy"), (Strings{
                                          "3.3000 2/10 killEnemy 0",
                                          // No strike (countdown 3); poison int(2.5) = 2, int(4.5) = 4.
                                          "4.4333 2/13 runEnemyDamageAnimation 1 4 0",
                                          // The death check after the poison, then the turn end moves on.
                                          "4.7833 2/0 killEnemy 1",
                                          "6.2833 2/1 setEnemyHP 0 300",
                                          "6.2833 2/1 setEnemyAttackInterval 0 3",
                                      }));
}

}  // namespace
}  // namespace world_test

#include "game/data/master/SkillDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace world_test {
namespace {

TEST_F(WorldTurnTest, ExtraAttackLeaderStrikesAfterTheOthersWithItsOwnAttack) {
    // The party leader's skill becomes an extra attack.
    const std::string skills = R"({"list":[{"id":1,"skill_type":7},
        {"id":2,"skill_type":1,"target_element":6,"target_race":1,"magnification":2.0}]})";
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
        "res/dat/boss_skill_list.dat", Fenwaro::DLResourcesPath::getDataFileBFKey(), skills.data(),
        skills.size()));
    ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadBossSkillList(
        "res/dat/boss_skill_list.dat"));
    startQuest();
    const size_t from = mark();
    erase({{1, 3}}, 0);
    run(0.6);
    // Water takes the weakest enemy (75 predicted off its 100); the fire leader then aims at what it
    // beats, after 1.25 x (1.45 + 0.15), for 100 x 2 - 5.
    EXPECT_EQ(logFrom(from, "runAllyAttackAnimation"), (Strings{
                                                           "3.2833 2/9 runAllyAttackAnimation 1 0 1 0.05",
                                                           "3.2833 2/9 runAllyAttackAnimation 0 0 0 2.00",
                                                       }));
    run(3);
    EXPECT_EQ(logFrom(from, "runEnemyDamageAnimation"), (Strings{
                                                            "4.3708 2/0 runEnemyDamageAnimation 0 75 25",
                                                            "5.6833 2/0 runEnemyDamageAnimation 0 195 0",
                                                        }));
}

// A talisman of a creature the master data does not know flies as the plain one and still counts.
TEST_F(WorldTurnTest, UnknownCreaturesTalismanIsThePlainOne) {
    engine::ValueMap answer = questAnswer();
    auto& battles = answer.at("data").asValueMap().at("battles").asValueVector();
    battles.front().asValueMap().at("enemies").asValueVector().front().asValueMap()["drop_zelvak_id"] = 999;
    startQuest(answer);
    killWave();
    erase({}, 0);
    run(5);
    EXPECT_EQ(logFrom(0, "runAcquireDrop"), (Strings{
                                                "2.8167 2/10 runAcquireDropOfudaAnimation 0 rarity 1",
                                                "2.8167 2/10 runAcquireDropMoneyAnimation 1",
                                            }));
    EXPECT_EQ(progress().mOfudaZelvakIds, std::vector<int>{999});
    EXPECT_EQ(progress().mCurGetOfudaCount, 1);
    EXPECT_EQ(progress().mCurGetCoinCount, 11 + 11 + 40);
}

}  // namespace
}  // namespace world_test
