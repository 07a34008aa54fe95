/*
 * Drives the running state of a battle: setting up allies and enemies from the quest store, moving
 * through the waves, player HP, shields, and the encrypted JSON saved for an interruption. Most
 * tests fill the quest store with questAnswer and then call init, which reads that store, so the
 * order matters. The store and the progress are both singletons shared by the helpers here, and
 * the fixture resets them around each test. Saving writes ten values, but reading back restores
 * the progress flag alone.
 */
#include "game/data/quest/QuestProgressDataManager.h"

#include <climits>
#include <string>
#include <vector>

#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/QuestDataManager.h"
#include "tests/game/data/quest/QuestTestSupport.h"

namespace {

using Fenwaro::Data::QuestAllyZelvakStatus;
using Fenwaro::Data::QuestZelvakState;
using Fenwaro::Data::Local::QuestProgressDataManager;
using Fenwaro::Data::Server::DataWriter;
namespace Path = Fenwaro::InterruptionDataPath;
namespace Z = Fenwaro::Constants::Zelvak;
using namespace quest_test;

QuestProgressDataManager& progress() {
    return *QuestProgressDataManager::getInstance();
}

// "kind×value" of each state, in list order.
std::string states(const QuestAllyZelvakStatus* ally) {
    // An empty slot reads "null", while an ally without states reads as an empty string, so the
    // two cannot be confused.
    if (!ally) return "null";
    std::string s;
    for (const QuestZelvakState* st : ally->getStateList()) {
        EXPECT_EQ(st->duration, -1);
        EXPECT_EQ(st->remainingTurns, -1);
        // to_string gives six decimals, so 1.5 becomes "1.500000" and is cut to "1.50". The cut
        // suits values below 10.
        s += (s.empty() ? "" : " ") + std::to_string(st->kind) + "x" + std::to_string(st->value).substr(0, 4);
    }
    return s;
}

void killWave() {
    // The wave falls through damage and not through setDead, so the tests reach the end of a wave
    // by HP. The other way, the dead mark, is set by hand where it is tested.
    for (auto* enemy : progress().getEnemyZelvakInfoList())
        enemy->damage(Z::Element::None, INT_MAX, true);
}

class QuestProgressDataManagerTest : public QuestDataTest {};

TEST_F(QuestProgressDataManagerTest, InitBuildsSlotsWithLeaderPassivesAndHp) {
    DataWriter::updateQuestData(questAnswer());
    ASSERT_TRUE(progress().init());

    // Five slots come from the party ids in order, leader first, and the helper takes the sixth.
    // Empty slots stay in the list as null, so an index keeps its meaning.
    const auto allies = progress().getAllyZelvakInfoList();
    ASSERT_EQ(allies.size(), 6u);
    // Party leader: HP ×1.5 on fire; helper's leader: attack ×2 on animals.
    EXPECT_EQ(states(allies[0]), "2x1.50");         // fire human
    EXPECT_EQ(states(allies[1]), "1x2.00");         // water animal
    EXPECT_EQ(states(allies[2]), "2x1.50 1x2.00");  // fire animal: the party's skill first
    EXPECT_EQ(allies[3], nullptr);                  // -1
    EXPECT_EQ(allies[4], nullptr);                  // missing, read as 0
    EXPECT_EQ(states(allies[5]), "");               // light mononoke
    // Species 1 has 1000 HP, times 1.5 gives 1500. Species 3 has 60 attack, doubled to 120, and
    // its HP of 600 rises to 900, which is the third figure in the sum below.
    EXPECT_EQ(allies[0]->getHPReflectStates(), 1500);
    EXPECT_EQ(allies[2]->getAttackReflectStates(), 120);
    EXPECT_EQ(allies[2]->getCurrentAttack(), 120);
    EXPECT_EQ(allies[1]->getRemainingSkillTurn(), 5);  // skill turn 5 at skill level 1

    EXPECT_EQ(progress().mMaxPlayerHP, 1500 + 800 + 900 + 1200);
    EXPECT_EQ(progress().mCurPlayerHP, progress().mMaxPlayerHP);
    EXPECT_EQ(progress().getTotalRecoveryValue(), 50 + 40 + 30 + 60);
    EXPECT_EQ(progress().getPartyBossSkill().mId, 1);
    EXPECT_EQ(progress().getHelperBossSkill().mId, 2);
    EXPECT_EQ(progress().mProgressFlag, 0);
    EXPECT_EQ(progress().mCurTargetEnemyIdx, -1);

    // Wave 0 without the unknown species.
    ASSERT_EQ(progress().getEnemyZelvakInfoList().size(), 2u);
    EXPECT_EQ(progress().getEnemyZelvakInfo(1)->getCurrentHP(), 200);
    // The wave was sent with three enemies. The unknown one leaves no gap, so index 2 is already
    // past the end and gives null, as a negative index does.
    EXPECT_EQ(progress().getEnemyZelvakInfo(2), nullptr);
    EXPECT_EQ(progress().getEnemyZelvakInfo(-1), nullptr);
    EXPECT_EQ(progress().getAllyZelvakInfo(6), nullptr);
    EXPECT_EQ(progress().getAllyZelvakInfo(-1), nullptr);
}

TEST_F(QuestProgressDataManagerTest, LeaderSkillsGiveHpHeartBoostAndWithstand) {
    // The party is always the leader, then 102 and 103, then the helper. With leader 107 and
    // helper 503 the HP is 500 + 800 + 600 × 1.5 + 1000 × 1.5 = 3700. With leader 102 the same
    // creature fills two slots and counts twice: 800 + 800 + 600 + 800 = 3000.
    const struct {
        int boss;
        int helper;
        int maxHp;
        float boost;
        int withstand;
    } cases[] = {
        {101, 500, 4400, 1.0f, 0},   // HP up and attack up
        {102, 502, 3000, 2.25f, 0},  // two heart boosts multiply
        {107, 501, 2500, 2.0f, 1},   // heart boost and withstand
        {103, 501, 2600, 1.0f, 1},   // two withstands still give one charge
        {107, 503, 3700, 2.0f, 0},   // the helper's HP up reaches the helper's own leader
    };
    for (const auto& c : cases) {
        DataWriter::updateQuestData(questAnswer(c.helper, c.boss));
        ASSERT_TRUE(progress().init()) << c.boss << "/" << c.helper;
        EXPECT_EQ(progress().mMaxPlayerHP, c.maxHp) << c.boss << "/" << c.helper;
        EXPECT_FLOAT_EQ(progress().mBoostHealDropRate, c.boost) << c.boss << "/" << c.helper;
        EXPECT_EQ(progress().mWithstandCount, c.withstand) << c.boss << "/" << c.helper;

        // HP, the withstand charge and the flag are all moved off their starting values first.
        // Otherwise a restart that did nothing could pass the checks that follow.
        progress().mWithstandCount = 0;
        progress().addCurrentPlayerHP(-100);
        progress().mProgressFlag = 3;
        progress().restart();
        EXPECT_EQ(progress().mProgressFlag, 1);
        EXPECT_EQ(progress().mCurPlayerHP, c.maxHp);
        EXPECT_EQ(progress().mWithstandCount, c.withstand);
    }
}

TEST_F(QuestProgressDataManagerTest, InitFailsAndCleansWithoutLeaderHelperOrFirstWave) {
    ValueMap noWaves = questAnswer();
    // An empty list of waves leaves leader and helper valid, so only the lack of a first wave can
    // stop init.
    noWaves["data"].asValueMap()["battles"] = ValueVector{};
    const struct {
        const char* name;
        ValueMap answer;
    } cases[] = {
        {"helper not in the friend list", questAnswer(999)},
        {"leader not owned", questAnswer(500, 555)},
        {"no waves", noWaves},
    };
    for (const auto& c : cases) {
        // A full set-up and a shield come first in each round. The failing init then has something
        // to clear, and leftovers of the earlier battle would show.
        DataWriter::updateQuestData(questAnswer());
        ASSERT_TRUE(progress().init());
        progress().addShield(2, 0.5f, 1);
        DataWriter::updateQuestData(c.answer);
        EXPECT_FALSE(progress().init()) << c.name;
        EXPECT_TRUE(progress().getAllyZelvakInfoList().empty()) << c.name;
        EXPECT_TRUE(progress().getEnemyZelvakInfoList().empty()) << c.name;
        EXPECT_TRUE(progress().getShields().empty()) << c.name;
        EXPECT_EQ(progress().mMaxPlayerHP, 0) << c.name;
    }
    // With the quest store cleaned there is no party, helper or wave to read, and init must report
    // that instead of working on null.
    Fenwaro::Data::Server::QuestDataManager::getInstance()->clean();
    EXPECT_FALSE(progress().init());
}

TEST_F(QuestProgressDataManagerTest, WavesAdvanceUntilTheBossWave) {
    DataWriter::updateQuestData(questAnswer());
    ASSERT_TRUE(progress().init());
    EXPECT_FALSE(progress().isBossBattle());
    EXPECT_FALSE(progress().nextBattle());  // enemies stand
    killWave();
    ASSERT_TRUE(progress().nextBattle());
    EXPECT_EQ(progress().mCurBattle, 1);
    ASSERT_EQ(progress().getEnemyZelvakInfoList().size(), 1u);
    // The countdown starts at the enemy's attack interval, which the second wave's answer sets to
    // 3.
    EXPECT_EQ(progress().getEnemyZelvakInfo(0)->getAttackCountdown(), 3);
    progress().getEnemyZelvakInfo(0)->setDead(true);  // a handled death counts even above 0 HP
    ASSERT_TRUE(progress().nextBattle());
    EXPECT_EQ(progress().mCurBattle, 2);
    // Stage 2 has a battle_count of 3 in the master data, so index 2 is the boss wave. Being there
    // is not enough for isClear, which also needs its enemies down.
    EXPECT_TRUE(progress().isBossBattle());
    EXPECT_FALSE(progress().isClear());
    killWave();
    EXPECT_TRUE(progress().isClear());
    // On a beaten boss wave the call succeeds without moving on, so true does not mean that a new
    // wave was loaded. Callers tell the end of the quest by isClear.
    EXPECT_TRUE(progress().nextBattle());
    EXPECT_EQ(progress().mCurBattle, 2);  // the boss wave does not advance
    EXPECT_EQ(progress().getEnemyZelvakInfoList().size(), 1u);

    // An index outside the waves fails and also empties the enemy list, so the enemies of the
    // previous wave do not stay behind.
    EXPECT_FALSE(progress().loadEnemies(3));
    EXPECT_TRUE(progress().getEnemyZelvakInfoList().empty());
    EXPECT_FALSE(progress().loadEnemies(-1));
}

TEST_F(QuestProgressDataManagerTest, StageOfOneWaveAndUnknownStage) {
    ValueMap oneWave = questAnswer();
    // The answer still carries three waves, but stage 1 has a battle_count of 1. The boss wave is
    // therefore decided by the master data and not by the number of waves sent.
    oneWave["data"].asValueMap()["stage_id"] = 1;
    DataWriter::updateQuestData(oneWave);
    ASSERT_TRUE(progress().init());
    EXPECT_TRUE(progress().isBossBattle());
    killWave();
    EXPECT_TRUE(progress().nextBattle());
    EXPECT_EQ(progress().mCurBattle, 0);

    ValueMap unknown = questAnswer();
    // Stage 9 is not in the master data. init still succeeds, but with no wave count there is no
    // boss wave, the quest cannot be cleared and nextBattle refuses even with all enemies down.
    unknown["data"].asValueMap()["stage_id"] = 9;
    DataWriter::updateQuestData(unknown);
    ASSERT_TRUE(progress().init());
    killWave();
    EXPECT_FALSE(progress().isBossBattle());
    EXPECT_FALSE(progress().isClear());
    EXPECT_FALSE(progress().nextBattle());
    EXPECT_EQ(progress().mCurBattle, 0);
}

TEST_F(QuestProgressDataManagerTest, CurrentHpStaysWithinZeroAndMaximum) {
    progress().mMaxPlayerHP = 4400;
    progress().mCurPlayerHP = 4400;
    const struct {
        int delta;
        int hp;
    } steps[] = {{-100, 4300}, {1000, 4400}, {-2000000000, 0}, {INT_MIN, 0}, {1, 1}, {INT_MAX, 4400}};
    // The steps build on each other. 4300 + 1000 is cut to 4400, and the last step adds INT_MAX to
    // 1, a sum that does not fit in an int and must still end at 4400 rather than wrap below zero.
    for (const auto& s : steps) {
        EXPECT_EQ(progress().addCurrentPlayerHP(s.delta), s.hp) << s.delta;
        EXPECT_EQ(progress().mCurPlayerHP, s.hp);
    }
}

TEST_F(QuestProgressDataManagerTest, ShieldsCountDownFromTheFrontAndStopAtTheFirstSurvivor) {
    struct Shield {
        int turns;
        float factor;
        int caster;
    };
    // A turn is taken from the front shield, and the next one is touched only if the front one
    // expires. From {3, 2} three single turns give {2, 2}, {1, 2} and {1}: in the third the first
    // shield ends and the second drops as well. Several turns are subtracted in one pass, so {2,
    // 2, 4} after 2 turns leaves {2}, where two single turns would leave {1, 4}. Factors multiply:
    // 0.5 × 0.8 = 0.4.
    const struct {
        const char* name;
        std::vector<Shield> shields;
        std::vector<std::pair<int, std::vector<int>>> afterTurns;  // turns passed → remaining of each
        float total;
    } cases[] = {
        {"two timed", {{3, 0.5f, 0}, {2, 0.8f, 2}}, {{1, {2, 2}}, {1, {1, 2}}, {1, {1}}, {1, {}}}, 0.4f},
        {"permanent passed over", {{-1, 0.5f, 1}, {1, 0.8f, 5}}, {{1, {-1}}, {5, {-1}}}, 0.4f},
        {"several turns at once", {{2, 0.5f, 0}, {2, 0.5f, 1}, {4, 0.5f, 2}}, {{2, {2}}}, 0.125f},
    };
    for (const auto& c : cases) {
        progress().clean();
        // With no shields the product is exactly 1, which leaves damage as it is.
        EXPECT_EQ(progress().getTotalShieldDamageDownValue(), 1.0f);
        std::vector<int> casters;
        for (const Shield& s : c.shields) {
            progress().addShield(s.turns, s.factor, s.caster);
            casters.push_back(s.caster);
        }
        EXPECT_FLOAT_EQ(progress().getTotalShieldDamageDownValue(), c.total) << c.name;
        EXPECT_EQ(progress().getShilderIndexList(), casters) << c.name;
        // Each case passes at least two turns in total, and some pass more, so the count must come
        // down to 0 and stop there instead of going negative.
        progress().mDelaySkillCount = 2;
        for (const auto& [turns, remaining] : c.afterTurns) {
            progress().elapsedTurn(turns);
            std::vector<int> left;
            for (const auto& s : progress().getShields())
                left.push_back(s.remainingTurns);
            EXPECT_EQ(left, remaining) << c.name << " after " << turns;
        }
        EXPECT_EQ(progress().mDelaySkillCount, 0);
    }
}

TEST_F(QuestProgressDataManagerTest, SerializeWritesTheTenKeysAsCompactJson) {
    DataWriter::updateQuestData(questAnswer());
    ASSERT_TRUE(progress().init());
    const std::string atInit =
        R"({"progress_flag":0,"cur_battle":0,"cur_get_coin_count":0,"cur_get_ofuda_count":0,"cur_get_exp":0,)"
        R"("cur_target_enemy_idx":-1,"max_player_hp":4400,"cur_player_hp":4400,"withstand_count":0,)"
        R"("boost_heal_drop_rate":1.0})";
    // The text comes back with its padding still on, which is why the expected strings are padded
    // too.
    const auto readBack = []() {
        std::string text;
        EXPECT_TRUE(Keltra::FileUtils::getInstance()->readStringFromFileInWDWithBlowfish(
            Path::ProgressDataPath, Path::getBFKey(), text));
        return text;
    };
    // Padded string form: 1 to 8 pad bytes holding their count.
    const auto padded = [](const std::string& text) {
        // A length that already divides by 8 gets a whole extra block: 16 gives 8 pad bytes, 13
        // gives 3.
        const std::size_t n = 8 - text.size() % 8;
        return text + std::string(n, static_cast<char>(n));
    };
    ASSERT_TRUE(progress().serialize());
    EXPECT_EQ(readBack(), padded(atInit));

    progress().mProgressFlag = 2;
    progress().mCurBattle = 2;
    progress().mCurGetCoinCount = 1234;
    progress().mCurGetOfudaCount = 3;
    progress().mCurGetExp = 56;
    progress().mCurTargetEnemyIdx = 1;
    progress().mCurPlayerHP = 17;
    progress().mWithstandCount = 1;
    const struct {
        float rate;
        const char* spelled;
    } rates[] = {{1.2f, "1.2"}, {2.25f, "2.25"}, {0.1234567f, "0.123457"}, {3.0f, "3.0"}};
    // The rate is a float written with six significant digits at most, so 1.2f does not show its
    // binary remainder. A whole number keeps its ".0".
    for (const auto& r : rates) {
        progress().mBoostHealDropRate = r.rate;
        ASSERT_TRUE(progress().serialize());
        EXPECT_EQ(
            readBack(),
            padded(std::string(R"({"progress_flag":2,"cur_battle":2,"cur_get_coin_count":1234,)") +
                   R"("cur_get_ofuda_count":3,"cur_get_exp":56,"cur_target_enemy_idx":1,)" +
                   R"("max_player_hp":4400,"cur_player_hp":17,"withstand_count":1,"boost_heal_drop_rate":)" +
                   r.spelled + "}"));
    }
    // A rate that JSON cannot spell is refused, and the file keeps its last good text.
    progress().mBoostHealDropRate = std::numeric_limits<float>::infinity();
    // JSON has no spelling for infinity. The refusal must come before the file is replaced, so the
    // text from the last rate in the loop, 3.0, is still there.
    EXPECT_FALSE(progress().serialize());
    EXPECT_NE(readBack().find("\"boost_heal_drop_rate\":3.0}"), std::string::npos);
}

TEST_F(QuestProgressDataManagerTest, DeserializeRestoresOnlyTheFlag) {
    const auto& files = *Keltra::FileUtils::getInstance();
    const struct {
        const char* name;
        std::string text;
        bool padded;
        bool ok;
        int flag;
    } cases[] = {
        {"whole file", R"({"progress_flag":1,"cur_battle":2,"max_player_hp":9})", true, true, 1},
        {"flag missing", R"({"cur_battle":2})", true, true, 0},
        {"fraction truncated", R"({"progress_flag":2.9})", true, true, 2},
        {"flag of another type", R"({"progress_flag":"3"})", true, true, 0},
        {"unpadded", R"({"progress_flag":3})", false, true, 3},
        {"garbage", "not json at all", true, false, 7},
        {"no closing brace", R"({"progress_flag":1)", true, false, 7},
        {"brace inside a broken text", R"({"progress_flag":})", true, false, 7},
        {"empty", "", true, false, 7},
        {"array of objects", R"([{"progress_flag":1}])", false, false, 7},
    };
    for (const auto& c : cases) {
        // 7 and 5 are marks that no case writes. A failed read must leave the 7, while a readable
        // object without a usable flag sets 0. The 5 must survive even the whole file, whose
        // cur_battle is 2.
        progress().mProgressFlag = 7;
        progress().mCurBattle = 5;
        const bool saved =
            c.padded ? files.saveStringToFileWithBlowfish(Path::ProgressDataPath, Path::getBFKey(), c.text)
                     : files.saveDataToFileWithBlowfish(Path::ProgressDataPath, Path::getBFKey(),
                                                        c.text.data(), c.text.size());
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(progress().deserialize(), c.ok) << c.name;
        EXPECT_EQ(progress().mProgressFlag, c.flag) << c.name;
        EXPECT_EQ(progress().mCurBattle, 5) << c.name;
    }
    // Removing a file that is already gone counts as success, but reading it does not.
    EXPECT_TRUE(progress().removeInterruptionData());
    EXPECT_FALSE(progress().deserialize());
    EXPECT_TRUE(progress().removeInterruptionData());
}

TEST_F(QuestProgressDataManagerTest, SavedProgressComesBackThroughDeserialize) {
    DataWriter::updateQuestData(questAnswer());
    ASSERT_TRUE(progress().init());
    progress().mProgressFlag = 1;
    ASSERT_TRUE(progress().serialize());
    // clean wipes the values in memory, so the flag checked below can only come from the file.
    progress().clean();
    ASSERT_TRUE(progress().deserialize());
    EXPECT_EQ(progress().mProgressFlag, 1);
    EXPECT_EQ(progress().mMaxPlayerHP, 0);  // resume starts the quest again from init
}

}  // namespace
