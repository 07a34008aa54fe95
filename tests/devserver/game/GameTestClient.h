#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <msgpack.hpp>
#include <sstream>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/game/GameMasterData.h"
#include "devserver/game/GameProtocol.h"

namespace fwtest {

// One answer of the game server: the HTTP status, the envelope's header and the whole decoded body.
struct GameAnswer {
    int http = 0;
    int status = 0;
    std::string message;
    std::shared_ptr<msgpack::object_handle> body;

    // The value at a path of map keys from the top level ("data/user/id"), or null.
    const msgpack::object* at(const std::string& path) const {
        if (!body) return nullptr;
        const msgpack::object* o = &body->get();
        std::istringstream parts(path);
        for (std::string key; std::getline(parts, key, '/');) {
            if (o->type != msgpack::type::MAP) return nullptr;
            const msgpack::object* next = nullptr;
            for (std::uint32_t i = 0; i < o->via.map.size; ++i) {
                const auto& kv = o->via.map.ptr[i];
                if (kv.key.type == msgpack::type::STR && kv.key.as<std::string>() == key) next = &kv.val;
            }
            if (!next) return nullptr;
            o = next;
        }
        return o;
    }
    // An integer at a path; INT_MIN when missing or of another kind.
    long long integer(const std::string& path) const {
        const msgpack::object* o = at(path);
        if (!o || (o->type != msgpack::type::POSITIVE_INTEGER && o->type != msgpack::type::NEGATIVE_INTEGER))
            return INT_MIN;
        return o->as<long long>();
    }
    std::string text(const std::string& path) const {
        const msgpack::object* o = at(path);
        return o && o->type == msgpack::type::STR ? o->as<std::string>() : "<none>";
    }
    std::size_t size(const std::string& path) const {
        const msgpack::object* o = at(path);
        return o && o->type == msgpack::type::ARRAY ? o->via.array.size : 0;
    }
};

// The game as a player over loopback: the envelope with this player's header, the answer decoded.
class GameTestClient {
public:
    explicit GameTestClient(int port) : mPort(port) {}

    int userId = -1;
    std::string session;

    GameAnswer call(const std::string& path, const msgpack::object& data = msgpack::object()) const {
        const devserver::ApiHeader header{userId, session, "1.0.0",
                                          "OS(Android[12]), Test, NetworkState(Wifi)"};
        return post(path, devserver::packRequest(header, data));
    }

    GameAnswer post(const std::string& path, const std::string& body) const {
        httplib::Client client("127.0.0.1", mPort);
        auto result = client.Post(("/v1/" + path).c_str(), body, "application/msgpack; charset=utf-8");
        GameAnswer a;
        if (!result) return a;
        a.http = result->status;
        try {
            a.body = std::make_shared<msgpack::object_handle>(
                msgpack::unpack(result->body.data(), result->body.size()));
        } catch (const std::exception&) {
            return a;
        }
        a.status = static_cast<int>(a.integer("header/status"));
        a.message = a.text("header/error_message");
        return a;
    }

    // Logs in with the account's UUID and keeps the session; false when refused.
    bool login(const std::string& uuid) {
        msgpack::zone z;
        GameAnswer a = call("user/login", devserver::MsgMap(z).setText("uuid", uuid).object());
        if (a.http != 200) return false;
        session = a.text("data/session_id");
        userId = static_cast<int>(a.integer("data/user/id"));
        return !session.empty();
    }

private:
    int mPort;
};

// The seeded players' UUIDs.
inline std::string fixtureUuid(int userId) {
    return "00000000-0000-4000-8000-00000000000" + std::to_string(userId);
}

inline std::filesystem::path fixtureDataDir() {
    const char* source = std::getenv("FENWARO_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "devserver" / "data";
}

// A local server with the fixture players, a clock the test moves, and players in memory unless a
// database file is given.
class GameServerTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kStart = 1798372800;  // 2026-12-27T12:00:00

    void SetUp() override { startServer(); }

    void startServer(const std::filesystem::path& database = {}) {
        devserver::DevServer::Options options;
        options.dataDir = fixtureDataDir();
        options.game.database = database;
        options.game.clock = [this] { return mNow.load(); };
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->start());
    }

    // A client logged in as a fixture player.
    GameTestClient player(int userId) {
        GameTestClient client(mServer->port());
        EXPECT_TRUE(client.login(fixtureUuid(userId)));
        return client;
    }

    msgpack::object map(std::initializer_list<std::pair<const char*, msgpack::object>> entries) {
        devserver::MsgMap m(mZone);
        for (const auto& [k, v] : entries)
            m.set(k, v);
        return m.object();
    }
    msgpack::object ints(std::initializer_list<int> values) {
        std::vector<msgpack::object> items;
        for (int v : values)
            items.emplace_back(v);
        return devserver::makeArray(mZone, items);
    }
    msgpack::object str(const std::string& s) { return msgpack::object(s, mZone); }

    std::atomic<std::int64_t> mNow{kStart};
    msgpack::zone mZone;
    std::unique_ptr<devserver::DevServer> mServer;
};

}  // namespace fwtest
