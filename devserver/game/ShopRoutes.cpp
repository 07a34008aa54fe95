// Spending: gacha draws for friend points or stones, and the stone shop (stamina, box, friend slots).
#include <SQLiteCpp/Statement.h>

#include <random>

#include "devserver/game/GameServer.h"

namespace devserver {

namespace {

constexpr int kMaxDraws = 10;
constexpr int kBoxStep = 5, kMaxBox = 100;
constexpr int kFriendStep = 5, kMaxFriendSlots = 50;

// Rarer creatures come up less often.
int drawOne(const GameMasterData& master, const GameMasterData::Gacha& gacha, std::mt19937& rng) {
    // Indexed by rarity 1 to 6; slot 0 is a filler that the clamp below keeps out of use. The
    // weights belong to single creatures: in a pool of one rarity 1 and one rarity 6 creature, the
    // first comes up 40 times in 42.
    static constexpr int kWeightByRarity[] = {0, 40, 30, 15, 8, 5, 2};
    std::vector<int> weights;
    for (int id : gacha.pool) {
        const int rarity = std::clamp(master.creature(id)->rarity, 1, 6);
        weights.push_back(kWeightByRarity[rarity]);
    }
    // The pool must not be empty, because a distribution without weights still gives index 0.
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return gacha.pool[pick(rng)];
}

// Category 0 pays with friend points, the other with stones. The checks come before the payment,
// and the creatures after it.
void draw(GameServer::Context& c, int category) {
    PlayerAccount a = c.account();
    const auto* gacha = c.master.gacha(c.in.integer("gacha_id"));
    const int count = c.in.integer("count");
    // The category must match the route, or a stone gacha could be drawn for friend points. Both
    // the start and the end moment are still inside the period.
    if (!gacha || gacha->category != category ||
        (!gacha->permanent && (c.now < gacha->start || c.now > gacha->end)))
        refuse("このガチャは終了しました。");
    // Checked before the cost is worked out, since a negative count would add points instead of
    // taking them.
    if (count < 1 || count > kMaxDraws) refuseBadField("count");
    // The whole draw must fit. With 35 of 40 places taken, 5 draws pass and 6 are refused.
    if (a.creatureCount() + count > a.maxBox) refuse("ボックスがいっぱいです。");
    if (category == 0) {
        if (a.friendPoint < gacha->cost * count) refuse("フレンドポイントが足りません。");
        a.friendPoint -= gacha->cost * count;
    } else {
        a.spendStones(gacha->cost * count);
    }
    std::vector<msgpack::object> added, discoveries;
    // Exactly `count` creatures, appended in draw order: the game shows the last ones of its list.
    for (int i = 0; i < count; ++i) {
        const int zelvakId = drawOne(c.master, *gacha, c.rng);
        added.push_back(PlayerAccount::creatureMap(a.addCreature(zelvakId), c.zone()));
        if (a.discover(zelvakId, 2)) discoveries.push_back(a.discoveryMap(zelvakId, 2, c.zone()));
    }
    a.save();
    c.setCommon(a);
    MsgMap user(c.zone());
    user.merge(a.userScalars(c.zone()))
        .set("add_user_zelvaks", makeArray(c.zone(), added))
        .set("add_zelvak_discoveries", makeArray(c.zone(), discoveries));
    c.reply.setData(MsgMap(c.zone()).set("user", user.object()).object());
}

// Shared ending of the three stone purchases: the changed account is saved, then sent back.
void finish(GameServer::Context& c, PlayerAccount& a) {
    a.save();
    c.setCommon(a);
    c.reply.setData(MsgMap(c.zone()).set("user", a.userScalars(c.zone())).object());
}

void stoneStamina(GameServer::Context& c) {
    PlayerAccount a = c.account();
    // Tested before the stone is taken, so a player with full stamina pays nothing.
    if (a.stamina() >= a.maxStamina()) refuse("スタミナは満タンです。");
    a.spendStones(1);
    a.refillStamina();
    finish(c, a);
}

void stoneBox(GameServer::Context& c) {
    PlayerAccount a = c.account();
    if (a.maxBox >= kMaxBox) refuse("これ以上ボックスを増やせません。");
    a.spendStones(1);
    // The last step is cut at the limit: 98 becomes 100, not 103.
    a.maxBox = std::min(kMaxBox, a.maxBox + kBoxStep);
    finish(c, a);
}

void stoneFriends(GameServer::Context& c) {
    PlayerAccount a = c.account();
    if (a.maxFriends >= kMaxFriendSlots) refuse("これ以上フレンド枠を増やせません。");
    a.spendStones(1);
    // Grows like the box, so the starting 20 slots become 25 and the count stops at 50.
    a.maxFriends = std::min(kMaxFriendSlots, a.maxFriends + kFriendStep);
    finish(c, a);
}

}  // namespace

void addShopRoutes(GameServer& server, GameAPI& api) {
    // A route handler takes just the context, so the lambdas supply the category that tells the
    // two gacha routes apart.
    server.route(api, "gacha/free", [](GameServer::Context& c) { draw(c, 0); });
    server.route(api, "gacha/paid", [](GameServer::Context& c) { draw(c, 1); });
    server.route(api, "stone/stamina", stoneStamina);
    server.route(api, "stone/zelvak_box", stoneBox);
    server.route(api, "stone/friends", stoneFriends);
}

}  // namespace devserver
