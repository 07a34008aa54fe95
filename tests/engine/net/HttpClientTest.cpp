/*
 * Tests an HTTP client against a DevServer that the fixture starts on the loopback address over a
 * temporary directory. A request goes out through send(), whose callback copies the response into
 * a shared Outcome, and the test pumps the main thread until that Outcome is done. Hooks set on
 * the server by path make a reply slow, broken or an error, and have to be in place before the
 * request is sent. The server's own log of received requests shows what really went over the wire.
 */
#include "engine/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "devserver/DevServer.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using devserver::DevServer;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using nettest::pumpUntil;
using ::testing::HasSubstr;

// A copy of what the callback saw, readable after the callback has returned. The status starts at
// -1 so that a request that never completed differs from one that failed without a response, which
// reports 0.
struct Outcome {
    bool done = false;
    bool succeeded = false;
    long status = -1;
    std::string body;
    std::string error;
    std::string url;
    std::thread::id thread;
    HttpClient* client = nullptr;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The files directory must exist before writeFile runs, because an ofstream does not create
    // directories. A failed ASSERT here makes the test framework skip the test body, so no test
    // runs without a server.
    void SetUp() override {
        std::filesystem::create_directories(mData.dir() / "files");
        mServer = std::make_unique<DevServer>(DevServer::Options{"127.0.0.1", 0, mData.dir(), false});
        ASSERT_TRUE(mServer->start());
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // complete before a request can ask for it.
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(mData.dir() / "files" / name, std::ios::binary) << bytes;
    }

    std::string url(const std::string& path) const { return mServer->baseUrl() + path; }

    static HttpRequest get(const std::string& u) {
        HttpRequest r;
        r.setUrl(u);
        return r;
    }

    // Sends and records the completion; whether it ran inside send() is checked by the caller.
    static std::shared_ptr<Outcome> send(HttpClient& client, HttpRequest request) {
        auto outcome = std::make_shared<Outcome>();
        // The callback holds its own shared_ptr, so a completion that arrives after the test has
        // dropped its copy still writes to live memory.
        request.setCallback([outcome](HttpClient* c, HttpResponse* r) {
            outcome->done = true;
            outcome->client = c;
            outcome->succeeded = r->isSucceeded();
            outcome->status = r->getStatusCode();
            outcome->body = r->getBody();
            outcome->error = r->getErrorText();
            outcome->url = r->getRequest() ? r->getRequest()->getUrl() : "";
            outcome->thread = std::this_thread::get_id();
        });
        client.send(std::move(request));
        return outcome;
    }

    // This uses EXPECT because ASSERT cannot be used in a function that returns a value. If the
    // wait gives up, the caller receives an Outcome with done still false and status -1.
    static std::shared_ptr<Outcome> sendAndWait(HttpClient& client, HttpRequest request) {
        auto outcome = send(client, std::move(request));
        EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
        return outcome;
    }

    static HttpClient::Options quickOptions() {
        HttpClient::Options o;
        o.connectTimeout = 2s;
        o.transferTimeout = 5s;
        return o;
    }

    fwtest::TempDir mData;
    std::unique_ptr<DevServer> mServer;
};

TEST(HttpRequestTest, LogsShowWhereARequestWentNotWhatItCarried) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://h/api/login", "https://h/api/login"},
        {"https://h/api/login?uuid=s3cr3t&x=1", "https://h/api/login"},
        {"https://h/page#sid=s3cr3t", "https://h/page"},
        {"https://h/a#frag?q", "https://h/a"},
        {"", ""},
    };
    for (const auto& [url, shown] : cases) {
        EXPECT_EQ(engine::HttpRequest::urlForLog(url), shown);
    }
    engine::HttpRequest request;
    request.setUrl("https://h/x?session=s3cr3t");
    EXPECT_EQ(request.getUrlForLog(), "https://h/x");
}

TEST_F(HttpClientTest, GetDeliversWholeBodyOnMainThreadAfterSendReturns) {
    std::string bytes(300 * 1024, '\0');
    // The pattern runs through all byte values, starting with zero: i = 1 gives 7919 >> 3 = 989,
    // stored as 989 - 768 = 221. A body handled as a C string or as text would not compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    writeFile("big.bin", bytes);
    HttpClient client(quickOptions());

    auto outcome = send(client, get(url("/files/big.bin")));
    EXPECT_FALSE(outcome->done) << "a completion must never run inside send()";
    ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));

    EXPECT_TRUE(outcome->succeeded);
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(outcome->body, bytes);
    EXPECT_EQ(outcome->error, "");
    EXPECT_EQ(outcome->url, url("/files/big.bin"));
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_EQ(outcome->client, &client);
}

TEST_F(HttpClientTest, PostSendsBinaryBodyAndHeaderLines) {
    HttpClient client(quickOptions());
    // The length is needed because the second byte is NUL; without it the string would end after
    // \x82. The escape \xa1 stops at the x, which is not a hex digit, so there are five bytes.
    std::string body("\x82\x00\xa1x\xff", 5);
    body += std::string(2 << 20, 'z');  // large enough for libcurl's 100-continue logic
    HttpRequest req;
    req.setUrl(url("/echo/raw"));
    req.setMethod(HttpRequest::Method::Post);
    req.setHeaders({"Content-Type: application/msgpack; charset=utf-8", "X-Fw-Probe: one"});
    req.setBody(body.data(), body.size());

    auto outcome = sendAndWait(client, std::move(req));

    EXPECT_TRUE(outcome->succeeded);
    EXPECT_EQ(outcome->body, body);
    auto received = mServer->receivedRequests("/echo/raw");
    // Exactly one entry shows that the large body was not sent a second time.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, body);
    EXPECT_EQ(received[0].header("Content-Type"), "application/msgpack; charset=utf-8");
    EXPECT_EQ(received[0].header("X-Fw-Probe"), "one");
}

TEST_F(HttpClientTest, ErrorStatusFailsButKeepsStatusAndBody) {
    HttpClient client(quickOptions());
    for (int status : {401, 404, 409, 500, 503}) {
        SCOPED_TRACE(status);
        DevServer::Hook hook;
        hook.status = status;
        hook.body = "error body " + std::to_string(status);
        // The path stays the same, so the hook of each turn has to take over from the one before
        // it.
        mServer->setHook("/echo/path/x", hook);

        auto outcome = sendAndWait(client, get(url("/echo/path/x")));

        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->status, status);
        EXPECT_EQ(outcome->body, "error body " + std::to_string(status));
        EXPECT_THAT(outcome->error, HasSubstr(std::to_string(status)));
    }
}

TEST_F(HttpClientTest, BrokenTransfersFail) {
    HttpClient client(quickOptions());
    struct Case {
        const char* name;
        DevServer::Hook hook;
        long status;
    };
    DevServer::Hook truncate;
    truncate.truncate = true;
    DevServer::Hook drop;
    drop.drop = true;
    // A truncated body arrives after a 200 status line: the status is kept, but it is still a failure.
    for (const Case& c : {Case{"truncated", truncate, 200}, Case{"dropped", drop, 0}}) {
        SCOPED_TRACE(c.name);
        mServer->setHook("/echo/path/long", c.hook);
        auto outcome = sendAndWait(client, get(url("/echo/path/long")));
        EXPECT_FALSE(outcome->succeeded);
        // A dropped connection ends before a status line arrives, so the status is 0, while the
        // error text still has to say something.
        EXPECT_EQ(outcome->status, c.status);
        EXPECT_NE(outcome->error, "");
    }
}

TEST_F(HttpClientTest, TransferTimeoutFailsTheRequest) {
    DevServer::Hook slow;
    // Six seconds is longer than the 5 s default limit and the 4 s bound checked below. A client
    // that ignored the 300 ms limit would therefore miss that bound, even if its default stopped
    // the transfer.
    slow.delay = 6s;
    mServer->setHook("/echo/path/slow", slow);

    // The request's own limit, then the client's default.
    HttpClient client(quickOptions());
    HttpRequest own = get(url("/echo/path/slow"));
    own.setTransferTimeout(300ms);
    HttpClient::Options shortDefault = quickOptions();
    shortDefault.transferTimeout = 300ms;
    HttpClient impatient(shortDefault);

    // The first pair has a patient client and a short limit on the request; the second has a short
    // client default and a request without a limit of its own.
    for (auto [c, req] : {std::pair{&client, own}, std::pair{&impatient, get(url("/echo/path/slow"))}}) {
        const auto start = std::chrono::steady_clock::now();
        auto outcome = sendAndWait(*c, req);
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->status, 0);
        EXPECT_THAT(outcome->error, HasSubstr("timed out"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    }
}

TEST_F(HttpClientTest, RequestsThatCannotBeSentFail) {
    // Starting and stopping a server yields an address that was just valid and where nothing
    // listens now. The URL has to be taken while the server still runs.
    DevServer closed({"127.0.0.1", 0, mData.dir(), false});
    ASSERT_TRUE(closed.start());
    const std::string deadUrl = closed.baseUrl() + "/echo/path/x";
    closed.stop();

    HttpClient client(quickOptions());
    // A refused connection, a scheme other than HTTP and a malformed URL all have to end in the
    // callback with status 0, just like a failed transfer.
    for (const std::string& u : {deadUrl, std::string("file:///etc/hostname"), std::string("not a url")}) {
        SCOPED_TRACE(u);
        auto outcome = sendAndWait(client, get(u));
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->status, 0);
        EXPECT_EQ(outcome->body, "");
        EXPECT_NE(outcome->error, "");
    }

    HttpRequest smuggling = get(url("/echo/path/h"));
    // Written out as it stands, this single entry would become two header lines. The whole request
    // is refused, and the empty server log shows that nothing was sent.
    smuggling.setHeaders({"X-A: 1\r\nX-Injected: 2"});
    auto refused = sendAndWait(client, smuggling);
    EXPECT_FALSE(refused->succeeded);
    EXPECT_THAT(refused->error, HasSubstr("line break"));
    EXPECT_TRUE(mServer->receivedRequests("/echo/path/h").empty());
}

TEST_F(HttpClientTest, TransfersRunInParallel) {
    DevServer::Hook slow;
    slow.delay = 1s;
    HttpClient client(quickOptions());
    std::vector<std::shared_ptr<Outcome>> outcomes;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        mServer->setHook("/echo/path/p" + std::to_string(i), slow);
        outcomes.push_back(send(client, get(url("/echo/path/p" + std::to_string(i)))));
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& o : outcomes) {
            if (!o->done) return false;
        }
        return true;
    }));
    // One after the other would take 4 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(outcomes[i]->succeeded);
        // The echoed text is the last path segment, so this also shows that parallel transfers do
        // not mix up their bodies.
        EXPECT_EQ(outcomes[i]->body, "p" + std::to_string(i));
    }
}

TEST_F(HttpClientTest, OversizedBodyFails) {
    writeFile("five-k.bin", std::string(5000, 'x'));
    HttpClient::Options o = quickOptions();
    // The server's reply is complete and valid; it fails only because its 5000 bytes exceed this
    // limit.
    o.maxBodyBytes = 1000;
    HttpClient client(o);

    auto outcome = sendAndWait(client, get(url("/files/five-k.bin")));

    EXPECT_FALSE(outcome->succeeded);
    EXPECT_THAT(outcome->error, HasSubstr("larger than 1000"));
}

TEST_F(HttpClientTest, BodiesInFlightTogetherAreCapped) {
    DevServer::Hook stall;
    stall.stall = 400ms;  // both are half received when the second halves come
    HttpClient::Options o = quickOptions();
    o.maxBodyBytes = 10'000;
    // Each 4000-byte body is within the limit of 10000 for one body. The first halves take 2000 +
    // 2000 = 4000 and fit, but both whole bodies would need 8000, which is over 6000.
    o.maxBytesInFlight = 6'000;
    HttpClient client(o);
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (const char* name : {"a.bin", "b.bin"}) {
        writeFile(name, std::string(4000, 'x'));
        mServer->setHook(std::string("/files/") + name, stall);
        outcomes.push_back(send(client, get(url(std::string("/files/") + name))));
    }
    ASSERT_TRUE(pumpUntil([&] { return outcomes[0]->done && outcomes[1]->done; }));
    // Which of the two wins depends on timing, so the test asks only that the results differ.
    EXPECT_NE(outcomes[0]->succeeded, outcomes[1]->succeeded) << "one fits, the other does not";
    for (const auto& outcome : outcomes) {
        if (outcome->succeeded) {
            EXPECT_EQ(outcome->body.size(), 4000u);
        } else {
            EXPECT_THAT(outcome->error, HasSubstr("in flight together would exceed 6000"));
        }
    }
    // Finished transfers hold nothing any more.
    EXPECT_TRUE(sendAndWait(client, get(url("/files/a.bin")))->succeeded);
}

TEST_F(HttpClientTest, ShutdownCancelsRunningTransfersAndRefusesNewOnes) {
    DevServer::Hook slow;
    slow.delay = 5s;
    mServer->setHook("/echo/path/slow", slow);
    HttpClient client(quickOptions());
    auto running = send(client, get(url("/echo/path/slow")));
    // Waiting until the server has logged the request makes sure that shutdown() meets a transfer
    // already under way, not one still waiting to start.
    ASSERT_TRUE(pumpUntil([&] { return !mServer->receivedRequests("/echo/path/slow").empty(); }));

    const auto start = std::chrono::steady_clock::now();
    client.shutdown();
    // The reply is held back for 5 s, so finishing within 2 s shows that shutdown() does not wait
    // for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    auto late = send(client, get(url("/echo/path/x")));
    // A refusal is not reported inside send() either; it arrives when the queue is pumped, as
    // other completions do.
    EXPECT_FALSE(late->done);

    ASSERT_TRUE(pumpUntil([&] { return running->done && late->done; }));
    EXPECT_FALSE(running->succeeded);
    EXPECT_THAT(running->error, HasSubstr("cancelled"));
    EXPECT_FALSE(late->succeeded);
    EXPECT_THAT(late->error, HasSubstr("shut down"));
}

TEST_F(HttpClientTest, DestroyedClientDeliversNothingMore) {
    // Work left in the queue by an earlier test would make pendingCount() nonzero and end the wait
    // below too early.
    engine::MainThreadQueue::getInstance().runPending();
    auto client = std::make_unique<HttpClient>(quickOptions());
    auto outcome = send(*client, get(url("/echo/path/x")));
    // Wait for the completion to be posted, without running it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (engine::MainThreadQueue::getInstance().pendingCount() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    // Without this check the test could pass simply because no completion had been posted.
    ASSERT_GT(engine::MainThreadQueue::getInstance().pendingCount(), 0u);

    // The completion is already queued when the client goes away, so pumping afterwards shows
    // whether it still reaches the callback.
    client.reset();
    nettest::pumpFor(50ms);

    EXPECT_FALSE(outcome->done);
}

TEST_F(HttpClientTest, CookiesAreSentBackAndKeptAcrossClients) {
    const auto jar = mData.dir() / "cookies.txt";
    HttpClient::Options o = quickOptions();
    o.cookieFile = jar.string();
    {
        // The scope destroys this client before the jar is examined and before the next client
        // opens it.
        HttpClient client(o);
        sendAndWait(client, get(url("/cookie/set?name=fwsid&value=abc123")));
        sendAndWait(client, get(url("/echo/path/before")));
        client.enableCookies();
        // The cookie is set again because the first one arrived while cookies were off.
        sendAndWait(client, get(url("/cookie/set?name=fwsid&value=abc123")));
        sendAndWait(client, get(url("/echo/path/after")));
    }
    EXPECT_EQ(mServer->receivedRequests("/echo/path/before")[0].header("Cookie"), "")
        << "cookies are off until enabled";
    EXPECT_EQ(mServer->receivedRequests("/echo/path/after")[0].header("Cookie"), "fwsid=abc123");

    struct stat st {};
    ASSERT_EQ(::stat(jar.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits; 0600 lets
    // only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the jar holds session cookies";

    // A new client (the next run of the game) reads the jar back.
    HttpClient next(o);
    next.enableCookies();
    sendAndWait(next, get(url("/echo/path/next-run")));
    EXPECT_EQ(mServer->receivedRequests("/echo/path/next-run")[0].header("Cookie"), "fwsid=abc123");
}

TEST_F(HttpClientTest, HttpsVerifiesCertificatesAndTrustsAnExtraCaFile) {
    DevServer tls({"127.0.0.1", 0, mData.dir(), true});
    ASSERT_TRUE(tls.start());
    const auto caFile = mData.dir() / "ca.pem";
    std::ofstream(caFile) << tls.certificatePem();

    HttpClient strict(quickOptions());
    // This client has not been given the server's certificate, so the connection fails before any
    // HTTP response and the status stays 0.
    auto refused = sendAndWait(strict, get(tls.baseUrl() + "/echo/path/secure"));
    EXPECT_FALSE(refused->succeeded);
    EXPECT_EQ(refused->status, 0);

    ::setenv("FENWARO_CA_FILE", caFile.c_str(), 1);
    // The variable has to be set while this call reads it. It is removed right afterwards so that
    // later tests in the same process do not pick it up.
    HttpClient::Options o = HttpClient::Options::fromEnvironment();
    ::unsetenv("FENWARO_CA_FILE");
    EXPECT_EQ(o.extraCaFile, caFile.string());
    HttpClient trusting(o);
    auto accepted = sendAndWait(trusting, get(tls.baseUrl() + "/echo/path/secure"));
    EXPECT_TRUE(accepted->succeeded) << accepted->error;
    EXPECT_EQ(accepted->body, "secure");
}

}  // namespace
