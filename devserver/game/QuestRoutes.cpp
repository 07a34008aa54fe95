// Quests: the helpers offered, starting a stage with its waves, continuing, and paying out the result.
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "devserver/game/GameServer.h"

namespace devserver {

namespace {

constexpr int kMaxHelpers = 10;
// Stones taken for each continue, however far the quest has come.
constexpr int kContinueStones = 1;
// Friend points the player earns per won quest: 10 when the helper is a friend at the time of the
// result, otherwise 5.
constexpr int kFriendHelpPoints = 10;
constexpr int kOtherHelpPoints = 5;

// Writes ids in their given order, so 3, 7, 12 becomes "3,7,12" and an empty list becomes an empty
// string. splitIds reverses it.
std::string joinIds(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids)
        out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

// Keeps order and repeats, and skips empty parts, so an empty string gives an empty list.
// std::stoi throws on a part that does not start with a number, so the text should come from
// joinIds.
std::vector<int> splitIds(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(std::stoi(part));
    return out;
}

// The stage the caller names, refused unless it exists, belongs to that dungeon and is open to them.
const GameMasterData::Stage& playableStage(const GameServer::Context& c, const PlayerAccount& a,
                                           int dungeonId, int stageId) {
    const auto* stage = c.master.stage(stageId);
    const auto* dungeon = c.master.dungeon(dungeonId);
    // The dungeon id comes from the request, so it must match the stage's own. Otherwise a stage
    // of a closed dungeon would pass the next check by being named together with an open one.
    if (!stage || !dungeon || stage->dungeonId != dungeonId) refuse("このステージはありません。");
    if (!c.master.playable(*dungeon, c.now)) refuse("このダンジョンは今は遊べません。");
    // A negative status means the stage has not been opened for this player. questResult opens the
    // next stage by giving it status 0, which passes here.
    if (!stage->openAlone && a.stageStatus(stageId) < 0) refuse("このステージはまだ遊べません。");
    return *stage;
}

void friendsAvailable(GameServer::Context& c) {
    PlayerAccount a = c.account();
    // Called for its refusals; the returned stage is not needed.
    playableStage(c, a, c.in.integer("dungeon_id"), c.in.integer("stage_id"));
    std::vector<msgpack::object> helpers;
    // Friends first, then other players near the caller's level.
    SQLite::Statement q(c.db,
                        "SELECT u.id, f.friend_id IS NOT NULL FROM users u LEFT JOIN friends f "
                        "ON f.user_id = ? AND f.friend_id = u.id WHERE u.id != ? "
                        "ORDER BY f.friend_id IS NULL, ABS(u.level - ?), u.id LIMIT ?");
    // The join leaves friend_id null for players who are not friends. IS NULL then sorts as 0 for
    // friends and 1 for others, and the id settles equal level distances so the order is stable.
    q.bind(1, a.id());
    q.bind(2, a.id());
    q.bind(3, a.level);
    // Reads up to 20 candidates for 10 places, because asFriend can yield nothing for a player and
    // that one is passed over.
    q.bind(4, kMaxHelpers * 2);
    while (q.executeStep() && static_cast<int>(helpers.size()) < kMaxHelpers) {
        PlayerAccount other(c.db, c.master, q.getColumn(0).getInt(), c.now);
        if (auto f = other.asFriend(q.getColumn(1).getInt() != 0, c.zone())) helpers.push_back(*f);
    }
    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone()).set("user_friends", makeArray(c.zone(), helpers)).object());
}

using Enemy = GameMasterData::WaveEnemy;

// An unknown dungeon counts as an ordinary one.
bool isTutorial(const GameServer::Context& c, int dungeonId) {
    const auto* dungeon = c.master.dungeon(dungeonId);
    return dungeon && dungeon->category == GameMasterData::kTutorialCategory;
}

// How many plays of the tutorial dungeon the player has won: the next play is the round after them.
int tutorialClears(const GameServer::Context& c, int userId) {
    SQLite::Statement q(c.db, "SELECT count FROM tutorial_clears WHERE user_id = ?");
    q.bind(1, userId);
    // No row means no win yet, so the next play is the first round.
    return q.executeStep() ? q.getColumn(0).getInt() : 0;
}

// The first win inserts a count of 1 and later wins add 1. The conflict clause relies on user_id
// being the table's primary key.
void countTutorialClear(const GameServer::Context& c, int userId) {
    SQLite::Statement q(c.db,
                        "INSERT INTO tutorial_clears (user_id, count) VALUES (?, 1) "
                        "ON CONFLICT (user_id) DO UPDATE SET count = count + 1");
    q.bind(1, userId);
    q.exec();
}

// Waves from the stage: its enemies fixed by the stage, their drops by the seeded random source. The last
// wave holds the boss.
std::vector<std::vector<Enemy>> makeWaves(const GameServer::Context& c, const GameMasterData::Stage& stage) {
    const auto& pool = c.master.enemyPool();
    std::vector<std::vector<Enemy>> waves;
    // The pool's size is a divisor below, so an empty pool must leave here.
    if (pool.empty()) return waves;
    // Both ends are included, so a roll below 30 comes up 30 times in 100 on average.
    std::uniform_int_distribution<int> percent(0, 99);
    const auto& dungeon = *c.master.dungeon(stage.dungeonId);
    // The two bonuses are independent: one doubles the experience of each enemy, the other raises
    // the chance of a creature drop from 30 to 60 percent.
    const int expScale = c.master.inBonus(dungeon, 2, c.now) ? 2 : 1;
    const int dropPercent = c.master.inBonus(dungeon, 1, c.now) ? 60 : 30;
    for (int w = 0; w < stage.battleCount; ++w) {
        const bool boss = w == stage.battleCount - 1;
        // Ordinary waves hold one to three enemies. For stage 12 with four battles the counts are
        // 1, 2, 3 and then 1 for the boss.
        const int count = boss ? 1 : 1 + (stage.id + w) % 3;
        // Grows by 3 per dungeon id, 2 per last digit of the stage id and 1 per wave. Dungeon 3,
        // stage 12, second wave gives 9 + 4 + 1 = 14.
        const int strength = stage.dungeonId % 100 * 3 + stage.id % 10 * 2 + w;
        std::vector<Enemy> wave;
        for (int e = 0; e < count; ++e) {
            // Uses no randomness, so a stage shows the same enemies on each play while the pool
            // stays the same. Stage 12, second wave, first enemy gives 372 + 7 + 0 = 379, which is
            // index 9 in a pool of 10.
            const int zelvakId = pool[static_cast<std::size_t>(stage.id * 31 + w * 7 + e * 13) % pool.size()];
            // Dereferenced at once, so each id in the pool must exist in the master data.
            const auto& m = *c.master.creature(zelvakId);
            const int scale = boss ? 3 : 1;
            // The values follow WaveEnemy's field order, so a field added or moved there must be
            // matched here. Health and attack run from the creature's minimum to its maximum as
            // strength goes to 100, and the cap matters because strength can pass 100. At strength
            // 14, health from 100 to 300 gives 128, or 384 for a boss; attack from 20 to 70 gives
            // 27, halved to 13, or 40 for a boss.
            Enemy enemy{
                zelvakId,
                (m.hpMin + (m.hpMax - m.hpMin) * std::min(strength, 100) / 100) * scale,
                (m.attackMin + (m.attackMax - m.attackMin) * std::min(strength, 100) / 100) * scale / 2,
                strength * 2,
                1 + zelvakId % 3,
                10 * strength,
                5 * strength * scale * expScale,
                0,
                -1};
            const int roll = percent(c.rng);
            // A boss drops its creature whatever the roll. For others at 30 percent, rolls 0 to 29
            // drop the creature, 30 to 54 drop money and 55 to 99 drop nothing. At 60 percent the
            // money range moves to 60 to 84.
            if (boss || roll < dropPercent)
                enemy.dropZelvakId = zelvakId;
            else if (roll < dropPercent + 25)
                enemy.dropMoney = 50 * strength;
            wave.push_back(enemy);
        }
        waves.push_back(std::move(wave));
    }
    return waves;
}

// Each play of the tutorial fights the waves of its own lesson; after the last lesson, the last again.
std::vector<std::vector<Enemy>> tutorialWaves(const GameServer::Context& c, int userId) {
    const auto& rounds = c.master.tutorialRounds();
    // There must be at least one round, or size() - 1 would wrap around; questStage checks this
    // first. With three rounds, a player with no wins gets index 0 and one with five wins gets
    // index 2. A loss is not counted, so the same lesson comes again.
    return rounds[std::min(static_cast<std::size_t>(tutorialClears(c, userId)), rounds.size() - 1)].waves;
}

// Checks the stage, party and helper, charges stamina, then fixes the whole quest in advance: its
// battles go to the client and its rewards into a challenges row. questResult later pays from that
// row, so the amounts do not depend on what the client reports.
void questStage(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int dungeonId = c.in.integer("dungeon_id");
    const int stageId = c.in.integer("stage_id");
    const int partyId = c.in.integer("party_id");
    const int helperId = c.in.integer("helper_user_id");
    const auto& stage = playableStage(c, a, dungeonId, stageId);
    // The party iterator found below points into this local list and is used again for the reply,
    // so the list must live until then.
    const auto parties = a.parties();
    auto party = std::find_if(parties.begin(), parties.end(),
                              [&](const PlayerAccount::Party& p) { return p.partyId == partyId; });
    // A negative boss means the party has no leader.
    if (party == parties.end() || party->boss < 0) refuse("パーティが正しくありません。");
    if (helperId == a.id()) refuse("助っ人が正しくありません。");
    // The helper may be any other player with a leader, friend or not. Friendship matters in
    // questResult, where it sets the friend points.
    const PlayerAccount helper = PlayerAccount::other(c.db, c.master, helperId, c.now);
    if (!helper.leader()) refuse("助っ人が正しくありません。");
    a.spendStamina(c.master.staminaCost(stage, c.now));
    a.setStageStatus(dungeonId, stageId, 1);
    a.partyId = partyId;
    a.save();

    // Without any tutorial rounds in the master data, a tutorial dungeon falls back to generated
    // waves.
    const bool tutorial = isTutorial(c, dungeonId) && !c.master.tutorialRounds().empty();
    const auto waves = tutorial ? tutorialWaves(c, a.id()) : makeWaves(c, stage);
    std::int64_t exp = 0, money = 0;
    std::vector<int> drops;
    // The set keeps ids sorted and unique. questResult searches the stored list by halves, so this
    // order must survive the trip through joinIds and splitIds.
    std::set<int> enemyIds;
    std::vector<msgpack::object> battles;
    for (const auto& wave : waves) {
        std::vector<msgpack::object> enemies;
        for (const Enemy& e : wave) {
            exp += e.exp;
            money += e.rewardMoney + e.dropMoney;
            // A value of -1 means no creature. Repeats are kept, since two enemies of one kind may
            // each drop theirs.
            if (e.dropZelvakId >= 0) drops.push_back(e.dropZelvakId);
            enemyIds.insert(e.zelvakId);
            enemies.push_back(MsgMap(c.zone())
                                  .setInt("zelvak_id", e.zelvakId)
                                  .setInt("hp", e.hp)
                                  .setInt("attack", e.attack)
                                  .setInt("defense", e.defense)
                                  .setInt("attack_interval", e.interval)
                                  .setInt("reward_money", e.rewardMoney)
                                  .setInt("exp", e.exp)
                                  .setInt("drop_money", e.dropMoney)
                                  .setInt("drop_zelvak_id", e.dropZelvakId)
                                  .object());
        }
        battles.push_back(MsgMap(c.zone()).set("enemies", makeArray(c.zone(), enemies)).object());
    }
    // A new quest gives up any the player left unfinished.
    SQLite::Statement close(c.db, "UPDATE challenges SET open = 0 WHERE user_id = ? AND open = 1");
    // Run before the insert, this leaves the new row as the player's one open quest. questContinue
    // depends on that, because its request names no quest.
    close.bind(1, a.id());
    close.exec();
    SQLite::Statement insert(
        c.db,
        "INSERT INTO challenges (user_id, dungeon_id, stage_id, helper_id, exp, money, drops, "
        "enemies) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The open column is left out and takes its default of 1.
    insert.bind(1, a.id());
    insert.bind(2, dungeonId);
    insert.bind(3, stageId);
    insert.bind(4, helperId);
    insert.bind(5, static_cast<std::int64_t>(exp));
    insert.bind(6, static_cast<std::int64_t>(money));
    insert.bind(7, joinIds(drops));
    insert.bind(8, joinIds({enemyIds.begin(), enemyIds.end()}));
    insert.exec();
    // Read straight after the insert, because another insert on this connection would replace the
    // value. The table's id is SQLite's row id, so this is the new quest's id.
    const auto challengeId = c.db.getLastInsertRowid();

    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone())
                        .setInt("stage_challenge_id", challengeId)
                        .setInt("dungeon_id", dungeonId)
                        .setInt("stage_id", stageId)
                        .set("zelvak_party", PlayerAccount::partyMap(*party, c.zone()))
                        .setInt("helper_user_id", helperId)
                        .set("battles", makeArray(c.zone(), battles))
                        .object());
}

// A challenges row in memory. Drops stay in battle order with repeats, while enemies are sorted
// and unique.
struct Challenge {
    int dungeonId, stageId, helperId;
    std::int64_t exp, money;
    std::vector<int> drops, enemies;
};

// The caller's open quest of that id; refused for any other.
Challenge openChallenge(const GameServer::Context& c, int userId, int challengeId) {
    SQLite::Statement q(c.db,
                        "SELECT dungeon_id, stage_id, helper_id, exp, money, drops, enemies FROM challenges "
                        "WHERE id = ? AND user_id = ? AND open = 1");
    // The user id is part of the search, so another player's quest is refused just like one that
    // is closed or does not exist.
    q.bind(1, challengeId);
    q.bind(2, userId);
    if (!q.executeStep()) refuse("このクエストは開始されていません。");
    return Challenge{q.getColumn(0).getInt(),
                     q.getColumn(1).getInt(),
                     q.getColumn(2).getInt(),
                     q.getColumn(3).getInt64(),
                     q.getColumn(4).getInt64(),
                     splitIds(q.getColumn(5).getString()),
                     splitIds(q.getColumn(6).getString())};
}

// Closes the quest, records the enemies seen and, on a win, pays the stored rewards. After a loss
// the quest is closed too, and the discoveries are all the player gains.
void questResult(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int challengeId = c.in.integer("stage_challenge_id");
    const bool victory = c.in.boolean("is_victory");
    const std::vector<int> claimed = c.in.integers("encount_zelvak_ids", 256);
    const Challenge quest = openChallenge(c, a.id(), challengeId);
    // Closed in the same transaction as the payout, so a repeated result for this id is refused by
    // openChallenge and cannot pay twice.
    SQLite::Statement close(c.db, "UPDATE challenges SET open = 0 WHERE id = ?");
    close.bind(1, challengeId);
    close.exec();

    std::vector<msgpack::object> added, discoveries;
    bool firstClear = false;
    // Only enemies of this quest count as seen, whatever the client lists.
    for (int zelvakId : claimed) {
        // Status 1 marks a creature as seen, and status 2 below marks it as obtained.
        if (std::binary_search(quest.enemies.begin(), quest.enemies.end(), zelvakId) &&
            a.discover(zelvakId, 1))
            discoveries.push_back(a.discoveryMap(zelvakId, 1, c.zone()));
    }
    if (victory) {
        a.money += quest.money;
        a.addExp(quest.exp);
        // Space is checked again before each drop. Drops come in wave order, so a generated boss's
        // creature is last in line and the first to be lost when room runs short.
        for (int zelvakId : quest.drops) {
            // A full box loses the drop.
            if (a.creatureCount() >= a.maxBox) break;
            added.push_back(PlayerAccount::creatureMap(a.addCreature(zelvakId), c.zone()));
            if (a.discover(zelvakId, 2)) discoveries.push_back(a.discoveryMap(zelvakId, 2, c.zone()));
        }
        if (isTutorial(c, quest.dungeonId)) {
            // Each lesson's stones are paid once, by the first win of its round.
            const auto& rounds = c.master.tutorialRounds();
            // Read before this win is counted, so it is the index of the round just won. With
            // three rounds, the wins at 0, 1 and 2 pay stones and later ones pay none; counting
            // first would skip the first round's stones.
            const int clears = tutorialClears(c, a.id());
            if (clears < static_cast<int>(rounds.size()))
                a.stones += rounds[static_cast<std::size_t>(clears)].stones;
            countTutorialClear(c, a.id());
        }
        const bool helperIsFriend = a.isFriend(quest.helperId);
        a.friendPoint += helperIsFriend ? kFriendHelpPoints : kOtherHelpPoints;
        // Must be read before the status becomes 2 on the next line, or no win would look like the
        // first.
        firstClear = a.stageStatus(quest.stageId) != 2;
        a.setStageStatus(quest.dungeonId, quest.stageId, 2);
        if (firstClear) {
            a.stones += 1;
            const auto* stage = c.master.stage(quest.stageId);
            // A negative next id ends the chain. Status 0 is what lets playableStage accept the
            // next stage, and writing it on the first clear alone keeps a replay from resetting a
            // stage already started or won.
            if (stage && stage->nextStageId >= 0)
                a.setStageStatus(stage->nextDungeonId, stage->nextStageId, 0);
        }
    }
    a.save();
    c.setCommon(a);
    MsgMap user(c.zone());
    user.merge(a.userScalars(c.zone()));
    user.set("add_user_zelvaks", makeArray(c.zone(), added))
        .set("add_zelvak_discoveries", makeArray(c.zone(), discoveries));
    c.reply.setData(MsgMap(c.zone())
                        .set("user", user.object())
                        .set("add_dungeon_status", a.dungeonStatus(quest.dungeonId, c.zone()))
                        .setBool("is_first_clear", firstClear)
                        .object());
}

// Charges a stone while the player has an open quest and leaves the quest open, so it can be
// continued again for another stone.
void questContinue(GameServer::Context& c) {
    PlayerAccount a = c.account();
    SQLite::Statement q(c.db, "SELECT 1 FROM challenges WHERE user_id = ? AND open = 1");
    q.bind(1, a.id());
    if (!q.executeStep()) refuse("このクエストは開始されていません。");
    a.spendStones(kContinueStones);
    a.save();
    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone()).set("user", a.userScalars(c.zone())).object());
}

}  // namespace

// quest/stage creates the open challenge that quest/continue looks for and quest/result closes.
// friends/available comes before them, to choose the helper that quest/stage asks for.
void addQuestRoutes(GameServer& server, GameAPI& api) {
    server.route(api, "friends/available", friendsAvailable);
    server.route(api, "quest/stage", questStage);
    server.route(api, "quest/result", questResult);
    server.route(api, "quest/continue", questContinue);
}

}  // namespace devserver
