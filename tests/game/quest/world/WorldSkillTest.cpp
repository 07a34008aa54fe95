#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/master/SkillDataManager.h"
#include "game/scenes/quest/world/WorldController.h"
#include "tests/game/quest/world/WorldHarness.h"

namespace world_test {
namespace {

using Strings = std::vector<std::string>;
namespace Z = Fenwaro::Constants::Zelvak;

// Skills on the fixture's party: every species carries skill 1 (5 turns), written here per test. Slot 0
// is the fire leader (attack 100); wave 0 is an earth enemy (100 HP, countdown 2) and a darkness one
// (200 HP, countdown 1), both of defence 5. The fire leader's skill target is the earth enemy.
class WorldSkillTest : public WorldTest {
protected:
    // Skill 1 with these fields (JSON members after the id), ready on slot 0.
    void giveSkill(const std::string& fields) {
        const std::string json = R"({"list":[{"id":1,"description":"d",)" + fields + "}]}";
        ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
            "res/dat/skill_list.dat", Fenwaro::DLResourcesPath::getDataFileBFKey(), json.data(),
            json.size()));
        ASSERT_TRUE(
            Fenwaro::Data::Local::SkillDataManager::getInstance()->loadSkillList("res/dat/skill_list.dat"));
        progress().getAllyZelvakInfo(0)->setRemainingSkillTurn(0);
    }
    Fenwaro::Data::QuestEnemyZelvakStatus& enemy(int i) { return *progress().getEnemyZelvakInfo(i); }
    // What a skill may change, in one line: enemy HPs, countdowns, poison and defence-down states
    // (enemy:value/turns), party HP and shields (caster:factor/turns).
    std::string summary() {
        const auto enemies = progress().getEnemyZelvakInfoList();
        std::string s = "hp";
        for (auto* e : enemies)
            s += " " + std::to_string(e->getCurrentHP());
        s += " | cd";
        for (auto* e : enemies)
            s += " " + std::to_string(e->getAttackCountdown());
        char v[64];
        for (auto [name, kind] : {std::pair{" | poison", Z::Poison}, {" | down", Z::DefenseDown}}) {
            s += name;
            for (size_t i = 0; i < enemies.size(); ++i)
                for (const auto* state : enemies[i]->getStateList(kind)) {
                    std::snprintf(v, sizeof v, " %zu:%g/%d", i, static_cast<double>(state->value),
                                  state->remainingTurns);
                    s += v;
                }
        }
        s += " | party " + std::to_string(progress().mCurPlayerHP);
        for (const auto& shield : progress().getShields()) {
            std::snprintf(v, sizeof v, " | shield %d:%g/%d", shield.casterIndex,
                          static_cast<double>(shield.factor), shield.remainingTurns);
            s += v;
        }
        return s;
    }
    // The log from `from` without the times, states and the steps every used skill shares.
    Strings effectCalls(size_t from) const {
        Strings out;
        for (const auto& line : logFrom(from)) {
            const std::string call = line.substr(line.find(' ', line.find(' ') + 1) + 1);
            if (call.rfind("board.", 0) == 0 || call.find("se22_skillactive") != std::string::npos) continue;
            out.push_back(call);
        }
        return out;
    }
};

TEST_F(WorldSkillTest, EachSkillTypesEffect) {
    const std::string start = "hp 100 200 | cd 2 1 | poison | down | party 4000";
    const struct {
        const char* what;
        std::string fields;
        Strings calls;
        std::string after;
    } cases[] = {
        {"1: water on the earth target, halved, less defence",
         R"("skill_type":1,"target_element":1,"damage":50)",
         {"runAllyAttackAnimation 0 0 1 0.00", "runEnemyDamageAnimation 0 20 80"},
         "hp 80 200 | cd 2 1 | poison | down | party 4000"},
        {"2: fire beads become water",
         R"("skill_type":2,"src_element":0,"dest_element":1)",
         {"changePuzzleDropElement 0 1"},
         start},
        {"3: the party heals",
         R"("skill_type":3,"recovery":300)",
         {"setRecoveryValueWithAnimation 300", "setPlayerHPWithAnimation 4300", "runRecoveryEffect"},
         "hp 100 200 | cd 2 1 | poison | down | party 4300"},
        {"4: defence down on every living enemy, last first",
         R"("skill_type":4,"defense_down":0.5,"turn":2)",
         {"runEnemyGuardBreakSkillEffect 1 0"},
         "hp 100 200 | cd 2 1 | poison | down 0:0.5/2 1:0.5/2 | party 4000"},
        {"5: fire on all: doubled on earth",
         R"("skill_type":5,"target_element":0,"damage":50)",
         {"runAllyAttackAnimation 0 -1 0 0.00", "runEnemyDamageAnimation 0 95 5",
          "runEnemyDamageAnimation 1 45 155"},
         "hp 5 155 | cd 2 1 | poison | down | party 4000"},
        {"6: every countdown two later",
         R"("skill_type":6,"delay_turn":2)",
         {"runSlowdownSkillEffect 3@1 4@0"},
         "hp 100 200 | cd 4 3 | poison | down | party 4000"},
        {"7: attack × 0.505 truncated to 50 on all",
         R"("skill_type":7,"target_element":6,"magnification":0.505)",
         {"runAllyAttackAnimation 0 -1 6 0.00", "runEnemyDamageAnimation 0 45 55",
          "runEnemyDamageAnimation 1 45 155"},
         "hp 55 155 | cd 2 1 | poison | down | party 4000"},
        {"8: a quarter of the target's HP, fixed",
         R"("skill_type":8,"scrape":0.25)",
         {"runAllyAttackAnimation 0 0 0 0.00", "runEnemyDamageAnimation 0 25 75",
          "sound sound/se/se26_hpshabe"},
         "hp 75 200 | cd 2 1 | poison | down | party 4000"},
        {"9: poison on every living enemy, last first",
         R"("skill_type":9,"damage":10,"turn":3)",
         {"runPoisonAttackSkillEffect 1 0"},
         "hp 100 200 | cd 2 1 | poison 0:10/3 1:10/3 | down | party 4000"},
        {"10: fixed damage on the target",
         R"("skill_type":10,"damage":30)",
         {"runAllyAttackAnimation 0 0 6 0.00", "runEnemyDamageAnimation 0 30 70"},
         "hp 70 200 | cd 2 1 | poison | down | party 4000"},
        {"11: fixed damage on all",
         R"("skill_type":11,"damage":30)",
         {"runAllyAttackAnimation 0 -1 6 0.00", "runEnemyDamageAnimation 0 30 70",
          "runEnemyDamageAnimation 1 30 170"},
         "hp 70 170 | cd 2 1 | poison | down | party 4000"},
        {"12: a one-turn shield cast by slot 0",
         R"("skill_type":12,"damage_down":0.5)",
         {"runAllyBlinkAnimation 0"},
         "hp 100 200 | cd 2 1 | poison | down | party 4000 | shield 0:0.5/1"},
    };
    startQuest();
    progress().mCurPlayerHP = 4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh wave for each case.
        ASSERT_TRUE(progress().loadEnemies(0));
        progress().mCurPlayerHP = 4000;
        progress().elapsedShieldTurn(1);
        giveSkill(c.fields);
        world.setBattleState(PlayerMove);
        const size_t from = mark();
        EXPECT_TRUE(world.exertSkill(0, 1));
        EXPECT_EQ(world.getBattleState(), Waiting);
        EXPECT_EQ(progress().getAllyZelvakInfo(0)->getRemainingSkillTurn(), 5);
        run(2.5);
        EXPECT_EQ(effectCalls(from), c.calls);
        EXPECT_EQ(summary(), c.after);
        // Back to the player's move: no enemy died, none struck.
        EXPECT_TRUE(world.isAllowUserAction());
    }
}

TEST_F(WorldSkillTest, UsedSkillDarkensTheBoardAndWaitsForItsEffectBeforeTheDeathCheck) {
    startQuest();
    giveSkill(R"("skill_type":10,"damage":30)");
    const size_t from = mark();
    EXPECT_TRUE(world.exertSkill(0, 1));
    run(2);
    EXPECT_EQ(logFrom(from), (Strings{
                                 // The attack is thrown (1.2 s) before the board stops.
                                 "2.7833 2/4 runAllyAttackAnimation 0 0 6 0.00",
                                 "2.7833 2/4 board.stopPuzzle",
                                 "2.7833 2/4 board.darken",
                                 "2.7833 2/0 sound sound/se/se22_skillactive",
                                 "3.6833 2/0 runEnemyDamageAnimation 0 30 70",
                                 // 1.2 + 0.25: the death check finds all alive, state 3 restarts the
                                 // board.
                                 "4.2333 2/3 board.startPuzzle",
                             }));

    // Converting beads keeps the board bright.
    giveSkill(R"("skill_type":2,"src_element":0,"dest_element":1)");
    const size_t convert = mark();
    EXPECT_TRUE(world.exertSkill(0, 1));
    EXPECT_EQ(logFrom(convert, "board.darken"), Strings{});
}

TEST_F(WorldSkillTest, NothingToActOnIsNotUsedAndNoEffectIsUsed) {
    startQuest();
    // Defence already lowered: a guard break has nothing to act on (-1).
    giveSkill(R"("skill_type":4,"defense_down":0.5,"turn":2)");
    enemy(1).addState({Z::DefenseDown, 2, 0.5f, 2});
    EXPECT_FALSE(world.exertSkill(0, 1));
    EXPECT_EQ(world.getBattleState(), StartPuzzle);
    EXPECT_EQ(progress().getAllyZelvakInfo(0)->getRemainingSkillTurn(), 0);

    // A conversion the board cannot show (0 s) is spent without the after-skill wait.
    giveSkill(R"("skill_type":2,"src_element":0,"dest_element":1)");
    view.convertSeconds = 0;
    const size_t from = mark();
    EXPECT_TRUE(world.exertSkill(0, 1));
    EXPECT_EQ(world.getBattleState(), StartPuzzle);
    EXPECT_EQ(logFrom(from, "sound"), Strings{});

    // No record for the id: not used.
    EXPECT_FALSE(world.exertSkill(0, 2));
}

TEST_F(WorldSkillTest, DialogUsesAReadyUsableSkillAndResetsItsTurns) {
    startQuest();
    giveSkill(R"("skill_type":10,"damage":30)");
    progress().getAllyZelvakInfo(0)->setRemainingSkillTurn(2);
    world.onPartyIconTapped(0);
    // Not ready: information only; closing it uses nothing.
    EXPECT_EQ(view.dialog, "showSkillDialog waiting  / d");
    view.choose(0);
    EXPECT_EQ(enemy(0).getCurrentHP(), 100);
    EXPECT_TRUE(world.isAllowUserAction());

    progress().getAllyZelvakInfo(0)->setRemainingSkillTurn(0);
    world.onPartyIconTapped(0);
    EXPECT_EQ(view.dialog, "showSkillDialog ready usable  / d");
    const size_t from = mark();
    view.choose(0);  // 発動
    EXPECT_EQ(logFrom(from, "resetAllySkillTurn"), Strings{"2.7833 2/0 resetAllySkillTurn 0"});
    EXPECT_EQ(progress().getAllyZelvakInfo(0)->getRemainingSkillTurn(), 5);
    run(1);
    EXPECT_EQ(enemy(0).getCurrentHP(), 70);
}

class SkillHooks final : public WorldController {
public:
    bool hookPartyIconTapped(int slot) override {
        tapped.push_back(slot);
        return allowTap;
    }
    void hookCancelExertSkill(int slot) override { cancelled.push_back(slot); }
    float rewriteAllyAttackValue(float, int, int, Fenwaro::Data::QuestEnemyZelvakStatus*) override {
        return 0.9f;
    }
    bool allowTap = true;
    std::vector<int> tapped, cancelled;
};

TEST_F(WorldSkillTest, DialogBackTellsTheControllerAndARefusedTapShowsNothing) {
    SkillHooks hooks;
    world.setController(&hooks);
    startQuest();
    giveSkill(R"("skill_type":10,"damage":30)");
    world.onPartyIconTapped(0);
    view.choose(1);  // 戻る
    EXPECT_EQ(hooks.cancelled, std::vector<int>{0});
    EXPECT_EQ(enemy(0).getCurrentHP(), 100);

    // Not ready: closing is no cancel.
    progress().getAllyZelvakInfo(0)->setRemainingSkillTurn(1);
    world.onPartyIconTapped(0);
    view.choose(1);
    EXPECT_EQ(hooks.cancelled, std::vector<int>{0});

    hooks.allowTap = false;
    world.onPartyIconTapped(0);
    EXPECT_EQ(view.dialog, "");
    // An empty slot and a tap outside the player's move show nothing either.
    hooks.allowTap = true;
    world.onPartyIconTapped(3);
    world.setBattleState(Swiping);
    world.onPartyIconTapped(0);
    EXPECT_EQ(view.dialog, "");
    EXPECT_EQ(hooks.tapped, (std::vector<int>{0, 0, 0, 3}));
}

TEST_F(WorldSkillTest, SkillDamageIgnoresTheControllersRewrite) {
    SkillHooks hooks;
    world.setController(&hooks);
    startQuest();
    giveSkill(R"("skill_type":5,"target_element":0,"damage":50)");
    EXPECT_TRUE(world.exertSkill(0, 1));
    run(2);
    EXPECT_EQ(enemy(0).getCurrentHP(), 5);
    EXPECT_EQ(enemy(1).getCurrentHP(), 155);
}

TEST_F(WorldSkillTest, UsabilityFollowsTheBattle) {
    startQuest();
    giveSkill(R"("skill_type":2,"src_element":0,"dest_element":1)");
    EXPECT_TRUE(world.ableExertSkill(0));
    board.beads[0] = 0;
    EXPECT_FALSE(world.ableExertSkill(0));

    giveSkill(R"("skill_type":3,"recovery":300)");
    EXPECT_FALSE(world.ableExertSkill(0));  // full HP
    progress().mCurPlayerHP -= 1;
    EXPECT_TRUE(world.ableExertSkill(0));
    progress().getAllyZelvakInfo(0)->setRemainingSkillTurn(1);
    EXPECT_FALSE(world.ableExertSkill(0));
    EXPECT_FALSE(world.ableExertSkill(3));  // no creature

    // One delay a turn: a second slot with the same skill must wait for the turn end.
    giveSkill(R"("skill_type":6,"delay_turn":1)");
    progress().getAllyZelvakInfo(1)->setRemainingSkillTurn(0);
    EXPECT_TRUE(world.exertSkill(0, 1));
    run(2);
    EXPECT_FALSE(world.ableExertSkill(1));
    playTurn();
    runUntilPlayerMove();
    EXPECT_TRUE(world.ableExertSkill(1));

    // Poison even on a dead enemy blocks a new one.
    giveSkill(R"("skill_type":9,"damage":10,"turn":3)");
    EXPECT_TRUE(world.ableExertSkill(0));
    enemy(0).addState({Z::Poison, 3, 10.0f, 3});
    enemy(0).setDead(true);
    EXPECT_FALSE(world.ableExertSkill(0));
    enemy(0).setDead(false);

    // Guard break: a half factor waits for no defence-down; a zero one only for no zero.
    giveSkill(R"("skill_type":4,"defense_down":0.5,"turn":2)");
    EXPECT_TRUE(world.ableExertSkill(0));
    enemy(1).addState({Z::DefenseDown, 2, 0.5f, 2});
    EXPECT_FALSE(world.ableExertSkill(0));
    giveSkill(R"("skill_type":4,"defense_down":0,"turn":2)");
    EXPECT_TRUE(world.ableExertSkill(0));
    enemy(1).addState({Z::DefenseDown, 2, 0.0f, 2});
    EXPECT_FALSE(world.ableExertSkill(0));

    // Attacks need a target; the shield never does.
    giveSkill(R"("skill_type":1,"target_element":1,"damage":50)");
    EXPECT_TRUE(world.ableExertSkill(0));
    for (auto* e : progress().getEnemyZelvakInfoList())
        e->setCurrentHP(0);
    EXPECT_FALSE(world.ableExertSkill(0));
    giveSkill(R"("skill_type":12,"damage_down":0.5)");
    EXPECT_TRUE(world.ableExertSkill(0));
}

TEST_F(WorldSkillTest, SkillKillingTheLastEnemyEndsTheTurnAndTheWaveWithoutStrikes) {
    startQuest();
    giveSkill(R"("skill_type":11,"damage":500)");
    const size_t from = mark();
    EXPECT_TRUE(world.exertSkill(0, 1));
    run(4);
    EXPECT_EQ(logFrom(from, "killEnemy").size(), 2u);
    EXPECT_EQ(logFrom(from, "runEnemyAttackAnimation"), Strings{});
    // The attack on all (1.7 s) + 0.25: the deaths; 1.0 + 0.1 later the turn end, which ages the
    // user's just-reset turns too.
    EXPECT_EQ(logFrom(from, "killEnemy 0"), Strings{"4.7333 2/0 killEnemy 0"});
    EXPECT_EQ(logFrom(from, "setAllySkillTurn 0"), Strings{"5.8333 2/14 setAllySkillTurn 0 4"});
    EXPECT_EQ(progress().mCurBattle, 1);
}

}  // namespace
}  // namespace world_test
