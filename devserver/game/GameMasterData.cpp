/*
 * Loads the game's rule data from JSON into maps and vectors once, in the constructor, and answers
 * lookups and time-based questions from them. The creature list is read first because starters,
 * gacha pools and tutorial waves are checked against it. Normal dungeon stages are linked into one
 * chain while they are read, and the enemy pool is trimmed after the tutorial has named its cast.
 * The query methods are const and take the current time as an argument, so the same inputs give
 * the same answer. Lookups return pointers or references into this object's own storage, so they
 * must not outlive it.
 */
#include "devserver/game/GameMasterData.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>

namespace devserver {

namespace {

// A missing, broken or non-object file becomes an empty object, so the lookups that follow find
// nothing instead of failing. Reusing a document for the next file invalidates references taken
// from the previous one.
void readJson(const std::filesystem::path& file, rapidjson::Document& out) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.Parse(text.c_str(), text.size());
    if (out.HasParseError() || !out.IsObject()) out.SetObject();
}

// The fallback covers a missing member and also one of the wrong type: "5" as a string, 5.0, or a
// number beyond 32 bits. The row must be an object, which callers check beforehand.
int intOf(const rapidjson::Value& row, const char* name, int fallback) {
    auto it = row.FindMember(name);
    return it != row.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

std::int64_t int64Of(const rapidjson::Value& row, const char* name, std::int64_t fallback) {
    auto it = row.FindMember(name);
    return it != row.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : fallback;
}

std::string stringOf(const rapidjson::Value& row, const char* name) {
    auto it = row.FindMember(name);
    return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

// Returns a reference in every case, so a missing list must refer to something that lasts; the
// static empty array serves for that and lets callers loop without a test.
const rapidjson::Value& arrayOf(const rapidjson::Value& doc, const char* name) {
    static const rapidjson::Value kEmpty(rapidjson::kArrayType);
    if (!doc.IsObject()) return kEmpty;
    auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsArray() ? it->value : kEmpty;
}

}  // namespace

// All six numbers must be read, or the result is 0, which playable takes as no limit. Text after
// the seconds is ignored, including any zone suffix. "1970-01-02T00:00:00" gives 86400.
std::int64_t parseW3CTime(const std::string& text) {
    std::tm tm{};
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) != 6)
        return 0;
    // The tm structure counts years from 1900 and months from 0.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&tm));
}

std::string formatW3CTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

GameMasterData::GameMasterData(const std::filesystem::path& dataDir) {
    rapidjson::Document doc;
    readJson(dataDir / "master" / "zelvak_list.json", doc);
    for (const auto& row : arrayOf(doc, "list").GetArray()) {
        if (!row.IsObject()) continue;
        Creature c;
        c.id = intOf(row, "id", -1);
        // A row with no usable id is dropped, which also keeps -1 free to mean "none" in the
        // lookups.
        if (c.id < 0) continue;
        c.rarity = intOf(row, "rarity", 1);
        // At least 1, since levels start there and creatureLevel counts up from it.
        c.maxLevel = std::max(1, intOf(row, "max_lv", 1));
        c.cost = intOf(row, "cost", 1);
        c.evolutionId = intOf(row, "evolution_zelvak_id", -1);
        c.sellValue = intOf(row, "initial_sell_value", 0);
        c.expType = intOf(row, "exp_type", 1);
        c.initialExp = intOf(row, "initial_exp", 0);
        c.reinforceCost = intOf(row, "initial_reinforce_cost_money", 0);
        c.evolutionCost = intOf(row, "evolution_cost_money", 0);
        c.element = intOf(row, "element1", 0);
        // The default 6 is one of the two values that elementMultiplier skips, so a creature with
        // no second element gains nothing from it.
        c.element2 = intOf(row, "element2", 6);
        c.skillId = intOf(row, "skill_id", -1);
        c.skillTurn = intOf(row, "skill_turn", 0);
        c.skillTurnMin = intOf(row, "skill_turn_min", 0);
        // Unused slots hold -1. A species listed in two slots is stored twice, and zelvakEvolve
        // counts those repeats.
        for (const char* key : {"material_zelvak_id_1", "material_zelvak_id_2", "material_zelvak_id_3",
                                "material_zelvak_id_4", "material_zelvak_id_5"}) {
            const int material = intOf(row, key, -1);
            if (material != -1) c.evolutionMaterials.push_back(material);
        }
        c.hpMin = intOf(row, "hp_min", 1);
        // Falls back to the minimum just read, so a row with only hp_min has a constant value;
        // attack works the same way.
        c.hpMax = intOf(row, "hp_max", c.hpMin);
        c.attackMin = intOf(row, "attack_min", 1);
        c.attackMax = intOf(row, "attack_max", c.attackMin);
        auto delivery = row.FindMember("delivery");
        // Only an explicit false withholds a creature; a missing or non-boolean member counts as
        // delivered.
        c.delivered = delivery == row.MemberEnd() || !delivery->value.IsBool() || delivery->value.GetBool();
        mCreatures[c.id] = c;
        // The pool is provisional here: the tutorial's enemies are taken out near the end of the
        // constructor.
        if (c.delivered) mEnemyPool.push_back(c.id);
    }

    readJson(dataDir / "master" / "zelvak_level_list.json", doc);
    for (const auto& row : arrayOf(doc, "list").GetArray()) {
        if (row.IsObject())
            mCreatureLevelExp[std::make_pair(intOf(row, "exp_type", 1), intOf(row, "level", 1))] =
                int64Of(row, "exp", 0);
    }

    readJson(dataDir / "master" / "player_level_list.json", doc);
    for (const auto& row : arrayOf(doc, "list").GetArray()) {
        if (!row.IsObject()) continue;
        mPlayerLevels.push_back(PlayerLevel{intOf(row, "level", 1), intOf(row, "cost", 20),
                                            intOf(row, "stamina", 10), int64Of(row, "exp", 0)});
    }
    // playerLevel stops at the first row above the given experience, so the rows must be in rising
    // order whatever the file's order.
    std::sort(mPlayerLevels.begin(), mPlayerLevels.end(),
              [](const PlayerLevel& a, const PlayerLevel& b) { return a.level < b.level; });
    // The level lookups use front() and back(), so there must be at least one row; the default one
    // is level 1.
    if (mPlayerLevels.empty()) mPlayerLevels.push_back(PlayerLevel{});

    // Stages of normal dungeons in file order, each opening the next; weekday and special dungeons stand
    // apart.
    Stage* previous = nullptr;
    // Reads a list of dungeons with their stages. The previous pointer lives outside the lambda
    // and so carries the chain from one dungeon to the next; it stays valid because std::map
    // doesn't move its elements on insertion.
    auto addStages = [&](const rapidjson::Value& dungeons, bool special) {
        for (const auto& row : dungeons.GetArray()) {
            if (!row.IsObject()) continue;
            Dungeon d;
            d.id = intOf(row, "id", -1);
            if (d.id < 0) continue;
            d.category = special ? 1 : intOf(row, "category", 0);
            d.playableWeekDay = special ? 7 : intOf(row, "playable_week_day", 7);
            d.playableStart = parseW3CTime(stringOf(row, "playable_start_time"));
            d.playableEnd = parseW3CTime(stringOf(row, "playable_end_time"));
            const char* kinds[] = {"stamina", "drop", "exp"};
            // Kinds are tried in the order stamina, drop, exp, and the loop ends once one is set,
            // so a dungeon with both a stamina and an exp bonus keeps only stamina. Special
            // dungeons give a time window, the others a weekday.
            for (int kind = 0; kind < 3 && d.bonusKind == 3; ++kind) {
                const std::string name = kinds[kind];
                if (special) {
                    const std::string start = stringOf(row, (name + "_bonus_start_time").c_str());
                    if (start.empty()) continue;
                    d.bonusKind = kind;
                    d.bonusStart = parseW3CTime(start);
                    d.bonusEnd = parseW3CTime(stringOf(row, (name + "_bonus_end_time").c_str()));
                } else if (const int day = intOf(row, (name + "_bonus_week_day").c_str(), -1); day != -1) {
                    d.bonusKind = kind;
                    d.bonusWeekDay = day;
                }
            }
            // The stage ids below are added through this reference because the map holds a copy,
            // and changes to d would no longer reach it.
            Dungeon& dungeon = mDungeons[d.id] = d;
            for (const auto& stageRow : arrayOf(row, "stages").GetArray()) {
                if (!stageRow.IsObject() || intOf(stageRow, "id", -1) < 0) continue;
                dungeon.stageIds.push_back(intOf(stageRow, "id", -1));
                // The fields are filled by position, so their order must match Stage. Both next
                // ids start at -1 and are set only when a later stage follows.
                Stage s{intOf(stageRow, "id", -1),
                        d.id,
                        intOf(stageRow, "required_stamina", 0),
                        std::max(1, intOf(stageRow, "battle_count", 1)),
                        -1,
                        -1,
                        d.category != 0};
                Stage& added = mStages[s.id] = s;
                // Only category 0 joins the chain. With stages 1 and 2 in dungeon 1 and stage 3 in
                // dungeon 2, stage 1 leads to 2, stage 2 leads to 3 with next dungeon 2, and stage
                // 3 keeps -1.
                if (d.category != 0) continue;
                if (previous) {
                    previous->nextStageId = s.id;
                    previous->nextDungeonId = d.id;
                } else {
                    mFirstStageId = s.id;
                }
                previous = &added;
            }
        }
    };
    readJson(dataDir / "master" / "dungeon_list.json", doc);
    addStages(arrayOf(doc, "list"), false);
    // Kept in a member rather than the reused document, because specialDungeons() hands it out
    // later.
    readJson(dataDir / "special_dungeons.json", mSpecial);
    addStages(arrayOf(mSpecial, "dungeons"), true);

    readJson(dataDir / "game.json", mGame);
    // Ids absent from the creature list are dropped, so each starter can be looked up.
    for (const auto& id : arrayOf(mGame, "starters").GetArray())
        if (id.IsInt() && mCreatures.count(id.GetInt())) mStarters.push_back(id.GetInt());
    for (const auto& row : arrayOf(mGame, "gachas").GetArray()) {
        if (!row.IsObject()) continue;
        Gacha g;
        g.id = intOf(row, "id", -1);
        g.category = intOf(row, "category", 0);
        auto permanent = row.FindMember("is_permanent");
        g.permanent = permanent != row.MemberEnd() && permanent->value.IsBool() && permanent->value.GetBool();
        g.start = parseW3CTime(stringOf(row, "start_time"));
        g.end = parseW3CTime(stringOf(row, "end_time"));
        g.cost = intOf(row, "cost", 0);
        for (const auto& id : arrayOf(row, "pool").GetArray())
            if (id.IsInt() && mCreatures.count(id.GetInt())) g.pool.push_back(id.GetInt());
        // A gacha whose pool is empty after unknown creatures are dropped is left out, so each
        // stored one has something to draw.
        if (g.id >= 0 && !g.pool.empty()) mGachas[g.id] = g;
    }
    // The tutorial's enemies stand in its dungeon only, so that other stages' waves stay as they are.
    std::set<int> tutorialCast;
    auto it = mGame.FindMember("tutorial");
    // With no "tutorial" member the search falls back to the top-level object, which yields an
    // empty list unless that has "rounds" itself.
    for (const auto& row : arrayOf(it != mGame.MemberEnd() ? it->value : mGame, "rounds").GetArray()) {
        if (!row.IsObject()) continue;
        TutorialRound round;
        round.stones = std::max(0, intOf(row, "zelvak_stones", 0));
        for (const auto& battle : arrayOf(row, "battles").GetArray()) {
            if (!battle.IsArray()) continue;
            std::vector<WaveEnemy> wave;
            for (const auto& e : battle.GetArray()) {
                if (!e.IsObject() || !creature(intOf(e, "zelvak_id", -1))) continue;
                const int drop = intOf(e, "drop_zelvak_id", -1);
                // Filled by position in WaveEnemy's order. Hit points and attack interval are at
                // least 1, and an unknown drop becomes -1, no drop.
                wave.push_back(WaveEnemy{intOf(e, "zelvak_id", -1), std::max(1, intOf(e, "hp", 1)),
                                         intOf(e, "attack", 0), intOf(e, "defense", 0),
                                         std::max(1, intOf(e, "attack_interval", 1)),
                                         intOf(e, "reward_money", 0), intOf(e, "exp", 0),
                                         intOf(e, "drop_money", 0), creature(drop) ? drop : -1});
                tutorialCast.insert(wave.back().zelvakId);
            }
            // Empty waves and then empty rounds are left out, so each stored round has at least
            // one wave and each wave at least one enemy.
            if (!wave.empty()) round.waves.push_back(std::move(wave));
        }
        if (!round.waves.empty()) mTutorialRounds.push_back(std::move(round));
    }
    // Must come after both the creature list and the tutorial rounds are read, since it removes
    // the one's ids from the other's pool.
    std::erase_if(mEnemyPool, [&](int id) { return tutorialCast.count(id) != 0; });

    for (const auto& row : arrayOf(mGame, "coupons").GetArray()) {
        if (!row.IsObject()) continue;
        // When a code appears twice, the later row wins.
        mCoupons[stringOf(row, "code")] =
            Coupon{intOf(row, "friend_point", 0), intOf(row, "zelvak_stones", 0), stringOf(row, "message")};
    }
}

// Returns null for an unknown id, including the -1 used for "none", so callers can pass an
// optional id and test the result.
const GameMasterData::Creature* GameMasterData::creature(int id) const {
    auto it = mCreatures.find(id);
    return it == mCreatures.end() ? nullptr : &it->second;
}

const GameMasterData::Stage* GameMasterData::stage(int id) const {
    auto it = mStages.find(id);
    return it == mStages.end() ? nullptr : &it->second;
}

const GameMasterData::Dungeon* GameMasterData::dungeon(int id) const {
    auto it = mDungeons.find(id);
    return it == mDungeons.end() ? nullptr : &it->second;
}

namespace {

// Counts whole days and shifts by 4 so that Sunday is 0: day 0 gives 4, Thursday, and day 3 gives
// 14 % 7 = 0. The extra 7 keeps the result from going negative for times before 1970.
int weekDay(std::int64_t now) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((now / 86400) % 7 + 4 + 7) % 7);
}

}  // namespace

// Both ends of the period are included, and either may be open. The weekday matters only to
// category 2; others pass on the dates alone.
bool GameMasterData::playable(const Dungeon& d, std::int64_t now) const {
    if (d.playableStart > 0 && now < d.playableStart) return false;
    if (d.playableEnd > 0 && now > d.playableEnd) return false;
    return d.category != 2 || d.playableWeekDay == 7 || d.playableWeekDay == weekDay(now);
}

// A special dungeon's bonus holds strictly between its two times, unlike the playable period,
// which includes its ends. The other categories compare the weekday.
bool GameMasterData::inBonus(const Dungeon& d, int kind, std::int64_t now) const {
    if (d.bonusKind != kind) return false;
    if (d.category == 1) return d.bonusStart < now && now < d.bonusEnd;
    return d.bonusWeekDay == weekDay(now);
}

// Halving drops the fraction, so 5 becomes 2 and 1 becomes 0. A stage whose dungeon is unknown
// costs the full amount.
int GameMasterData::staminaCost(const Stage& stage, std::int64_t now) const {
    const Dungeon* d = dungeon(stage.dungeonId);
    return d && inBonus(*d, 0, now) ? stage.requiredStamina / 2 : stage.requiredStamina;
}

const GameMasterData::Gacha* GameMasterData::gacha(int id) const {
    auto it = mGachas.find(id);
    return it == mGachas.end() ? nullptr : &it->second;
}

// An empty code is refused even if stored, because a coupon row without a code is filed under the
// empty string.
const GameMasterData::Coupon* GameMasterData::coupon(const std::string& code) const {
    auto it = mCoupons.find(code);
    return it == mCoupons.end() || code.empty() ? nullptr : &it->second;
}

// Null when no normal stage was loaded: the id is then still -1, which no stored stage has.
const GameMasterData::Stage* GameMasterData::firstStage() const {
    return stage(mFirstStageId);
}

// Climbs from level 2 while the table's threshold is met. With 100 for level 2 and 300 for level
// 3, 250 experience gives level 2. A missing table row ends the climb, so with no table the level
// is 1.
int GameMasterData::creatureLevel(const Creature& creature, std::int64_t exp) const {
    int level = 1;
    for (int next = 2; next <= creature.maxLevel; ++next) {
        auto it = mCreatureLevelExp.find(std::make_pair(creature.expType, next));
        if (it == mCreatureLevelExp.end() || it->second > exp) break;
        level = next;
    }
    return level;
}

// Keeps the last row whose threshold has been reached; experience below the first threshold still
// gives the first row. With thresholds 0, 50 and 120, 119 gives the second row and 120 the third.
const GameMasterData::PlayerLevel& GameMasterData::playerLevel(std::int64_t exp) const {
    const PlayerLevel* found = &mPlayerLevels.front();
    for (const auto& row : mPlayerLevels) {
        if (row.exp > exp) break;
        found = &row;
    }
    return *found;
}

// Levels outside the table are held to its ends: with rows 1 to 50, level 0 gives row 1 and level
// 60 gives row 50.
const GameMasterData::PlayerLevel& GameMasterData::playerLevelRow(int level) const {
    for (const auto& row : mPlayerLevels)
        if (row.level == level) return row;
    return level < mPlayerLevels.front().level ? mPlayerLevels.front() : mPlayerLevels.back();
}

}  // namespace devserver
