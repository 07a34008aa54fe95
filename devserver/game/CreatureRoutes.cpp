// Owned creatures: parties, reinforcing, evolving and selling, by the rules the game's screens show.
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <map>
#include <set>

#include "devserver/game/GameServer.h"

namespace devserver {

namespace {

constexpr std::size_t kMaxParties = 10;
constexpr std::size_t kMaxReinforceMaterials = 5;
constexpr std::size_t kMaxSell = 200;
// Chances are compared with a draw from 0 to 99, so 10 succeeds on the ten values 0 to 9.
constexpr int kGreatSuccessPercent = 10;
constexpr int kSkillUpPercent = 35;

// Folds 0 and negative ids into -1, the one mark for an empty slot that partyDefine tests for and
// stores.
int emptySlot(int id) {
    return id <= 0 ? -1 : id;
}

// Replaces the player's whole set of parties with the one sent. The full request is checked before
// the first database write, so a refused request leaves the stored parties as they were. This
// relies on refuse not returning, as the other handlers here do too.
void partyDefine(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int selected = c.in.integer("party_id");
    const auto sent = c.in.maps("zelvak_parties", kMaxParties);
    std::vector<PlayerAccount::Party> parties;
    std::set<int> ids;
    for (const RequestFields& p : sent) {
        PlayerAccount::Party party;
        party.partyId = p.integer("party_id");
        party.boss = emptySlot(p.integer("boss_zelvak_id"));
        const char* keys[] = {"member_zelvak_id_1", "member_zelvak_id_2", "member_zelvak_id_3",
                              "member_zelvak_id_4"};
        for (int i = 0; i < 4; ++i)
            party.members[i] = emptySlot(p.integer(keys[i]));
        // The set's insert reports whether the id was new, so two parties with the same id are
        // refused.
        if (party.partyId < 0 || !ids.insert(party.partyId).second) refuse("パーティが正しくありません。");
        if (party.boss < 0) refuse("リーダーを選んでください。");
        std::set<int> inParty;
        int cost = 0;
        // Leader and members go through one loop, so a creature can't fill two slots of the same
        // party. The set starts afresh for each party, so the same creature may stand in several
        // parties.
        for (int id : {party.boss, party.members[0], party.members[1], party.members[2], party.members[3]}) {
            if (id < 0) continue;
            if (!inParty.insert(id).second) refuse("パーティが正しくありません。");
            cost += a.masterOf(a.creature(id)).cost;
        }
        // A party that costs exactly the player's limit is allowed: with a limit of 20, a total of
        // 20 passes and 21 is refused.
        if (cost > a.cost()) refuse("コストが足りません。");
        parties.push_back(party);
    }
    // The selected party must be one of those just sent. This also refuses an empty list, since no
    // id can then match.
    if (!ids.count(selected)) refuse("パーティが正しくありません。");
    // The old rows go first, so a party absent from the request is gone afterwards.
    SQLite::Statement clear(c.db, "DELETE FROM parties WHERE user_id = ?");
    clear.bind(1, a.id());
    clear.exec();
    for (const auto& p : parties) {
        SQLite::Statement q(c.db, "INSERT INTO parties VALUES (?, ?, ?, ?, ?, ?, ?)");
        q.bind(1, a.id());
        q.bind(2, p.partyId);
        q.bind(3, p.boss);
        // Parameters 4 to 7 take the four members, with -1 kept for an empty slot so that
        // positions survive.
        for (int i = 0; i < 4; ++i)
            q.bind(4 + i, p.members[i]);
        q.exec();
    }
    a.partyId = selected;
    a.save();
    c.setCommon(a);
    MsgMap user(c.zone());
    user.merge(a.userScalars(c.zone())).set("zelvak_parties", a.partyList(c.zone()));
    c.reply.setData(MsgMap(c.zone()).set("user", user.object()).object());
}

// The materials named, each owned, distinct, not the base and in no party.
std::vector<PlayerAccount::Creature> materials(const PlayerAccount& a, const std::vector<int>& ids,
                                               int baseId) {
    // Ids are checked one by one in request order, and the result keeps that order, which matters
    // to the gain in zelvakReinforce.
    std::set<int> seen;
    std::vector<PlayerAccount::Creature> out;
    for (int id : ids) {
        if (id == baseId || !seen.insert(id).second) refuse("素材が正しくありません。");
        if (a.inAnyParty(id)) refuse("素材がパーティに属しているので外してください。");
        out.push_back(a.creature(id));
    }
    return out;
}

msgpack::object idArray(msgpack::zone& zone, const std::vector<int>& ids) {
    std::vector<msgpack::object> items;
    for (int id : ids)
        items.emplace_back(id);
    return makeArray(zone, items);
}

// The element bonus the reinforce page shows: the first shared element (5 and 6 never count) gives 1.5,
// or 2.0 when it is the player's own.
float elementMultiplier(const GameMasterData::Creature& base, const GameMasterData::Creature& material,
                        int attribute) {
    // The base's first element is tried against both of the material's before its second, and the
    // first match decides. A base of 1 and 2 with a material of 2 and 1 matches on 1, so a player
    // of element 2 gets 1.5, not 2.0.
    for (int e : {base.element, base.element2}) {
        if (e == 5 || e == 6) continue;
        for (int m : {material.element, material.element2}) {
            if (m == 5 || m == 6) continue;
            if (e == m) return e == attribute ? 2.0f : 1.5f;
        }
    }
    return 1.0f;
}

// Feeds one to five materials to a base creature for experience and perhaps skill levels. The new
// level is derived from the base's total experience, and the materials are deleted once the base
// is saved.
void zelvakReinforce(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int baseId = c.in.integer("base_user_zelvak_id");
    const auto ids = c.in.integers("material_user_zelvak_ids", kMaxReinforceMaterials);
    if (ids.empty()) refuse("素材を選んでください。");
    PlayerAccount::Creature base = a.creature(baseId);
    const auto& baseMaster = a.masterOf(base);
    const auto used = materials(a, ids, baseId);
    // A base at its maximum level is refused even if its skill could still rise.
    if (base.level >= baseMaster.maxLevel) refuse("これ以上強化できません。");

    const int attribute = a.attribute();
    std::int64_t cost = 0;
    float gain = 0;
    int skillUps = 0;
    std::uniform_int_distribution<int> percent(0, 99);
    for (const auto& m : used) {
        const auto& master = a.masterOf(m);
        cost += static_cast<std::int64_t>(m.level) * master.reinforceCost;
        // The multiplier applies to the running total, not just to this material, and the fraction
        // is dropped at each step. Two materials worth 100 each at 1.5 give 150, then (150 + 100)
        // * 1.5 = 375, so the order of materials can change the result.
        gain = static_cast<float>(
            static_cast<std::int64_t>(gain + static_cast<float>(m.level * master.initialExp) *
                                                 elementMultiplier(baseMaster, master, attribute)));
        // The draw is made only when the material shares the base's skill, and each such material
        // gets its own chance of one skill level.
        if (baseMaster.skillId >= 0 && master.skillId == baseMaster.skillId &&
            percent(c.rng) < kSkillUpPercent)
            ++skillUps;
    }
    a.spendMoney(cost);
    const bool great = percent(c.rng) < kGreatSuccessPercent;
    // A great success multiplies by 3 / 2, otherwise by 2 / 2, in whole numbers: a gain of 375
    // adds 562 or 375.
    base.exp += static_cast<std::int64_t>(gain) * (great ? 3 : 2) / 2;
    // The larger value is kept so that a level already reached can't fall when the experience
    // table gives a lower one.
    base.level = std::max(base.level, c.master.creatureLevel(baseMaster, base.exp));
    // Each skill level above the first stands for one turn less: 10 turns with a minimum of 6
    // allows skill levels 1 to 5. The outer max keeps the limit at 1 when the two turn counts are
    // missing or reversed.
    const int maxSkill = std::max(1, baseMaster.skillTurn - baseMaster.skillTurnMin + 1);
    base.skillLevel = std::min(maxSkill, base.skillLevel + skillUps);
    a.saveCreature(base);
    for (const auto& m : used)
        a.deleteCreature(m.id);
    a.save();
    MsgMap user(c.zone());
    user.merge(a.userScalars(c.zone())).set("update_user_zelvak", PlayerAccount::creatureMap(base, c.zone()));
    c.reply.setData(MsgMap(c.zone())
                        .set("user", user.object())
                        .set("delete_user_zelvak_ids", idArray(c.zone(), ids))
                        .setBool("great_success", great)
                        .object());
}

// Turns a creature at its maximum level into its evolved species, using up the materials. The
// owned creature keeps its id and skill level, while its species, level and experience are
// overwritten.
void zelvakEvolve(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const int baseId = c.in.integer("base_user_zelvak_id");
    const auto ids = c.in.integers("material_user_zelvak_ids", 5);
    PlayerAccount::Creature base = a.creature(baseId);
    const auto& baseMaster = a.masterOf(base);
    const auto* evolved = c.master.creature(baseMaster.evolutionId);
    // The pointer is used further down without another test, so a species with no evolution, or
    // one absent from the master data, must stop here.
    if (baseMaster.evolutionId < 0 || !evolved) refuse("このゼルバクは進化できません。");
    if (base.level < baseMaster.maxLevel) refuse("レベルが最大になっていません。");
    if (a.inAnyParty(baseId)) refuse("ベースゼルバクがパーティに属しているので外してください。");
    const auto used = materials(a, ids, baseId);
    // Compares how many of each species are needed and given, whatever their order. Needs of 12,
    // 12 and 40 become {12: 2, 40: 1}, and a missing, wrong or surplus creature makes the maps
    // differ.
    std::map<int, int> needed, given;
    for (int species : baseMaster.evolutionMaterials)
        ++needed[species];
    for (const auto& m : used)
        ++given[m.zelvakId];
    if (needed != given) refuse("素材が足りません。");
    // A negative cost in the master data counts as 0.
    a.spendMoney(std::max(0, baseMaster.evolutionCost));

    base.zelvakId = evolved->id;
    base.level = 1;
    base.exp = 0;
    a.saveCreature(base);
    for (const auto& m : used)
        a.deleteCreature(m.id);
    a.save();
    std::vector<msgpack::object> discoveries;
    // The discovery is sent only when discover reports true; otherwise the reply carries an empty
    // array.
    if (a.discover(evolved->id, 2)) discoveries.push_back(a.discoveryMap(evolved->id, 2, c.zone()));
    MsgMap user(c.zone());
    user.merge(a.userScalars(c.zone()))
        .set("update_user_zelvak", PlayerAccount::creatureMap(base, c.zone()))
        .set("add_zelvak_discoveries", makeArray(c.zone(), discoveries));
    c.reply.setData(MsgMap(c.zone())
                        .set("user", user.object())
                        .set("delete_user_zelvak_ids", idArray(c.zone(), ids))
                        .object());
}

void zelvakSell(GameServer::Context& c) {
    PlayerAccount a = c.account();
    const auto ids = c.in.integers("user_zelvak_ids", kMaxSell);
    if (ids.empty()) refuse("売却するゼルバクを選んでください。");
    // There is no base here, so -1 is passed in its place; the checks for duplicates and party
    // members still apply.
    const auto sold = materials(a, ids, -1);
    // The sold ids are distinct and owned, so reaching the creature count would mean selling the
    // last one.
    if (static_cast<int>(sold.size()) >= a.creatureCount()) refuse("すべてのゼルバクは売却できません。");
    for (const auto& m : sold) {
        // The price is the species' sell value times the level: 30 at level 12 pays 360. The cast
        // comes before the multiplication so that the product is formed in 64 bits.
        a.money += static_cast<std::int64_t>(a.masterOf(m).sellValue) * m.level;
        a.deleteCreature(m.id);
    }
    a.save();
    c.reply.setData(MsgMap(c.zone())
                        .set("user", a.userScalars(c.zone()))
                        .set("delete_user_zelvak_ids", idArray(c.zone(), ids))
                        .object());
}

}  // namespace

// Binds each request path to its handler; the handlers have internal linkage and are reached from
// outside only through these routes.
void addCreatureRoutes(GameServer& server, GameAPI& api) {
    server.route(api, "party/define", partyDefine);
    server.route(api, "zelvak/reinforce", zelvakReinforce);
    server.route(api, "zelvak/evolve", zelvakEvolve);
    server.route(api, "zelvak/sell", zelvakSell);
}

}  // namespace devserver
