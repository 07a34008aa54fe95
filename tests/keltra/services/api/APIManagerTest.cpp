/*
 * Drives the API manager through a real HTTP client against a development server on this machine.
 * A test sets hooks on server paths to delay, drop or falsify answers, sends through the manager
 * and pumps until the recording listener has been called. What the listener recorded is then
 * compared with what the server received, which also shows requests that were refused and never
 * sent. The URL is the key throughout: it stays taken from the send until the listener has
 * returned.
 */
#include "keltra/services/APIManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "devserver/DevServer.h"
#include "engine/net/HttpClient.h"
#include "keltra/services/MsgpackHelper.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using devserver::DevServer;
using engine::HttpResponse;
using engine::Value;
using engine::ValueMap;
using Keltra::APIManager;
using nettest::pumpUntil;

// Holds copies of the response's values, so a test can read them after the callback that brought
// the response has ended.
struct Call {
    bool succeeded;
    int tag;
    long status;
    std::string body;
    std::string url;
};

class RecordingListener final : public Keltra::APIRequestListener {
public:
    void onAPIRequestSucceeded(int tag, HttpResponse* response) override { record(true, tag, response); }
    void onAPIRequestFailed(int tag, HttpResponse* response) override { record(false, tag, response); }

    std::vector<Call> calls;
    // Runs inside the listener, after the call is recorded.
    std::function<void(int tag, HttpResponse* response)> during;

private:
    // Success and failure share this path and differ in the flag alone. The call is stored first,
    // so code run from the hook already finds it in the list; an unset hook is skipped, since
    // calling an empty std::function throws.
    void record(bool ok, int tag, HttpResponse* r) {
        calls.push_back({ok, tag, r->getStatusCode(), r->getBody(), r->getRequest()->getUrl()});
        if (during) during(tag, r);
    }
};

// Gives each test its own data folder, server, client and manager, so hooks, cookies and requests
// in flight do not carry over.
class APIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mData.dir() / "files");
        ASSERT_TRUE(mServer.start());
        engine::HttpClient::Options o;
        o.connectTimeout = 2s;
        // Delays meant to succeed, 200 and 300 ms, stay well below this limit, while the hanging
        // path's 3 s goes beyond it.
        o.transferTimeout = 1500ms;
        o.cookieFile = (mData.dir() / "cookies.txt").string();
        mClient = std::make_unique<engine::HttpClient>(o);
        // The manager works with the client through a plain pointer, so the client has to exist
        // first and go last.
        mManager = engine::autoreleased(new APIManager(mClient.get()));
    }
    void TearDown() override {
        // Reverse order of SetUp: the manager lets go before the client it points to is destroyed.
        mManager.reset();
        mClient.reset();
    }

    std::string url(const std::string& path) const { return mServer.baseUrl() + path; }

    // Delays the answer on one path, which keeps its request in flight long enough for a test to
    // act meanwhile.
    void slow(const std::string& path, std::chrono::milliseconds delay) {
        DevServer::Hook h;
        h.delay = delay;
        mServer.setHook(path, h);
    }

    bool get(RecordingListener& l, int tag, const std::string& path) {
        return mManager->requestGET(&l, tag, url(path), {});
    }

    // Declared before the server, whose initialiser below reads the folder's path; members are
    // built in this order and destroyed in reverse.
    fwtest::TempDir mData;
    // Port 0 lets the system pick a free one, so runs side by side do not collide; url() takes the
    // address from the started server.
    DevServer mServer{{"127.0.0.1", 0, mData.dir(), false}};
    std::unique_ptr<engine::HttpClient> mClient;
    engine::RefPtr<APIManager> mManager;
};

TEST_F(APIManagerTest, OneRequestPerUrlInFlight) {
    // Without the delay the first request might be over before the second is tried, and the
    // refusal would prove nothing.
    slow("/echo/path/a", 200ms);
    RecordingListener l;

    EXPECT_TRUE(get(l, 1, "/echo/path/a"));
    EXPECT_FALSE(get(l, 2, "/echo/path/a"));
    EXPECT_TRUE(mManager->isRequestInFlight(url("/echo/path/a")));
    ASSERT_TRUE(pumpUntil([&] { return !l.calls.empty(); }));
    // Pumping a little longer gives a wrongly sent second request the time to show up in the
    // counts below.
    nettest::pumpFor(100ms);

    ASSERT_EQ(l.calls.size(), 1u);
    EXPECT_TRUE(l.calls[0].succeeded);
    EXPECT_EQ(l.calls[0].tag, 1);
    EXPECT_EQ(mServer.receivedRequests("/echo/path/a").size(), 1u) << "the refused request is never sent";
    EXPECT_FALSE(mManager->isRequestInFlight(url("/echo/path/a")));
    EXPECT_TRUE(get(l, 3, "/echo/path/a")) << "free again once completed";
}

TEST_F(APIManagerTest, DifferentUrlsCompleteIndependently) {
    slow("/echo/path/slow", 300ms);
    RecordingListener l;

    ASSERT_TRUE(get(l, 10, "/echo/path/slow"));
    ASSERT_TRUE(get(l, 20, "/echo/path/fast"));
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 2; }));

    // The request sent last finishes first, so one slow URL does not hold up another.
    EXPECT_EQ(l.calls[0].tag, 20);
    EXPECT_EQ(l.calls[0].body, "fast");
    EXPECT_EQ(l.calls[1].tag, 10);
    EXPECT_EQ(l.calls[1].body, "slow");
}

TEST_F(APIManagerTest, ResendFromInsideTheListenerIsRefused) {
    RecordingListener l;
    // Both start at the opposite of what is expected, so a hook that never ran fails the test.
    bool sameUrl = true, otherUrl = false;
    l.during = [&](int tag, HttpResponse*) {
        // The answer to the request made in here, tag 3, also comes through this hook; without the
        // check it would send again and again.
        if (tag != 1) return;
        sameUrl = mManager->requestPOST(&l, 2, url("/echo/raw"), "x", 1, {});
        otherUrl = get(l, 3, "/echo/path/other");
    };

    ASSERT_TRUE(mManager->requestPOST(&l, 1, url("/echo/raw"), "first", 5, {}));
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 2; }));
    nettest::pumpFor(100ms);

    EXPECT_FALSE(sameUrl);
    EXPECT_TRUE(otherUrl);
    EXPECT_EQ(l.calls.size(), 2u);
    EXPECT_EQ(mServer.receivedRequests("/echo/raw").size(), 1u);
    // Once the listener has returned, the same URL is accepted, so the refusal lasted only for the
    // callback.
    EXPECT_TRUE(mManager->requestPOST(&l, 4, url("/echo/raw"), "later", 5, {}));
}

// Covers three ways to fail, an error status with a body, a dropped connection and a time-out,
// next to a success other than 200.
TEST_F(APIManagerTest, FailuresReachTheListenerWithTagStatusAndBody) {
    msgpack::sbuffer errorBody;
    Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(
        Value(
            ValueMap{{"header", Value(ValueMap{{"status", Value(503)}, {"error_message", Value("maint")}})}}),
        errorBody);
    DevServer::Hook maintenance;
    maintenance.status = 503;
    maintenance.body = std::string(errorBody.data(), errorBody.size());
    mServer.setHook("/echo/path/maintenance", maintenance);
    DevServer::Hook drop;
    drop.drop = true;
    mServer.setHook("/echo/path/dropped", drop);
    // Twice the client's transfer limit of 1.5 s, so the client gives up before the server
    // answers.
    slow("/echo/path/hangs", 3s);
    // Any 2xx is the client's success; the manager examines no status of its own.
    DevServer::Hook accepted;
    accepted.status = 202;
    accepted.body = "queued";
    mServer.setHook("/echo/path/accepted", accepted);

    RecordingListener l;
    HttpResponse* seen = nullptr;
    Value decoded;
    l.during = [&](int tag, HttpResponse* r) {
        // Decoding happens while the response is at hand; the status 503 must not keep its body
        // from being read.
        if (tag == 7) decoded = APIManager::getValueFromMsgpackResponse(r);
        seen = r;
    };
    ASSERT_TRUE(get(l, 7, "/echo/path/maintenance"));
    ASSERT_TRUE(get(l, 8, "/echo/path/dropped"));
    ASSERT_TRUE(get(l, 9, "/echo/path/hangs"));
    ASSERT_TRUE(get(l, 10, "/echo/path/accepted"));
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 4; }));
    ASSERT_NE(seen, nullptr);

    // The four answers may come in any order, so they are looked up by tag and not by position.
    std::map<int, Call> byTag;
    for (const Call& c : l.calls)
        byTag[c.tag] = c;
    EXPECT_FALSE(byTag[7].succeeded);
    EXPECT_EQ(byTag[7].status, 503);
    EXPECT_EQ(decoded["header"]["error_message"].asString(), "maint");
    EXPECT_FALSE(byTag[8].succeeded);
    // No status line ever arrived, so the status stays 0 and tells a lost connection from an
    // answer with an error.
    EXPECT_EQ(byTag[8].status, 0);
    EXPECT_FALSE(byTag[9].succeeded) << "the client's time-out must end a hanging request";
    EXPECT_TRUE(byTag[10].succeeded);
    EXPECT_EQ(byTag[10].status, 202);
    EXPECT_EQ(byTag[10].body, "queued");
    // A time-out has to free the URL as an answer does, or it could never be asked again.
    EXPECT_FALSE(mManager->isRequestInFlight(url("/echo/path/hangs")));
}

TEST_F(APIManagerTest, PostsExactBytesAndDecodesTheAnswer) {
    // The values reach past the smallest encodings: 300 needs two bytes and the name of 40
    // characters a longer header than one byte.
    const Value sent(
        ValueMap{{"data", Value(ValueMap{{"ids", Value(engine::ValueVector{Value(1), Value(300)})},
                                         {"name", Value(std::string(40, 'n'))}})}});
    msgpack::sbuffer body;
    Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(sent, body);
    const std::vector<std::string> headers{"Content-Type: application/msgpack; charset=utf-8"};

    RecordingListener l;
    Value answer;
    l.during = [&](int, HttpResponse* r) { answer = APIManager::getValueFromMsgpackResponse(r); };
    ASSERT_TRUE(mManager->requestPOST(&l, 5, url("/echo/msgpack"), body.data(), body.size(), headers));
    ASSERT_TRUE(pumpUntil([&] { return !l.calls.empty(); }));

    EXPECT_TRUE(l.calls[0].succeeded);
    EXPECT_EQ(answer, sent);
    auto received = mServer.receivedRequests("/echo/msgpack");
    ASSERT_EQ(received.size(), 1u);
    // Compares by length as well as content, since a msgpack body may hold zero bytes.
    EXPECT_EQ(received[0].body, std::string(body.data(), body.size()));
    EXPECT_EQ(received[0].header("Content-Type"), "application/msgpack; charset=utf-8");
}

TEST_F(APIManagerTest, UnusableBodiesDecodeToNull) {
    EXPECT_TRUE(APIManager::getValueFromMsgpackResponse(nullptr).isNull());
    // Announces a map of two entries and stops inside the first key.
    const HttpResponse truncated(nullptr, true, 200, std::string("\x82\xa1", 2), "");
    EXPECT_TRUE(APIManager::getValueFromMsgpackResponse(&truncated).isNull());
    const HttpResponse intKey(nullptr, true, 200, std::string("\x81\x01\x02", 3), "");
    EXPECT_TRUE(APIManager::getValueFromMsgpackResponse(&intKey).isNull());
    // A whole map is followed by two bytes that are no msgpack; the first object counts and the
    // rest is left unread.
    const HttpResponse trailing(nullptr, true, 200, std::string("\x81\xa1k\x05\xc1\xc1", 6), "");
    EXPECT_EQ(APIManager::getValueFromMsgpackResponse(&trailing), Value(ValueMap{{"k", Value(5)}}));

    DevServer::Hook corrupt;
    corrupt.corrupt = true;
    mServer.setHook("/echo/msgpack", corrupt);
    RecordingListener l;
    // Starts as a number, so null at the end can only come from the decode in the hook.
    Value answer(1);
    l.during = [&](int, HttpResponse* r) { answer = APIManager::getValueFromMsgpackResponse(r); };
    ASSERT_TRUE(mManager->requestPOST(&l, 1, url("/echo/msgpack"), "\x81\xa1k\x05", 4, {}));
    ASSERT_TRUE(pumpUntil([&] { return !l.calls.empty(); }));
    EXPECT_TRUE(answer.isNull());
}

TEST_F(APIManagerTest, RefusesEmptyUrlsAndForgetsRemovedListeners) {
    RecordingListener l;
    EXPECT_FALSE(mManager->requestGET(&l, 1, "", {}));

    ASSERT_TRUE(get(l, 2, "/echo/path/gone"));
    // Removing the listener does not cancel the request: the URL is still taken until the answer
    // comes, but nobody is told of it.
    mManager->removeListener(&l);
    ASSERT_TRUE(pumpUntil([&] { return !mManager->isRequestInFlight(url("/echo/path/gone")); }));
    EXPECT_TRUE(l.calls.empty());
}

TEST_F(APIManagerTest, SendsCookiesBack) {
    RecordingListener l;
    ASSERT_TRUE(get(l, 1, "/cookie/set?name=sid&value=s3"));
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 1; }));
    ASSERT_TRUE(get(l, 2, "/echo/path/next"));
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 2; }));
    // The cookie set by the first answer must go out with a request to a different path of the
    // same server.
    EXPECT_EQ(mServer.receivedRequests("/echo/path/next").at(0).header("Cookie"), "sid=s3");
}

}  // namespace
