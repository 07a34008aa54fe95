/*
 * Sets up a small game world for the quest tests: encrypted master files in a temporary directory,
 * the player's creatures, and a friend list of helpers. The fixture's constructor writes and loads
 * all of it, and the static builders produce answers that a test can change, pack to MessagePack
 * or hand to DataWriter. The state lives in process-wide singletons, so it is reset before and
 * after each test. A test that resets it midway must call loadMaster, and loadOwned if it needs
 * the creatures, because only the files survive.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ProcessState.h"
#include "engine/base/Value.h"
#include "engine/storage/Files.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/DataWriter.h"
#include "keltra/services/FileUtils.h"
#include "keltra/services/MsgpackHelper.h"
#include "tests/support/TempDir.h"

namespace quest_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Species, leader skills and one dungeon written as master files; the player's creatures, a friend
// list of helpers and a quest-start answer built as the server sends them. Every figure is chosen so
// that a wrong sum or a state on the wrong creature shows.
//
// Species (hp / attack / recovery, element, race, leader skill):
//   1 fire human 1000/100/50 skill 1;  2 water animal 800/80/40 skill 3;  3 fire animal 600/60/30 skill 4
//   4 light mononoke 1200/120/60 skill 2;  5 and 6 enemies (earth, darkness);  7 water human 500/50/25 skill
//   5
// Leader skills: 1 HP ×1.5 on fire; 2 attack ×2 on animals; 3 heart ×1.5; 4 withstand; 5 heart ×2.
// Owned: 101 of species 1, 102 of 2, 103 of 3, 107 of 7. Helpers: 500 leads species 4, 501 species 3,
// 502 species 2, 503 species 1.
class QuestDataTest : public ::testing::Test {
protected:
    // The writable path comes first, since the master files are written below it. Master data is
    // loaded before the creatures and helpers, which refer to species by id.
    QuestDataTest() {
        engine::Files::getInstance().setWritablePath(mDir.path());
        engine::ProcessState::resetAll();
        writeMaster();
        loadOwned();
        Fenwaro::Data::Server::DataWriter::updateUserFriendDataForFriendAvailable(helperListAnswer());
    }
    // Members are destroyed after this body, so mDir still exists while the state is reset and the
    // path is taken back.
    ~QuestDataTest() override {
        engine::ProcessState::resetAll();
        engine::Files::getInstance().setWritablePath({});
    }

    // The player's creatures, as the user-status answer gives them.
    static void loadOwned() {
        Fenwaro::Data::Server::DataWriter::updateUserZelvakData(ValueMap{
            {"data",
             ValueMap{{"user", ValueMap{{"user_zelvaks", ValueVector{owned(101, 1), owned(102, 2),
                                                                     owned(103, 3), owned(107, 7)}}}}}}});
    }
    // Serves both the player's creatures and those the helpers bring. At skill level 1 the skill
    // turn stays at the 5 given in the species row.
    static Value owned(int userZelvakId, int zelvakId) {
        return ValueMap{{"user_zelvak_id", userZelvakId},
                        {"zelvak_id", zelvakId},
                        {"level", 1},
                        {"exp", 0},
                        {"skill_lv", 1}};
    }
    static ValueMap helperListAnswer() {
        ValueVector helpers;
        // Creature ids are moved up by 9000, so helper 500 brings creature 9500, which cannot be
        // mistaken for an owned one such as 101.
        for (auto [id, zelvak] : {std::pair{500, 4}, {501, 3}, {502, 2}, {503, 1}})
            helpers.push_back(ValueMap{{"id", id},
                                       {"lv", 10},
                                       {"name", "h" + std::to_string(id)},
                                       {"is_friend", false},
                                       {"zelvak", owned(9000 + id, zelvak)}});
        return ValueMap{{"data", ValueMap{{"user_friends", helpers}}}};
    }
    // The defaults describe an enemy that drops nothing: no money, and -1 for the species. Attack,
    // defense, reward and experience are the same for all enemies, so tests tell them apart by
    // species, HP, interval and drop.
    static Value enemy(int zelvakId, int hp, int interval = 2, int dropMoney = 0, int dropZelvak = -1) {
        return ValueMap{
            {"zelvak_id", zelvakId},       {"hp", hp},           {"attack", 30}, {"defense", 5},
            {"attack_interval", interval}, {"reward_money", 11}, {"exp", 7},     {"drop_money", dropMoney},
            {"drop_zelvak_id", dropZelvak}};
    }
    // Dungeon 1, stage 2 (3 waves); the party 101, 102, 103 and an empty slot.
    static ValueMap questAnswer(int helperId = 500, int boss = 101) {
        // Species 99 is in no master file and sits last in its wave, which tests that an unknown
        // enemy is left out. There are three waves, to agree with the battle_count of stage 2.
        ValueVector battles{
            ValueMap{{"enemies", ValueVector{enemy(5, 100), enemy(6, 200, 1, 40), enemy(99, 1)}}},
            ValueMap{{"enemies", ValueVector{enemy(6, 300, 3, 0, 5)}}},
            ValueMap{{"enemies", ValueVector{enemy(5, 900)}}},
        };
        // The third member is -1 and the fourth has no key at all, so both forms of an empty slot
        // occur in one party: one reads as -1, the other as 0.
        return ValueMap{{"data", ValueMap{{"stage_challenge_id", 777},
                                          {"dungeon_id", 1},
                                          {"stage_id", 2},
                                          {"helper_user_id", helperId},
                                          {"zelvak_party", ValueMap{{"party_id", 3},
                                                                    {"boss_zelvak_id", boss},
                                                                    {"member_zelvak_id_1", 102},
                                                                    {"member_zelvak_id_2", 103},
                                                                    {"member_zelvak_id_3", -1}}},
                                          {"battles", battles}}}};
    }
    // The length is passed along because packed data may contain zero bytes, at which a plain C
    // string would end.
    static std::string pack(const Value& value) {
        msgpack::sbuffer buffer;
        Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(value, buffer);
        return {buffer.data(), buffer.size()};
    }

    fwtest::TempDir mDir{"fw-quest"};

private:
    // Attack is a tenth of the HP and recovery a twentieth, so 1000 HP gives 100 and 50. Minimum
    // and maximum are equal, which keeps the figures the same at every level.
    static std::string species(int id, int element, int race, int hp, int bossSkill) {
        const std::string h = std::to_string(hp);
        const std::string a = std::to_string(hp / 10);
        const std::string r = std::to_string(hp / 20);
        return "{\"id\":" + std::to_string(id) + ",\"name\":\"z" + std::to_string(id) +
               "\",\"max_lv\":10,\"element1\":" + std::to_string(element) +
               ",\"element2\":6,\"type1\":" + std::to_string(race) + ",\"type2\":4,\"hp_min\":" + h +
               ",\"hp_max\":" + h + ",\"attack_min\":" + a + ",\"attack_max\":" + a +
               ",\"recovery_min\":" + r + ",\"recovery_max\":" + r +
               ",\"skill_id\":1,\"skill_turn\":5,\"boss_skill_id\":" + std::to_string(bossSkill) + "}";
    }
    // Master files use the data file key, not the interruption key. ASSERT_TRUE needs a function
    // returning void and leaves only that function, so after a failure the caller runs on with the
    // failure recorded.
    static void write(const std::string& path, const std::string& json) {
        ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
            path, Fenwaro::DLResourcesPath::getDataFileBFKey(), json.data(), json.size()));
    }
    // Writing and loading are separate steps, so a test can load again after a reset without
    // writing the files anew.
    static void writeMaster() {
        writeMasterFiles();
        loadMaster();
    }

protected:
    // Loads the master files again, as a restart's data sync does.
    static void loadMaster() {
        ASSERT_TRUE(Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadZelvakList(
            "res/dat/zelvak_list.dat"));
        ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadBossSkillList(
            "res/dat/boss_skill_list.dat"));
        ASSERT_TRUE(Fenwaro::Data::Local::DungeonDataManager::getInstance()->loadDungeonList(
            "res/dat/dungeon_list.dat"));
    }

private:
    static void writeMasterFiles() {
        std::string rows;
        // Columns are id, element, race, HP and leader skill. Species 5 and 6 appear only as
        // enemies, whose HP in battle comes from the answer: species 5 has 100 here but 900 in the
        // last wave.
        const int table[][5] = {{1, 0, 0, 1000, 1}, {2, 1, 1, 800, 3}, {3, 0, 1, 600, 4}, {4, 3, 2, 1200, 2},
                                {5, 2, 3, 100, 0},  {6, 4, 3, 100, 0}, {7, 1, 0, 500, 5}};
        for (const auto& s : table)
            rows += (rows.empty() ? "" : ",") + species(s[0], s[1], s[2], s[3], s[4]);
        write("res/dat/zelvak_list.dat", "{\"list\":[" + rows + "]}");
        // The heart and withstand skills name no target, and withstand has no magnification
        // either, so the loader must accept rows without these keys.
        write("res/dat/boss_skill_list.dat",
              R"({"list":[{"id":1,"skill_type":2,"target_element":0,"target_race":4,"magnification":1.5},
                 {"id":2,"skill_type":1,"target_element":6,"target_race":1,"magnification":2.0},
                 {"id":3,"skill_type":8,"magnification":1.5},
                 {"id":4,"skill_type":9},
                 {"id":5,"skill_type":8,"magnification":2.0}]})");
        // The battle counts 1 and 3 give one stage whose first wave is already the boss wave and
        // one with two waves before it.
        write("res/dat/dungeon_list.dat",
              R"({"list":[{"id":1,"name":"d1","category":1,"stages":[
                 {"id":1,"name":"s1","required_stamina":3,"battle_count":1},
                 {"id":2,"name":"s2","required_stamina":5,"battle_count":3}]}]})");
    }
};

}  // namespace quest_test
