#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace devserver {

// What the local game server knows of the game's rules: the master creature, level and dungeon lists
// under <data dir>/master, the special dungeons, and its own line-up of notices, gachas, starters and
// coupons (<data dir>/game.json). Read once at start; missing files leave their part empty.
class GameMasterData {
public:
    struct Creature {
        int id = -1;
        int rarity = 1;
        int maxLevel = 1;
        int cost = 1;
        int evolutionId = -1;
        int sellValue = 0;
        int expType = 1;
        int initialExp = 0;
        int reinforceCost = 0;
        int evolutionCost = 0;
        int element = 0, element2 = 6;
        int skillId = -1, skillTurn = 0, skillTurnMin = 0;
        std::vector<int> evolutionMaterials;  // master ids, a species as often as it is needed
        int hpMin = 1, hpMax = 1, attackMin = 1, attackMax = 1;
        bool delivered = true;
    };
    struct Dungeon {
        int id = -1;
        int category = 0;                                 // 0 normal, 1 special, 2 weekday, 5 tutorial
        int playableWeekDay = 7;                          // 0 Sunday .. 6 Saturday, 7 any
        std::int64_t playableStart = 0, playableEnd = 0;  // 0: open
        int bonusKind = 3;                                // 0 stamina, 1 drop, 2 experience, 3 none
        int bonusWeekDay = 7;
        std::int64_t bonusStart = 0, bonusEnd = 0;
        std::vector<int> stageIds;
    };
    struct Stage {
        int id = -1;
        int dungeonId = -1;
        int requiredStamina = 0;
        int battleCount = 1;
        int nextStageId = -1;    // in the same dungeon, or the first of the next; -1 after the last
        int nextDungeonId = -1;  // the dungeon of nextStageId
        bool openAlone = false;  // of a special or weekday dungeon: needs no earlier stage
    };
    struct PlayerLevel {
        int level = 1;
        int cost = 20;
        int stamina = 10;
        std::int64_t exp = 0;
    };
    struct Gacha {
        int id = -1;
        int category = 0;  // 0 friend points, 1 stones
        bool permanent = false;
        std::int64_t start = 0, end = 0;
        int cost = 0;
        std::vector<int> pool;
    };
    // One enemy of a wave as quest/stage sends it.
    struct WaveEnemy {
        int zelvakId, hp, attack, defense, interval, rewardMoney, exp, dropMoney, dropZelvakId;
    };
    // One play of the tutorial dungeon: the waves its script expects, and the stones its first clear pays.
    struct TutorialRound {
        std::vector<std::vector<WaveEnemy>> waves;
        int stones = 0;
    };
    static constexpr int kTutorialCategory = 5;

    struct Coupon {
        int friendPoint = 0;
        int stones = 0;
        std::string message;
    };

    explicit GameMasterData(const std::filesystem::path& dataDir);

    const Creature* creature(int id) const;
    const Stage* stage(int id) const;
    const Dungeon* dungeon(int id) const;
    // Whether the dungeon can be played now, and whether its bonus of that kind holds now. The weekdays are
    // the server's (UTC).
    bool playable(const Dungeon& dungeon, std::int64_t now) const;
    bool inBonus(const Dungeon& dungeon, int kind, std::int64_t now) const;
    // The stamina a stage costs now: halved in its dungeon's stamina bonus.
    int staminaCost(const Stage& stage, std::int64_t now) const;
    const Gacha* gacha(int id) const;
    const Coupon* coupon(const std::string& code) const;
    // The level a creature of this master record has with this much experience, capped at its maximum.
    int creatureLevel(const Creature& creature, std::int64_t exp) const;
    // The player's level for this much experience, and its row.
    const PlayerLevel& playerLevel(std::int64_t exp) const;
    const PlayerLevel& playerLevelRow(int level) const;
    const std::vector<int>& starters() const { return mStarters; }
    // Creatures that may appear as enemies, in id order: the delivered ones, except the tutorial's own.
    const std::vector<int>& enemyPool() const { return mEnemyPool; }
    // The tutorial dungeon's plays in order (game.json "tutorial"); enemies of unknown creatures left out.
    const std::vector<TutorialRound>& tutorialRounds() const { return mTutorialRounds; }
    // The first stage of the first dungeon, open to every new player.
    const Stage* firstStage() const;

    // The parts of the user status taken as they stand: notices, texts, gachas, special dungeons.
    const rapidjson::Value& game() const { return mGame; }
    const rapidjson::Value& specialDungeons() const { return mSpecial; }

private:
    std::map<int, Creature> mCreatures;
    std::map<std::pair<int, int>, std::int64_t> mCreatureLevelExp;  // (exp type, level) -> exp
    std::vector<PlayerLevel> mPlayerLevels;
    std::map<int, Stage> mStages;
    std::map<int, Dungeon> mDungeons;
    int mFirstStageId = -1;
    std::map<int, Gacha> mGachas;
    std::map<std::string, Coupon> mCoupons;
    std::vector<int> mStarters;
    std::vector<int> mEnemyPool;
    std::vector<TutorialRound> mTutorialRounds;
    rapidjson::Document mGame;
    rapidjson::Document mSpecial;
};

// Seconds since 1970 from "YYYY-MM-DDTHH:MM:SS" read as UTC; 0 for an empty or unreadable text.
std::int64_t parseW3CTime(const std::string& text);
std::string formatW3CTime(std::int64_t seconds);

}  // namespace devserver
