/*
 * Exercises the game API on a running DevServer with MessagePack envelopes sent over HTTP. SetUp
 * registers three endpoints and one player before the server starts; envelope() builds a request,
 * and post() sends it and unpacks the reply into an Answer. The tests then check the status in
 * both the HTTP code and the reply header, the calls the server logged, and the exact bytes of the
 * string encoding.
 */
#include "devserver/GameAPI.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <msgpack.hpp>
#include <string>

#include "devserver/DevServer.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using devserver::ApiCall;
using devserver::ApiReply;
using devserver::DevServer;
using devserver::GameAPI;

// An envelope packed with the library itself, header fields as given.
std::string envelope(const msgpack::object& userId, const std::string& session, bool withHeader = true) {
    msgpack::sbuffer b;
    msgpack::packer<msgpack::sbuffer> pk(b);
    // The count must equal the number of pairs packed below, as the packer does not check it; a
    // wrong one would make the envelope malformed.
    pk.pack_map(withHeader ? 2 : 1);
    if (withHeader) {
        pk.pack("header");
        pk.pack_map(4);
        pk.pack("user_id");
        pk.pack(userId);
        pk.pack("session_id");
        pk.pack(session);
        pk.pack("app_version");
        pk.pack("1.0.0");
        pk.pack("device");
        pk.pack("OS(Android[12]), Phone X, NetworkState(Wifi)");
    }
    pk.pack("data");
    pk.pack_map(1);
    pk.pack("n");
    // This 3 comes back in two places: the status handler answers 4, and the recorded call lists
    // it as the text "3".
    pk.pack(3);
    return {b.data(), b.size()};
}

// Body owns the memory that the unpacked objects point into, so maps taken from it hold good only
// while the Answer lives.
struct Answer {
    int http = 0;
    int status = 0;
    std::string message;
    msgpack::object_handle body;
};

// The game server with an endpoint behind the session check, one open to all, one whose handler
// fails on a field of the wrong kind, and player 4 holding session "S-4".
class GameAPITest : public ::testing::Test {
protected:
    void SetUp() override {
        GameAPI& api = mServer.api();
        api.route("user/status", [](const ApiCall& call, ApiReply& reply) {
            std::map<std::string, msgpack::object> data;
            // Takes the value of the first pair whatever its key is, which works because
            // envelope() packs just one. Building the objects in the reply's zone lets them
            // outlive this handler's local map.
            data["n"] = msgpack::object(call.data.via.map.ptr[0].val.as<int>() + 1, reply.zone());
            data["long_text"] = msgpack::object(std::string(40, 'x'), reply.zone());
            reply.setData(data);
            // A section becomes a top-level key beside "data", not a field within it.
            reply.setSection("common_user_data", std::map<std::string, int>{{"stamina", 12}});
        });
        api.route(
            "user/create",
            [](const ApiCall&, ApiReply& reply) {
                reply.setData(std::map<std::string, int>{{"user_id", 5}});
            },
            GameAPI::Access::Open);
        // The envelope's data is a map, so as<std::string>() throws a msgpack type error, which
        // the server has to turn into a 500.
        api.route("user/broken", [](const ApiCall& call, ApiReply&) { (void)call.data.as<std::string>(); });
        api.players().put({4, "uuid-4", "S-4"});
        ASSERT_TRUE(mServer.start());
    }

    Answer post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", mServer.port());
        auto result = client.Post(("/v1/" + path).c_str(), body, "application/msgpack; charset=utf-8");
        Answer a;
        // With no HTTP response the Answer keeps http at 0, which matches none of the statuses the
        // tests expect.
        if (!result) return a;
        a.http = result->status;
        a.body = msgpack::unpack(result->body.data(), result->body.size());
        const msgpack::object& top = a.body.get();
        std::map<std::string, msgpack::object> map = top.as<std::map<std::string, msgpack::object>>();
        auto header = map.at("header").as<std::map<std::string, msgpack::object>>();
        a.status = header.at("status").as<int>();
        a.message = header.at("error_message").as<std::string>();
        // Kept because unpacking hides which string form was on the wire. Each post replaces it,
        // so byte checks must come before the next request.
        raw = result->body;
        return a;
    }

    fwtest::TempDir mData;
    DevServer mServer{{"127.0.0.1", 0, mData.dir(), false}};
    std::string raw;
};

TEST_F(GameAPITest, EveryAnswerIsAnEnvelopeWithTheStatusInHeaderAndHttpCode) {
    msgpack::zone zone;
    // The text id is stored in the zone, which therefore has to outlive the packing of the cases.
    // It looks like the valid id 4 but has the wrong MessagePack type, and must yield 400 rather
    // than 401.
    const msgpack::object four(4), textId(std::string("4"), zone);
    struct Case {
        const char* name;
        std::string path, body;
        int status;
    };
    // The order matters for the end of the test, which reads the first recorded call as the first
    // case. The truncated body stops after 20 bytes, just past the "s" of the "session_id" key, so
    // the map never completes.
    const Case cases[] = {
        {"the right session", "user/status", envelope(four, "S-4"), 200},
        {"a wrong session", "user/status", envelope(four, "S-5"), 401},
        {"no session", "user/status", envelope(msgpack::object(-1), ""), 401},
        {"an open endpoint without a session", "user/create", envelope(msgpack::object(-1), ""), 200},
        {"an unknown endpoint", "user/nothing", envelope(four, "S-4"), 404},
        {"not MessagePack", "user/status", std::string("\xc1", 1), 400},
        {"a truncated body", "user/status", envelope(four, "S-4").substr(0, 20), 400},
        {"no header", "user/status", envelope(four, "S-4", false), 400},
        {"a user id sent as text", "user/status", envelope(textId, "S-4"), 400},
        {"a handler that meets a field of another kind", "user/broken", envelope(four, "S-4"), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = post(c.path, c.body);
        EXPECT_EQ(a.http, c.status);
        EXPECT_EQ(a.status, c.status);
        // An error text must be present for each failure and absent on success.
        EXPECT_EQ(a.message.empty(), c.status == 200);
    }
    const auto calls = mServer.api().receivedCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].path, "user/status");
    EXPECT_EQ(calls[0].header.userId, 4);
    EXPECT_EQ(calls[0].header.sessionId, "S-4");
    EXPECT_EQ(calls[0].header.appVersion, "1.0.0");
    EXPECT_EQ(calls[0].dataFields, (std::map<std::string, std::string>{{"n", "3"}}));
}

TEST_F(GameAPITest, AnswersCarryDataAndSectionsInTheOldFormat) {
    const Answer a = post("user/status", envelope(msgpack::object(4), "S-4"));
    ASSERT_EQ(a.http, 200);
    auto top = a.body.get().as<std::map<std::string, msgpack::object>>();
    auto data = top.at("data").as<std::map<std::string, msgpack::object>>();
    EXPECT_EQ(data.at("n").as<int>(), 4);
    EXPECT_EQ(data.at("long_text").as<std::string>(), std::string(40, 'x'));
    using IntMap = std::map<std::string, int>;
    EXPECT_EQ(top.at("common_user_data").as<IntMap>().at("stamina"), 12);
    // The old format has no one-byte length form: strings above 31 bytes go straight to 0xda with
    // a two-byte length, so 40 is written as da 00 28.
    EXPECT_EQ(raw.find('\xd9'), std::string::npos) << "a 40-byte string is raw 16, not str8";
    EXPECT_NE(raw.find(std::string("\xda\x00\x28", 3)), std::string::npos);

    const Answer empty = post("user/create", envelope(msgpack::object(-1), ""));
    auto createTop = empty.body.get().as<std::map<std::string, msgpack::object>>();
    // Only the header and data remain, since this handler sets no section; an unused one must not
    // appear as an empty key.
    EXPECT_EQ(createTop.size(), 2u);
}

}  // namespace
