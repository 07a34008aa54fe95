#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/master/SkillDataManager.h"
#include "tests/game/data/quest/QuestTestSupport.h"
#include "tests/game/quest/world/ScriptedBattle.h"

namespace world_test {
namespace {

using Fenwaro::Data::Local::QuestProgressDataManager;

// The fixture's three-wave dungeon (the last a boss of 900 HP) played to its end by the scripted
// player over the real board model. Every creature's skill hits all enemies for a fixed 40.
class WorldDungeonTest : public quest_test::QuestDataTest {
protected:
    WorldDungeonTest() {
        const std::string json = R"({"list":[{"id":1,"skill_type":11,"damage":40,"description":"d"}]})";
        EXPECT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
            "res/dat/skill_list.dat", Fenwaro::DLResourcesPath::getDataFileBFKey(), json.data(),
            json.size()));
        EXPECT_TRUE(
            Fenwaro::Data::Local::SkillDataManager::getInstance()->loadSkillList("res/dat/skill_list.dat"));
    }

    // The quest answer with every enemy of the boss wave striking for `attack` every turn.
    static engine::ValueMap answerWithBossAttack(int attack) {
        engine::ValueMap answer = questAnswer();
        auto& battles = answer.at("data").asValueMap().at("battles").asValueVector();
        for (auto& enemy : battles.back().asValueMap().at("enemies").asValueVector()) {
            enemy.asValueMap()["attack"] = attack;
            enemy.asValueMap()["attack_interval"] = 1;
        }
        return answer;
    }

    struct Outcome {
        std::vector<std::string> trace;
        int turns, skills, continues, flag, coins, talismans;
        bool finished;
    };
    static Outcome play(const engine::ValueMap& answer, unsigned seed) {
        Fenwaro::Data::Server::DataWriter::updateQuestData(answer);
        ScriptedBattle battle(seed);
        EXPECT_TRUE(battle.play());
        const auto& p = battle.progress();
        return {battle.trace,    battle.turns,       battle.skills,       battle.continuesGranted,
                p.mProgressFlag, p.mCurGetCoinCount, p.mCurGetOfudaCount, battle.finished};
    }
};

TEST_F(WorldDungeonTest, StrongPartyClearsAllThreeWavesAndTheSameSeedReplaysIt) {
    const Outcome first = play(questAnswer(), 7);
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(first.flag, QuestProgressDataManager::Won);
    EXPECT_EQ(first.continues, 0);
    EXPECT_GE(first.turns, 3);  // one wave a turn at the very least
    EXPECT_GE(first.skills, 1);
    // Rewards of 11 for each of the four enemies and wave 0's drop of 40; wave 1's talisman.
    EXPECT_EQ(first.coins, 84);
    EXPECT_EQ(first.talismans, 1);

    const Outcome again = play(questAnswer(), 7);
    EXPECT_EQ(again.trace, first.trace);
    EXPECT_EQ(again.turns, first.turns);
    // Another seed deals another board, and so another battle.
    EXPECT_NE(play(questAnswer(), 8).trace, first.trace);
}

TEST_F(WorldDungeonTest, TooWeakPartyLosesToTheBossContinuesAndStillClears) {
    // The boss kills the party with every strike; each continue brings it back at full HP.
    const Outcome first = play(answerWithBossAttack(100000), 7);
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(first.flag, QuestProgressDataManager::Won);
    EXPECT_GE(first.continues, 1);
    EXPECT_EQ(first.coins, 84);

    const Outcome again = play(answerWithBossAttack(100000), 7);
    EXPECT_EQ(again.trace, first.trace);
    EXPECT_EQ(again.continues, first.continues);
}

}  // namespace
}  // namespace world_test
