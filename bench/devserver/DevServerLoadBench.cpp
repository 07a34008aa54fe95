// Fifty players at once against the local game server: each logs in, starts a stage and sends its
// victory, again and again, for 20 s (--seconds N). Prints requests per second and the 99th-percentile
// latency, then checks that every player's money, experience, stones and creatures add up to what its
// quests announced: nothing lost, nothing paid twice.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <msgpack.hpp>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/game/GameProtocol.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlayers = 50;
// Sent as the helper in every stage request, so all the players share one helper.
constexpr int kHelper = 4;  // a fixture player

// A decoded response. The handle owns the memory its objects point into, so a pointer returned by
// at is valid only as long as the Answer it came from. http stays 0 when no response arrived.
struct Answer {
    int http = 0;
    msgpack::object_handle body;
    // Follows the keys down through nested maps, one level per key. Returns null as soon as a key
    // is missing or the value to descend into is not a map; an empty path returns the body itself.
    // The scan does not stop at a match, so the last of several equal keys wins.
    const msgpack::object* at(std::initializer_list<const char*> path) const {
        const msgpack::object* o = &body.get();
        for (const char* key : path) {
            if (o->type != msgpack::type::MAP) return nullptr;
            const msgpack::object* next = nullptr;
            for (std::uint32_t i = 0; i < o->via.map.size; ++i)
                if (o->via.map.ptr[i].key.type == msgpack::type::STR &&
                    o->via.map.ptr[i].key.as<std::string>() == key)
                    next = &o->via.map.ptr[i].val;
            if (!next) return nullptr;
            o = next;
        }
        return o;
    }
    // Returns -1 for a missing value and for one that is not an integer, so a real -1 cannot be
    // told apart from them.
    long long integer(std::initializer_list<const char*> path) const {
        const msgpack::object* o = at(path);
        return o && (o->type == msgpack::type::POSITIVE_INTEGER || o->type == msgpack::type::NEGATIVE_INTEGER)
                   ? o->as<long long>()
                   : -1;
    }
};

// One simulated player: its own connection, its account, and what its quests announced.
struct Player {
    explicit Player(int port) : http("127.0.0.1", port) {
        http.set_keep_alive(true);
        // Headers and body go out as two writes; without this each waits for a delayed ACK.
        http.set_tcp_nodelay(true);
    }
    httplib::Client http;
    int userId = -1;
    std::string uuid, session;
    // The expected account, kept on the client side and compared with the server's at the end.
    // failures counts the responses with a status other than 200.
    long long money = 0, exp = 0, creatures = 0, firstClears = 0, failures = 0;
    std::vector<double> latencies;  // ms

    // Sends one request and records its time. Packing comes before the clock starts and unpacking
    // after it is read, so a latency covers the exchange alone. The header takes userId and
    // session as they are now, so they must be set before a call that depends on them.
    Answer call(const char* path, const msgpack::object& data) {
        const std::string body = devserver::packRequest(
            devserver::ApiHeader{userId, session, "1.0.0", "OS(Android[12]), Bench, NetworkState(Wifi)"},
            data);
        const auto start = Clock::now();
        auto result =
            http.Post((std::string("/v1/") + path).c_str(), body, "application/msgpack; charset=utf-8");
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        Answer a;
        // Without a response the latency is still recorded, but failures does not change.
        if (!result) return a;
        a.http = result->status;
        a.body = msgpack::unpack(result->body.data(), result->body.size());
        if (a.http != 200) ++failures;
        return a;
    }
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        // bench.sh passes the benchmark library's flags to every program; they mean nothing here.
    }
    // Falls back to the working directory when the variable is not set.
    const char* source = std::getenv("FENWARO_SOURCE_DIR");
    devserver::DevServer::Options options;
    options.dataDir = std::filesystem::path(source ? source : ".") / "devserver" / "data";
    // An hour of game time per second, starting at midnight: stamina comes back fast enough for a
    // player never to wait, and no run reaches the next day's login stone.
    const auto started = Clock::now();
    options.game.clock = [started] {
        // 3.6 game seconds per real millisecond, multiplied first so the integer division loses
        // less: 500 ms gives 1,800 s, half an hour. The default 20 s run covers 20 hours, short of
        // the 24 at which the day turns.
        return std::int64_t{1798329600} +
               std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() * 36 /
                   10;
    };
    devserver::DevServer server(options);
    if (!server.start()) return 1;

    // Held by pointer so a Player stays at one address while the vector grows; the threads keep
    // raw pointers to them.
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < kPlayers; ++i) {
        auto p = std::make_unique<Player>(server.port());
        p->uuid = "bench-player-" + std::to_string(i);
        // The request maps are allocated in this zone, so it must outlive the call that packs
        // them.
        msgpack::zone z;
        using devserver::MsgMap;
        Answer created = p->call("user/create", MsgMap(z)
                                                    .set("initial_user_data", MsgMap(z)
                                                                                  .setText("name", "ベンチ")
                                                                                  .setText("introduce", "")
                                                                                  .setText("uuid", p->uuid)
                                                                                  .setInt("zelvak_id", 1)
                                                                                  .object())
                                                    .object());
        p->userId = static_cast<int>(created.integer({"data", "user", "id"}));
        // A new account's starting balance and its one creature. Experience starts at 0, so its
        // field is left alone.
        p->money = 1000;
        p->creatures = 1;
        // Creating the account is set-up and is kept out of the latency figures.
        p->latencies.clear();
        players.push_back(std::move(p));
    }

    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (auto& owned : players) {
        // The pointer is copied into the lambda. During the run each Player is touched only by its
        // own thread, so its fields need no lock; stop is the one variable the threads share.
        threads.emplace_back([&stop, p = owned.get()] {
            // Looked at only between rounds. A quest already started is carried through to its
            // result, so the local totals and the account do not part halfway.
            while (!stop) {
                msgpack::zone z;
                using devserver::MsgMap;
                Answer login = p->call("user/login", MsgMap(z).setText("uuid", p->uuid).object());
                if (login.http != 200) continue;
                // Copied into a string of its own because login and its memory go away at the end
                // of the round. The requests that follow send it in their header.
                p->session = login.at({"data", "session_id"})->as<std::string>();
                Answer stage = p->call("quest/stage", MsgMap(z)
                                                          .setInt("dungeon_id", 1)
                                                          .setInt("stage_id", 101)
                                                          .setInt("party_id", 1)
                                                          .setInt("helper_user_id", kHelper)
                                                          .object());
                if (stage.http != 200) continue;
                // Collected aside first and added to the totals only when the server has accepted
                // the victory.
                long long money = 0, exp = 0;
                std::vector<msgpack::object> seen;
                const msgpack::object* battles = stage.at({"data", "battles"});
                for (std::uint32_t w = 0; w < battles->via.array.size; ++w) {
                    auto enemies =
                        battles->via.array.ptr[w].as<std::map<std::string, msgpack::object>>().at("enemies");
                    for (std::uint32_t e = 0; e < enemies.via.array.size; ++e) {
                        // The conversion requires each field of an enemy to be an integer. Reading
                        // a name that is absent gives 0, so an enemy without a drop adds nothing.
                        auto enemy = enemies.via.array.ptr[e].as<std::map<std::string, long long>>();
                        money += enemy["reward_money"] + enemy["drop_money"];
                        exp += enemy["exp"];
                    }
                }
                Answer result = p->call(
                    "quest/result", MsgMap(z)
                                        .set("stage_challenge_id", *stage.at({"data", "stage_challenge_id"}))
                                        .setBool("is_victory", true)
                                        .set("encount_zelvak_ids", devserver::makeArray(z, seen))
                                        .object());
                // A refused victory adds nothing, matching an account that was not paid.
                if (result.http != 200) continue;
                p->money += money;
                p->exp += exp;
                // Creatures are counted from the result response, since the stage response is used
                // only for money and experience.
                p->creatures += result.at({"data", "user", "add_user_zelvaks"})->via.array.size;
                p->firstClears += result.at({"data", "is_first_clear"})->as<bool>() ? 1 : 0;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    // After the joins the main thread can read the players' fields without a race.
    for (auto& t : threads)
        t.join();

    std::vector<double> all;
    int bad = 0;
    long long failures = 0;
    for (auto& p : players) {
        // Gathered before the status request below, so that request is in neither the latencies
        // nor the refused count.
        all.insert(all.end(), p->latencies.begin(), p->latencies.end());
        failures += p->failures;
        Answer status = p->call("user/status", msgpack::object());
        const long long stones = status.integer({"data", "user", "zelvak_stones"});
        const long long owned =
            static_cast<long long>(status.at({"data", "user", "user_zelvaks"})->via.array.size);
        // 5 to start, the day's login stone, one first clear.
        if (status.integer({"data", "user", "money"}) != p->money ||
            status.integer({"data", "user", "exp"}) != p->exp || stones != 7 || p->firstClears != 1 ||
            owned != p->creatures) {
            ++bad;
            std::printf(
                "player %d: money %lld/%lld exp %lld/%lld stones %lld creatures %lld/%lld first clears "
                "%lld\n",
                p->userId, status.integer({"data", "user", "money"}), p->money,
                status.integer({"data", "user", "exp"}), p->exp, stones, owned, p->creatures, p->firstClears);
        }
    }
    std::sort(all.begin(), all.end());
    // The index is 99 percent of the count: 1,000 latencies give index 990, the 991st smallest.
    // With no requests the result is 0 and the vector is not read.
    const double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    std::printf("%d players, %.0f s: %zu requests, %.0f requests/s, p99 %.2f ms, %lld refused\n", kPlayers,
                seconds, all.size(), all.size() / seconds, p99, failures);
    std::printf("accounts: %s (%d of %d wrong)\n", bad ? "MISMATCH" : "all add up", bad, kPlayers);
    server.stop();
    // A mismatch shows in the exit status, so a calling script can detect it without reading the
    // output.
    return bad ? 1 : 0;
}
