/*
 * Tests the requester that all API calls share, over real HTTP on loopback: which envelope
 * arrives, how an answer is turned into a callback and when a second call is turned away. A test
 * signs in, sends with a RecordingListener and pumps the app until the completion is recorded. Two
 * separate locks matter for the order of calls. The requester becomes idle before the listener
 * runs, while the request manager keeps the address until the listener has returned. Tests that
 * send again after a completion therefore step the app first.
 */
#include "game/api/ZelvakAPIRequester.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/HostBridge.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/preferences/PreferenceManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using devserver::ApiCall;
using devserver::ApiReply;
using devserver::DevServer;
using engine::HttpResponse;
using engine::ValueMap;
using Fenwaro::API::requestZelvakAPI;
using Fenwaro::API::ZelvakAPIRequestListener;
using Fenwaro::Data::Local::PreferenceManager;
namespace host = engine::host;

// The session and UUID are put both into the server's player table and, by signIn, into the
// preferences. The two sides have to agree, or calls end as authentication failures.
constexpr const char* kSession = "SESSION-7f3a";
constexpr const char* kUuid = "0b6f1f2e-5a4c-4d8e-9f00-1234567890ab";
constexpr int kUserId = 7;

enum class Outcome { Succeeded, Failed, AuthFailed };

struct Completion {
    Outcome outcome;
    int tag;
    // 0 when the call ended without any answer, for example after a timeout.
    long httpStatus;
    bool maintenance;
    bool versionUp;
    std::string errorMessage;
};

// Records each completion with what the readers make of its response, read while it is alive.
class RecordingListener : public ZelvakAPIRequestListener {
public:
    void onAPIRequestSucceeded(int tag, HttpResponse* r) override { record(Outcome::Succeeded, tag, r); }
    void onAPIRequestFailed(int tag, HttpResponse* r) override { record(Outcome::Failed, tag, r); }
    void onAPIRequestAuthFailed(int tag, HttpResponse* r) override { record(Outcome::AuthFailed, tag, r); }

    std::vector<Completion> calls;
    std::function<void(int tag)> during;  // runs inside the completion, after recording

private:
    // Reads r without a null check: a call that got no answer still arrives with a response
    // object, whose status code is 0.
    void record(Outcome outcome, int tag, HttpResponse* r) {
        calls.push_back({outcome, tag, r->getStatusCode(), Fenwaro::API::isMaintenance(r),
                         Fenwaro::API::isVersionUp(r), Fenwaro::API::getErrorMessageFromResponse(r)});
        if (during) during(tag);
    }
};

// The devserver on loopback with two endpoints that need a session and one that does not, the player
// 7 holding kSession, the preferences in a folder of their own and a host whose answers the test sets.
class ZelvakAPIRequesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::getInstance().setFilePath(mDir / "settings.json");
        // Both routes give the same plain success; a test that needs another answer lays a hook
        // over the path.
        auto ok = [](const ApiCall&, ApiReply& reply) {
            reply.setData(std::map<std::string, int>{{"ok", 1}});
        };
        mServer.api().route("test/echo", ok);
        mServer.api().route("test/other", ok);
        // Routes and player are registered before the start, so the server never runs without
        // them.
        mServer.api().players().put({kUserId, kUuid, kSession});
        ASSERT_TRUE(mServer.start());
        ::setenv("FENWARO_API_URL", (mServer.baseUrl() + "/v1/").c_str(), 1);
        // The 300 ms delays of the tests fit well inside these limits, while the 5000 ms delay of
        // the hanging call exceeds both and makes the client give up first.
        engine::HttpClient::getInstance()->setDefaultTimeouts(2000ms, 1500ms);

        auto& bridge = engine::HostBridge::getInstance();
        // Reads the field whenever the host is asked, so a test can change mAppVersion or mNetwork
        // between two calls and see it in the next header.
        bridge.registerHandler(host::kGetAppVersion,
                               [this](const engine::HostArgs&) -> engine::HostResult { return mAppVersion; });
        bridge.registerHandler(host::kGetOSVersion, [](const engine::HostArgs&) -> engine::HostResult {
            return std::string("12");
        });
        bridge.registerHandler(host::kGetDeviceInfo, [](const engine::HostArgs&) -> engine::HostResult {
            return std::string("Phone X");
        });
        bridge.registerHandler(host::kGetNetworkState,
                               [this](const engine::HostArgs&) -> engine::HostResult { return mNetwork; });
    }

    void TearDown() override {
        // Checked after each test of this fixture, so failed and refused calls are covered as well
        // as successful ones.
        EXPECT_TRUE(mLog.never(kSession)) << "the session id is never logged";
        EXPECT_TRUE(mLog.never(kUuid)) << "the UUID is never logged";
        // The client first: its kept-alive connections would hold the server's stop for seconds.
        engine::HttpClient::destroyInstance();
        mServer.stop();
        ::unsetenv("FENWARO_API_URL");
    }

    // Stores a session the server already knows instead of logging in, so the first request the
    // server sees is the one under test.
    void signIn() {
        ASSERT_TRUE(prefs()->saveUserID(kUserId));
        ASSERT_TRUE(prefs()->saveSessionID(kSession));
        ASSERT_TRUE(prefs()->saveUserUUID(kUuid));
    }
    static PreferenceManager* prefs() { return PreferenceManager::getInstance(); }

    // Hooks are keyed by the full request path, while requestZelvakAPI takes only the part after
    // /v1/, so the prefix is added here.
    void hook(const std::string& path, DevServer::Hook h) { mServer.setHook("/v1/" + path, std::move(h)); }
    void slow(const std::string& path, std::chrono::milliseconds delay) {
        DevServer::Hook h;
        h.delay = delay;
        hook(path, h);
    }
    bool waitFor(RecordingListener& l, std::size_t n) {
        return mApp.runUntil([&] { return l.calls.size() >= n; });
    }
    // Meant for a call whose listener was forgotten: nothing is recorded for it, and only the
    // pending flag shows that it has ended.
    bool waitIdle() {
        return mApp.runUntil([] { return !Fenwaro::API::isZelvakAPIRequestPending(); });
    }

    fwtest::LogCapture mLog;
    engine::testing::TestApp mApp;
    // Declared before mServer, which is given this path, so the folder outlives the server.
    fwtest::TempDir mDir{"fw-requester"};
    // Port 0 lets the system pick a free port, which is why SetUp builds the base URL only after
    // the start.
    DevServer mServer{{"127.0.0.1", 0, mDir.path(), false}};
    std::string mAppVersion = "2.3.4";
    int mNetwork = 2;
};

TEST_F(ZelvakAPIRequesterTest, ServerReceivesTheEnvelopeReadAnewForEveryCall) {
    signIn();
    RecordingListener l;
    // A number, a text and a boolean, to see that each type reaches the server as itself.
    ValueMap data{{"quest_id", 3}, {"name", "abc"}, {"flag", true}};
    ASSERT_TRUE(requestZelvakAPI(&l, 5, "test/echo", data));
    ASSERT_TRUE(waitFor(l, 1));
    EXPECT_EQ(l.calls[0].outcome, Outcome::Succeeded);
    EXPECT_EQ(l.calls[0].tag, 5);

    // The session changes on the server and in the preferences, and the device goes to an unknown kind
    // of network: the next call carries both.
    mServer.api().players().setSession(kUserId, "SESSION-8b");
    ASSERT_TRUE(prefs()->saveSessionID("SESSION-8b"));
    mNetwork = 5;
    mAppVersion = "2.3.5";
    ASSERT_TRUE(requestZelvakAPI(&l, 6, "test/echo"));
    ASSERT_TRUE(waitFor(l, 2));
    EXPECT_EQ(l.calls[1].outcome, Outcome::Succeeded);

    // Both calls are read back together at the end, so the first shows the old values although
    // everything has been changed since.
    const auto received = mServer.api().receivedCalls("test/echo");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].header.userId, kUserId);
    EXPECT_EQ(received[0].header.sessionId, kSession);
    EXPECT_EQ(received[0].header.appVersion, "2.3.4");
    EXPECT_EQ(received[0].header.device, "OS(Android[12]), Phone X, NetworkState(Wifi)");
    EXPECT_TRUE(received[0].dataIsMap);
    // The fields are kept in JSON notation: the text comes with its quotes, the number and the
    // boolean without.
    EXPECT_EQ(received[0].dataFields,
              (std::map<std::string, std::string>{{"quest_id", "3"}, {"name", "\"abc\""}, {"flag", "true"}}));

    EXPECT_EQ(received[1].header.sessionId, "SESSION-8b");
    EXPECT_EQ(received[1].header.appVersion, "2.3.5");
    EXPECT_EQ(received[1].header.device, "OS(Android[12]), Phone X, NetworkState(Unknown)");
    EXPECT_TRUE(received[1].dataIsMap) << "no fields still send an empty map";
    EXPECT_TRUE(received[1].dataFields.empty());

    const auto http = mServer.receivedRequests("/v1/test/echo");
    ASSERT_EQ(http.size(), 2u);
    EXPECT_EQ(http[0].method, "POST");
    EXPECT_EQ(http[0].header("Content-Type"), "application/msgpack; charset=utf-8");
    // The device text is longer than 31 bytes: the old format writes it as raw 16, never as str8.
    EXPECT_EQ(http[0].body.find('\xd9'), std::string::npos);
    // 0xda marks a raw 16 string and is followed by its length in two bytes, high byte first:
    // 0x002c is 44, the byte count of the device text above. The size 3 is passed explicitly
    // because the literal contains a zero byte, where a plain C string would end.
    EXPECT_NE(http[0].body.find(std::string("\xda\x00\x2c", 3)), std::string::npos);

    namespace fs = std::filesystem;
    const auto perms = fs::status(engine::SettingsStore::getInstance().getFilePath()).permissions();
    // The mask keeps the nine read, write and execute bits, and the comparison is exact: any right
    // for group or others fails it.
    EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "the session id and the UUID are stored owner-only";
}

TEST_F(ZelvakAPIRequesterTest, WithoutAStoredUserTheCallCarriesNoIdentityAndFailsAuthentication) {
    // signIn is left out, so the preferences in the fresh folder have neither user nor session.
    RecordingListener l;
    ASSERT_TRUE(requestZelvakAPI(&l, 9, "test/echo"));
    ASSERT_TRUE(waitFor(l, 1));
    const auto received = mServer.api().receivedCalls("test/echo");
    // The call does reach the server: a missing identity is not refused on the client but answered
    // with 401.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header.userId, -1);
    EXPECT_EQ(received[0].header.sessionId, "");
    EXPECT_EQ(l.calls[0].outcome, Outcome::AuthFailed);
    EXPECT_EQ(l.calls[0].tag, 9);
    EXPECT_EQ(l.calls[0].httpStatus, 401);
}

TEST_F(ZelvakAPIRequesterTest, OneCallAtATime) {
    signIn();
    slow("test/echo", 300ms);
    // The first call is slowed by 300 ms, so it is still under way during both refused attempts.
    RecordingListener first, second;
    ASSERT_TRUE(requestZelvakAPI(&first, 1, "test/echo"));
    EXPECT_TRUE(Fenwaro::API::isZelvakAPIRequestPending());
    EXPECT_FALSE(requestZelvakAPI(&second, 2, "test/other")) << "another path is refused too";
    // Being the listener that already waits makes no difference.
    EXPECT_FALSE(requestZelvakAPI(&first, 3, "test/echo"));
    ASSERT_TRUE(waitFor(first, 1));
    // Leaves time for a stray second completion to show up before the counts are checked.
    mApp.advance(0.2);

    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].tag, 1);
    EXPECT_TRUE(second.calls.empty()) << "a refused call gets no completion";
    EXPECT_TRUE(mServer.api().receivedCalls("test/other").empty()) << "and is never sent";
    EXPECT_EQ(mServer.api().receivedCalls("test/echo").size(), 1u);
    EXPECT_FALSE(Fenwaro::API::isZelvakAPIRequestPending());
}

TEST_F(ZelvakAPIRequesterTest, FromInsideACompletionAnotherPathIsAcceptedAndTheSameOneRefused) {
    signIn();
    RecordingListener l;
    // Both start with the value that fails the test, so it cannot pass if the hook never runs.
    bool samePath = true, otherPath = false;
    l.during = [&](int tag) {
        // The accepted call completes into the same listener; without this check its completion,
        // tag 3, would send requests again.
        if (tag != 1) return;
        samePath = requestZelvakAPI(&l, 2, "test/echo");
        otherPath = requestZelvakAPI(&l, 3, "test/other");
    };
    ASSERT_TRUE(requestZelvakAPI(&l, 1, "test/echo"));
    // Two completions, tag 1 and then tag 3; the refused tag 2 gets none.
    ASSERT_TRUE(waitFor(l, 2));
    EXPECT_FALSE(samePath) << "the request manager still lists the address";
    EXPECT_TRUE(otherPath) << "the requester is idle before the listener runs";
    EXPECT_EQ(l.calls[1].tag, 3);
}

TEST_F(ZelvakAPIRequesterTest, CompletionsAreRoutedByHttpCodeAndHeaderStatus) {
    signIn();
    // Sets the HTTP code and the body independently, which allows answers where the two disagree.
    auto answer = [](int httpStatus, std::string body) {
        DevServer::Hook h;
        h.status = httpStatus;
        h.body = std::move(body);
        return h;
    };
    // The status here goes into the header inside the body and leaves the HTTP code alone.
    // envelope(401, ...) sent with HTTP 500 is one such mixed answer.
    auto envelope = [](int status, const std::string& message) {
        ApiReply r;
        r.fail(status, message);
        return r.pack();
    };
    DevServer::Hook dropped, truncated;
    dropped.drop = true;
    truncated.truncate = true;
    struct Case {
        const char* name;
        DevServer::Hook hook;
        Outcome outcome;
        std::string message;
    };
    // A 401 counts as an authentication failure whether it is the HTTP code or, in a failed
    // answer, the header status; the first holds even if the body cannot be decoded. A header
    // status of 500 does not undo HTTP 200, but its message can still be read. 0xc1 is the one
    // byte MessagePack never uses, so a body starting with it fails to decode.
    const std::vector<Case> cases{
        {"HTTP 200 whose header says 500 is still a success", answer(200, envelope(500, "E")),
         Outcome::Succeeded, "E"},
        {"header 401 in a failed answer", answer(500, envelope(401, "再ログイン")), Outcome::AuthFailed,
         "再ログイン"},
        {"HTTP 401 with an undecodable body", answer(401, std::string("\xc1\x00", 2)), Outcome::AuthFailed,
         ""},
        {"HTTP 500 with an undecodable body", answer(500, "\xc1"), Outcome::Failed, ""},
        {"maintenance", answer(503, envelope(503, "メンテナンス中")), Outcome::Failed, "メンテナンス中"},
        {"version up", answer(409, envelope(409, "")), Outcome::Failed, ""},
        {"a dropped connection", dropped, Outcome::Failed, ""},
        {"a truncated body", truncated, Outcome::Failed, ""},
    };
    // Raised before each call, so the first case uses 101. A completion left over from an earlier
    // case would show by its tag.
    int tag = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hook("test/echo", c.hook);
        RecordingListener l;
        ASSERT_TRUE(requestZelvakAPI(&l, ++tag, "test/echo"));
        ASSERT_TRUE(waitFor(l, 1));
        EXPECT_EQ(l.calls[0].outcome, c.outcome);
        EXPECT_EQ(l.calls[0].tag, tag);
        EXPECT_EQ(l.calls[0].errorMessage, c.message);
        // The expected flags follow from the hook's HTTP status: 503 reads as maintenance and 409
        // as version up, and neither may be set for the other cases.
        EXPECT_EQ(l.calls[0].maintenance, c.hook.status == 503);
        EXPECT_EQ(l.calls[0].versionUp, c.hook.status == 409);
        // Removes the fault before the next case puts its own on the same path.
        mServer.clearHooks();
        mApp.step();  // the request manager frees the address after the listener returned
    }
}

TEST_F(ZelvakAPIRequesterTest, AHangingCallEndsAsAFailureAndFreesTheRequester) {
    signIn();
    slow("test/echo", 5000ms);
    RecordingListener l;
    ASSERT_TRUE(requestZelvakAPI(&l, 1, "test/echo"));
    ASSERT_TRUE(waitFor(l, 1));
    EXPECT_EQ(l.calls[0].outcome, Outcome::Failed);
    EXPECT_EQ(l.calls[0].httpStatus, 0) << "no answer arrived";
    // A requester still busy after a timeout would refuse every later call.
    EXPECT_FALSE(Fenwaro::API::isZelvakAPIRequestPending());
    mApp.step();
    // Uses the other path, whose answer is not delayed, to show that the requester works normally
    // again.
    EXPECT_TRUE(requestZelvakAPI(&l, 2, "test/other"));
    ASSERT_TRUE(waitFor(l, 2));
    EXPECT_EQ(l.calls[1].outcome, Outcome::Succeeded);
}

TEST_F(ZelvakAPIRequesterTest, AStaleCompletionReachesNobodyAndTheRequesterStaysBusyUntilIt) {
    signIn();
    slow("test/echo", 300ms);
    auto gone = std::make_unique<RecordingListener>();
    ASSERT_TRUE(requestZelvakAPI(gone.get(), 1, "test/echo"));
    // Has to come before the listener is destroyed: the call is still under way and the requester
    // was given a plain pointer.
    Fenwaro::API::forgetZelvakAPIRequestListener(gone.get());
    gone.reset();  // a use after this would show under AddressSanitizer

    RecordingListener next;
    // Forgetting removes the listener but not the call, which goes on occupying the requester
    // until its answer is in.
    EXPECT_FALSE(requestZelvakAPI(&next, 2, "test/other")) << "its answer could otherwise reach this caller";
    ASSERT_TRUE(waitIdle());
    // One more step after the pending flag has cleared lets the request manager finish with the
    // old call.
    mApp.step();
    ASSERT_TRUE(requestZelvakAPI(&next, 3, "test/other"));
    ASSERT_TRUE(waitFor(next, 1));
    // Extra time in which the stale answer could still turn up at the new listener; just the
    // completion with tag 3 may be there.
    mApp.advance(0.2);
    ASSERT_EQ(next.calls.size(), 1u);
    EXPECT_EQ(next.calls[0].tag, 3);
}

TEST_F(ZelvakAPIRequesterTest, NullListenerOrPathIsRefused) {
    RecordingListener l;
    EXPECT_FALSE(requestZelvakAPI(nullptr, 1, "test/echo"));
    EXPECT_FALSE(requestZelvakAPI(&l, 1, nullptr));
    // A refused call has no completion that could clear the flag, so it must not be set in the
    // first place.
    EXPECT_FALSE(Fenwaro::API::isZelvakAPIRequestPending());
    // Asked without a path, this covers all requests: neither refused call got as far as HTTP.
    EXPECT_TRUE(mServer.receivedRequests().empty());
}

}  // namespace
