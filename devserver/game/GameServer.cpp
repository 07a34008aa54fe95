/*
 * Runs the work of each endpoint inside a database transaction and turns what it throws into a
 * failed reply. install sets the session check and lets each endpoint group register itself
 * through route, which wraps the work with the transaction, a fresh Context and the error
 * handling.
 */
#include "devserver/game/GameServer.h"

#include <chrono>
#include <cstdio>

namespace devserver {

void GameServer::Context::setCommon(const PlayerAccount& account) const {
    reply.setSection("common_user_data", account.commonUserData(reply.zone()));
}

// The later initializers read mOptions, not the moved-from parameter, so mOptions must stay
// declared first. An empty dataDir passes on an empty path instead of a relative players.sql.
GameServer::GameServer(Options options)
    : mOptions(std::move(options)),
      mMaster(mOptions.dataDir),
      mDatabase(mOptions.database,
                mOptions.dataDir.empty() ? std::filesystem::path() : mOptions.dataDir / "players.sql"),
      mRng(mOptions.seed) {}

std::int64_t GameServer::now() const {
    if (mOptions.clock) return mOptions.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GameServer::route(GameAPI& api, const std::string& path, Work work, GameAPI::Access access) {
    api.route(
        path,
        [this, work = std::move(work)](const ApiCall& call, ApiReply& reply) {
            try {
                // The catch blocks sit outside transact so that a throw leaves the transaction
                // before the failure is written to the reply. The time is read once, so all work
                // in a call shares it.
                mDatabase.transact([&](SQLite::Database& db) {
                    Context context{db, mMaster, call, reply, RequestFields(call.data), now(), mRng};
                    work(context);
                });
            } catch (const Refusal& refusal) {
                // Nothing of the half-built answer goes out.
                reply.clear();
                reply.fail(refusal.status, refusal.message);
            } catch (const SQLite::Exception& e) {
                std::fprintf(stderr, "devserver: %s: database error: %s\n", call.path.c_str(), e.what());
                reply.clear();
                reply.fail(500, "サーバーでエラーが発生しました。");
            }
        },
        access);
}

void GameServer::install(GameAPI& api) {
    api.setSessionCheck(
        [this](int userId, const std::string& session) { return mDatabase.hasSession(userId, session); });
    addAccountRoutes(*this, api);
    addQuestRoutes(*this, api);
    addSocialRoutes(*this, api);
    addCreatureRoutes(*this, api);
    addShopRoutes(*this, api);
}

}  // namespace devserver
