#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "devserver/GameAPI.h"
#include "devserver/game/GameMasterData.h"
#include "devserver/game/GameProtocol.h"
#include "devserver/game/PlayerAccount.h"
#include "devserver/game/PlayerDatabase.h"

namespace devserver {

// The local game server's own game: every endpoint the game calls, over the master data and the
// players in SQLite. Each call runs in one transaction; a refusal rolls it back and answers the
// envelope with its status and message.
class GameServer {
public:
    struct Options {
        std::filesystem::path dataDir;        // master/, special_dungeons.json, game.json, players.sql
        std::filesystem::path database;       // empty: in memory
        std::uint32_t seed = 20260101;        // draws, drops and great successes
        std::function<std::int64_t()> clock;  // seconds since 1970; the system clock when empty
    };

    // What one endpoint's work sees.
    struct Context {
        SQLite::Database& db;
        const GameMasterData& master;
        const ApiCall& call;
        ApiReply& reply;
        RequestFields in;
        std::int64_t now;
        std::mt19937& rng;

        // The caller's account (the session was checked before).
        PlayerAccount account() const { return PlayerAccount(db, master, call.header.userId, now); }
        msgpack::zone& zone() const { return reply.zone(); }
        // `common_user_data` from this account.
        void setCommon(const PlayerAccount& account) const;
    };
    using Work = std::function<void(Context&)>;

    explicit GameServer(Options options);
    // Adds every endpoint to `api` and lets it check sessions against the players here.
    void install(GameAPI& api);

    // Adds one endpoint whose work runs in a transaction.
    void route(GameAPI& api, const std::string& path, Work work,
               GameAPI::Access access = GameAPI::Access::Session);

    PlayerDatabase& database() { return mDatabase; }
    const GameMasterData& master() const { return mMaster; }

private:
    std::int64_t now() const;

    Options mOptions;
    GameMasterData mMaster;
    PlayerDatabase mDatabase;
    std::mt19937 mRng;  // used under the database's lock only
};

// The endpoint groups, each in its own file.
void addAccountRoutes(GameServer& server, GameAPI& api);
void addQuestRoutes(GameServer& server, GameAPI& api);
void addSocialRoutes(GameServer& server, GameAPI& api);
void addCreatureRoutes(GameServer& server, GameAPI& api);
void addShopRoutes(GameServer& server, GameAPI& api);

}  // namespace devserver
