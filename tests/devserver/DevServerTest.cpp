/*
 * Runs a real DevServer on the loopback address and talks to it over HTTP with a small libcurl
 * client. Each test gets a fresh temporary folder and server from the fixture, may add routes,
 * then calls start() before its first request. From there the tests compare what the client
 * received with what the server reports directly, covering file serving, path confinement, fault
 * hooks, MessagePack echo, route choice, request recording and shutdown.
 */
#include "devserver/DevServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <msgpack.hpp>
#include <thread>

#include "devserver/BuiltinRoutes.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using devserver::DevServer;

// Transport result and HTTP status are kept apart because a transfer can fail after a good status
// line: the truncation check expects CURLE_PARTIAL_FILE together with status 200. Status stays 0
// when no response arrives.
struct Reply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// A blocking client of its own, so these tests do not lean on the engine's.
Reply fetch(const std::string& url, const std::string* postBody = nullptr) {
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);  // keep "../" for the traversal checks
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // One test calls fetch from a second thread, where libcurl's signal-based timeouts must not be
    // used.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The unary plus turns the lambda into a plain function pointer; curl_easy_setopt is variadic
    // and would otherwise be passed the closure object. Returning less than s * n would make
    // libcurl abort the transfer.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* u) {
            static_cast<std::string*>(u)->append(d, s * n);
            return s * n;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    // The pointer, not the content, selects the method: null sends a GET, while a pointer to an
    // empty string still sends a POST.
    if (postBody) {
        // libcurl does not copy these bytes, so postBody must live until the transfer ends. The
        // explicit size on the next line keeps bodies with zero bytes whole.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    reply.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);
    return reply;
}

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto files = mData.dir() / "files";
        std::filesystem::create_directories(files / "sub");
        std::ofstream(files / "sub" / "hello.txt") << "hello\n";
        std::ofstream(mData.dir() / "secret.txt") << "not served";
        // The link's own path lies inside the served folder but its target does not, so a check of
        // the path text alone would let it through.
        std::filesystem::create_symlink(mData.dir() / "secret.txt", files / "link-out");
    }

    // Kept out of SetUp so that a test can register its own routes first, as the router test does.
    void start() { ASSERT_TRUE(mServer->start()); }
    std::string url(const std::string& path) const { return mServer->baseUrl() + path; }

    // Must be declared before mServer, whose initialiser reads its path; the reverse order of
    // destruction also ends the server before the folder object.
    fwtest::TempDir mData;
    std::unique_ptr<DevServer> mServer =
        std::make_unique<DevServer>(DevServer::Options{"127.0.0.1", 0, mData.dir(), false});
};

TEST_F(DevServerTest, ServesFilesWithTheirDigests) {
    start();
    Reply r = fetch(url("/files/sub/hello.txt"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello\n");
    // The digest is the MD5 of all six bytes, newline included, and the direct call and the HTTP
    // route must agree on it.
    EXPECT_EQ(mServer->fileDigest("sub/hello.txt"), "b1946ac92492d2347c6235b4d2611184");
    EXPECT_EQ(fetch(url("/_devserver/digest/sub/hello.txt")).body, "b1946ac92492d2347c6235b4d2611184");
}

TEST_F(DevServerTest, ServesTheMakersFixedPages) {
    start();
    for (auto [path, heading] : {std::pair{"/kiyaku/kiyaku.html", "<h1>利用規約</h1>"},
                                 std::pair{"/kiyaku/switch.html", "<h1>機種変更ガイド</h1>"},
                                 std::pair{"/kiyaku/privacy.html", "<h1>プライバシーポリシー</h1>"},
                                 std::pair{"/kiyaku/shikin.html", "<h1>資金決済法に基づく表示</h1>"},
                                 std::pair{"/kiyaku/tokusho.html", "<h1>特定商取引に基づく表示</h1>"},
                                 std::pair{"/kiyaku/copyright.html", "<h1>コピーライト</h1>"},
                                 std::pair{"/zelvak_tirmel/contact.html", "<h1>お問い合わせ</h1>"}}) {
        SCOPED_TRACE(path);
        Reply r = fetch(url(path));
        EXPECT_EQ(r.status, 200);
        EXPECT_NE(r.body.find(heading), std::string::npos);
        EXPECT_EQ(r.body.find("<script"), std::string::npos);
    }
}

TEST_F(DevServerTest, ServesNothingOutsideTheFilesFolder) {
    start();
    // Covers climbing out plainly, through a subfolder and with percent-encoded dots, then a link
    // leading out, a folder, an absent name and the root itself. CURLOPT_PATH_AS_IS matters here,
    // since libcurl would otherwise resolve the "../" parts before sending.
    for (const char* path : {"../secret.txt", "sub/../../secret.txt", "%2e%2e/secret.txt", "link-out", "sub",
                             "missing.txt", ""}) {
        SCOPED_TRACE(path);
        Reply r = fetch(url(std::string("/files/") + path));
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.body.find("not served"), std::string::npos);
    }
    // Joining an absolute path with std::filesystem's / operator discards the base folder, so this
    // form needs its own check.
    EXPECT_FALSE(devserver::readServedFile(mData.dir(), "/etc/hostname"));
    EXPECT_FALSE(mServer->fileDigest("../secret.txt"));
}

TEST_F(DevServerTest, HooksMisbehaveOnTheirPathOnly) {
    start();
    DevServer::Hook once;
    once.status = 500;
    once.body = "boom";
    once.times = 1;
    mServer->setHook("/echo/path/x", once);
    Reply first = fetch(url("/echo/path/x"));
    EXPECT_EQ(first.status, 500);
    EXPECT_EQ(first.body, "boom");
    EXPECT_EQ(fetch(url("/echo/path/x")).status, 200) << "used up after one request";
    EXPECT_EQ(fetch(url("/echo/path/y")).body, "y");

    DevServer::Hook slow;
    slow.delay = 300ms;
    mServer->setHook("/echo/path/slow", slow);
    const auto start = std::chrono::steady_clock::now();
    // A hook with only a delay leaves the normal answer intact; it just arrives later.
    EXPECT_EQ(fetch(url("/echo/path/slow")).body, "slow");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

    DevServer::Hook truncate;
    truncate.truncate = true;
    mServer->setHook("/echo/path/truncated", truncate);
    Reply cut = fetch(url("/echo/path/truncated"));
    // libcurl reports this when fewer bytes arrive than the headers announced. The echo of
    // "truncated" is 9 bytes long and 4 of them come through.
    EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(cut.status, 200);
    EXPECT_EQ(cut.body, "trun");

    DevServer::Hook drop;
    drop.drop = true;
    mServer->setHook("/echo/path/dropped", drop);
    Reply dropped = fetch(url("/echo/path/dropped"));
    // This code means the connection closed without a single response byte, unlike the truncated
    // case, where the headers arrived.
    EXPECT_EQ(dropped.code, CURLE_GOT_NOTHING);

    DevServer::Hook corrupt;
    corrupt.corrupt = true;
    mServer->setHook("/files/sub/hello.txt", corrupt);
    // Only the first byte changes, so the length stays 6. The literal is split because "\xc1e"
    // would be read as one longer hex escape.
    EXPECT_EQ(fetch(url("/files/sub/hello.txt")).body,
              "\xc1"
              "ello\n");

    mServer->clearHooks();
    EXPECT_EQ(fetch(url("/echo/path/dropped")).body, "dropped");
}

TEST_F(DevServerTest, HooksCanBeSetOverHttp) {
    start();
    // Passing the address of this empty string makes the request a POST; the hook's settings
    // travel in the query, with %2F standing for a slash.
    const std::string none;
    EXPECT_EQ(fetch(url("/_devserver/hook?path=%2Fecho%2Fpath%2Fv&status=409&times=1"), &none).body, "ok");
    EXPECT_EQ(fetch(url("/echo/path/v")).status, 409);
    EXPECT_EQ(fetch(url("/echo/path/v")).status, 200);
}

TEST_F(DevServerTest, EchoesMessagePackAsTheServerUnderstoodIt) {
    start();
    // A 40-byte string in the old raw form comes back re-encoded by the library (str8).
    std::string body("\x81\xa1k\xda\x00\x28", 6);
    body += std::string(40, 'v');
    Reply r = fetch(url("/echo/msgpack"), &body);
    ASSERT_EQ(r.status, 200);
    // 0x81 opens a one-entry map, 0xa1 a one-byte string, and 0xd9 0x28 a string of 40 bytes with
    // a one-byte length. The request used 0xda with the two-byte length 0x0028, so the header
    // shrinks by one byte.
    std::string expected("\x81\xa1k\xd9\x28", 5);
    expected += std::string(40, 'v');
    EXPECT_EQ(r.body, expected);

    // MessagePack never assigns 0xc1, so this can't start a valid value.
    const std::string junk("\xc1", 1);
    EXPECT_EQ(fetch(url("/echo/msgpack"), &junk).status, 400);
    // Announces an array of 4294967295 elements and supplies none; the server must answer 400
    // rather than believe the count.
    const std::string bomb("\xdd\xff\xff\xff\xff", 5);
    EXPECT_EQ(fetch(url("/echo/msgpack"), &bomb).status, 400);
}

TEST_F(DevServerTest, RouterPrefersExactPathsThenLongerPrefixes) {
    auto answer = [](const char* text) {
        return [text](const devserver::Request& req, devserver::Response& res) {
            res.body = std::string(text) + ":" + req.pathTail;
        };
    };
    // Registered from least to most specific, so a router that took the first match would answer
    // "prefix" throughout. The text after the colon is what the star matched, and is empty for an
    // exact path.
    mServer->router().post("/v1/*", answer("prefix"));
    mServer->router().post("/v1/user/*", answer("longer"));
    mServer->router().post("/v1/user/create", answer("exact"));
    start();
    const std::string body = "{}";
    EXPECT_EQ(fetch(url("/v1/user/create"), &body).body, "exact:");
    EXPECT_EQ(fetch(url("/v1/user/login"), &body).body, "longer:login");
    EXPECT_EQ(fetch(url("/v1/quest/start"), &body).body, "prefix:quest/start");
    // The path is known but only for POST, hence 405; a path with no route at all gives 404.
    EXPECT_EQ(fetch(url("/v1/user/create")).status, 405);
    EXPECT_EQ(fetch(url("/nowhere")).status, 404);
}

TEST_F(DevServerTest, RecordsWhatArrives) {
    start();
    const std::string body("a\0b", 3);
    fetch(url("/echo/raw?x=1"), &body);
    auto received = mServer->receivedRequests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/echo/raw");
    EXPECT_EQ(received[0].query, "x=1");
    EXPECT_EQ(received[0].body, body);
    mServer->clearReceivedRequests();
    EXPECT_TRUE(mServer->receivedRequests().empty());
}

TEST_F(DevServerTest, StopsPromptlyEvenWithASlowRequestRunning) {
    start();
    DevServer::Hook slow;
    slow.delay = 30s;
    mServer->setHook("/echo/path/forever", slow);
    std::thread client([&] { fetch(url("/echo/path/forever")); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits until the request is recorded, which must happen while its delay is still running;
    // otherwise stop() could run before there is anything to interrupt.
    while (mServer->receivedRequests().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(mServer->receivedRequests().empty());
    const auto start = std::chrono::steady_clock::now();
    mServer->stop();
    // The bound lies well below both the 30-second delay and the client's 10-second timeout, so
    // neither of them running out can make this pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    client.join();
}

}  // namespace
