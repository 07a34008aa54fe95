/*
 * Runs the downloader against a local HTTP server and checks what ends up on disk and what the
 * listener is told. Each test serves a body from one temporary folder, starts downloads into a
 * second one that acts as the writable directory, and pumps until the listener has recorded its
 * calls. Server hooks produce error codes, delays and broken transfers, and a replaced write()
 * produces a bad disk. A listener is passed as a raw pointer, so it has to live until its calls
 * have come or it has been removed.
 */
#include "keltra/services/Downloader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "crypto/Blowfish.h"
#include "devserver/DevServer.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Files.h"
#include "keltra/services/FileUtils.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/FileContents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using devserver::DevServer;
using engine::HttpResponse;
using Keltra::Downloader;
using nettest::pumpUntil;

// A failing disk for the tests that set this: every write to a regular file gets its first byte flipped.
// It stands in for libc's write() in this test program.
std::atomic<bool> gCorruptFileWrites{false};

}  // namespace

// Defined outside the unnamed namespace with C linkage, so that calls to write() in this program
// can resolve to it. It enters the kernel through syscall(), because calling write() here would
// call itself. The check for a regular file leaves sockets and pipes alone: the body arrives
// intact over HTTP and only its stored copy is altered.
extern "C" ssize_t write(int fd, const void* data, size_t size) {
    struct stat st;
    if (gCorruptFileWrites && size > 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The caller's buffer is const and may be compared later, so the change is made in a copy.
        // XOR with a nonzero value alters the byte whatever it was, and the length stays the same,
        // so the file size gives no hint.
        std::string copy(static_cast<const char*>(data), size);
        copy[0] = static_cast<char>(copy[0] ^ 0x5a);
        return ::syscall(SYS_write, fd, copy.data(), copy.size());
    }
    return ::syscall(SYS_write, fd, data, size);
}

namespace {

enum class Outcome { Succeeded, Failed, SaveFailed };

// What one callback delivered, copied out so that a test does not need the HttpResponse once the
// callback has returned.
struct Call {
    Outcome outcome;
    int tag;
    long status;
    std::string body;
};

// Merges the three callbacks into one list in order of arrival, so a test can check both which one
// ran and how often.
class RecordingListener final : public Keltra::DownloaderListener {
public:
    void onDownloadSucceeded(int tag, HttpResponse* r) override { record(Outcome::Succeeded, tag, r); }
    void onDownloadFailed(int tag, HttpResponse* r) override { record(Outcome::Failed, tag, r); }
    void onDownloadDataSaveFailed(int tag, HttpResponse* r) override { record(Outcome::SaveFailed, tag, r); }

    std::vector<Call> calls;
    // Runs inside the listener, after the call is recorded.
    std::function<void(const Call&)> during;

private:
    void record(Outcome outcome, int tag, HttpResponse* r) {
        calls.push_back({outcome, tag, r->getStatusCode(), r->getBody()});
        // The hook gets a reference into the vector, valid only until another call is recorded. It
        // may start a new download, but must not keep the reference.
        if (during) during(calls.back());
    }
};

// Binary, with zero bytes and a partial last block.
std::string sampleBody(std::size_t size, unsigned seed) {
    std::string body(size, '\0');
    // Size and seed fix the pattern, so a failure can be repeated. With seed 1 the bytes begin 7,
    // 138, 18, the last from (2 * 131 + 7) % 251. The pattern repeats only after 251 bytes, so
    // blocks stored in the wrong place would be noticed.
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>((i * 131 + seed * 7) % 251);
    return body;
}

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(mData.dir() / "files");
        fs::create_directories(mWd.dir() / "wd");
        // The writable directory lies one level inside mWd, so a save path that climbs out of it
        // still lands where a test can look for it.
        engine::Files::getInstance().setWritablePath((mWd.dir() / "wd").string());
        ASSERT_TRUE(mServer.start());
        // Short limits keep a broken transfer from holding up the run. Delays set through hooks
        // have to stay below the 3 s for a transfer.
        engine::HttpClient::Options o;
        o.connectTimeout = 2s;
        o.transferTimeout = 3s;
        mClient = std::make_unique<engine::HttpClient>(o);
        mDownloader = engine::autoreleased(new Downloader(mClient.get()));
    }
    void TearDown() override {
        // The downloader was built on a raw pointer to the client, so it is let go first.
        mDownloader.reset();
        mClient.reset();
    }

    // Serves `body` at /files/<name> and returns its URL.
    std::string serve(const std::string& name, const std::string& body) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its URL is handed out.
        std::ofstream(mData.dir() / "files" / name, std::ios::binary) << body;
        return url("/files/" + name);
    }
    std::string url(const std::string& path) const { return mServer.baseUrl() + path; }
    void hook(const std::string& path, DevServer::Hook h) { mServer.setHook(path, std::move(h)); }

    fs::path wd(const std::string& name) const { return mWd.dir() / "wd" / name; }
    std::optional<std::string> stored(const std::string& name) const {
        // nullopt stands for no file at all, which keeps that case apart from a file that exists
        // but is empty.
        if (!fs::exists(wd(name))) return std::nullopt;
        return fwtest::readFile(wd(name).string());
    }

    fwtest::TempDir mData;
    fwtest::TempDir mWd;
    // Takes its folder from mData, so mData has to stay declared above it: members are initialized
    // in the order of declaration.
    DevServer mServer{{"127.0.0.1", 0, mData.dir(), false}};
    std::unique_ptr<engine::HttpClient> mClient;
    engine::RefPtr<Downloader> mDownloader;
};

// Takes digest, key and save path through their combinations. The digest belongs to the body as
// served, not to the stored bytes: with a key and a matching digest the download succeeds,
// although the file then holds encrypted data.
TEST_F(DownloaderTest, DigestsAndKeysDecideWhatIsStored) {
    // 1005 bytes make 125 whole Blowfish blocks and 5 bytes over, so the encrypted rows also cover
    // a partial last block.
    const std::string body = sampleBody(1005, 1);
    const std::string digest = devserver::md5Hex(body);
    const std::string wrong = devserver::md5Hex("something else");
    std::string upper = digest;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string key = "dl_test_key";
    std::string encrypted = body;
    {
        Blowfish bf;
        bf.SetKey(key);
        bf.Encrypt(encrypted.data(), encrypted.data(), encrypted.size());
    }
    // The query stands for identifiers that must not reach the log.
    const std::string address = serve("pic.png", body) + "?session_id=SESSION-SECRET";

    struct Case {
        const char* what;
        std::string digest;
        std::string savePath;
        std::string key;
        Outcome outcome;
        std::optional<std::string> stored;
    };
    // An empty digest turns the comparison off, and an empty save path turns off both comparison
    // and saving, so even a wrong digest succeeds there. In the rows with an older copy, a body
    // that fails its digest must not replace or remove the file already in place.
    const Case cases[] = {
        {"digest matches", digest, "res/zelvak/a.png", "", Outcome::Succeeded, body},
        {"upper-case digest", upper, "res/zelvak/b.png", "", Outcome::Succeeded, body},
        {"digest differs", wrong, "res/zelvak/c.png", "", Outcome::SaveFailed, std::nullopt},
        {"digest differs, an older copy stays", wrong, "res/zelvak/old.png", "", Outcome::SaveFailed,
         "older copy"},
        {"key, digest differs, an older copy stays", wrong, "res/old.png", key, Outcome::SaveFailed,
         "older copy"},
        {"no digest", "", "res/zelvak/d.png", "", Outcome::Succeeded, body},
        {"key, digest matches", digest, "res/e.png", key, Outcome::Succeeded, encrypted},
        {"key, digest differs", wrong, "res/f.png", key, Outcome::SaveFailed, std::nullopt},
        {"key, no digest", "", "res/g.png", key, Outcome::Succeeded, encrypted},
        {"not saved: no check", wrong, "", "", Outcome::Succeeded, std::nullopt},
        {"cannot be written", digest, "blocker/h.png", "", Outcome::SaveFailed, std::nullopt},
    };
    // A regular file in the place of a parent directory makes blocker/h.png impossible to create,
    // so that row fails although its digest matches.
    fwtest::writeFile(wd("blocker").string(), "a file where a directory should be");
    fs::create_directories(wd("res/zelvak"));
    fwtest::writeFile(wd("res/zelvak/old.png").string(), "older copy");
    fwtest::writeFile(wd("res/old.png").string(), "older copy");
    fwtest::LogCapture log;
    int tag = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener l;
        ASSERT_TRUE(mDownloader->downloadAndSave(&l, ++tag, address, c.digest, c.savePath, c.key));
        // All rows use one address, and a URL in flight can't be started again, so each row has to
        // finish before the next begins. Waiting also keeps l alive until its call has come.
        ASSERT_TRUE(pumpUntil([&] { return !l.calls.empty(); }));
        ASSERT_EQ(l.calls.size(), 1u);
        EXPECT_EQ(l.calls[0].outcome, c.outcome);
        EXPECT_EQ(l.calls[0].tag, tag);
        EXPECT_EQ(l.calls[0].body, body) << "the listener sees the body as served";
        if (!c.savePath.empty()) {
            EXPECT_EQ(stored(c.savePath), c.stored);
        }
    }
    // Reads an encrypted result back through FileUtils, which shows that the downloader stores the
    // same form as that reader expects, with the length unchanged.
    std::vector<std::uint8_t> decrypted;
    ASSERT_TRUE(
        Keltra::FileUtils::getInstance()->readDataFromFileInWDWithBlowfish("res/e.png", key, decrypted));
    EXPECT_EQ(std::string(decrypted.begin(), decrypted.end()), body);

    RecordingListener l;
    ASSERT_TRUE(mDownloader->download(&l, 99, address, wrong));
    ASSERT_TRUE(pumpUntil([&] { return !l.calls.empty(); }));
    EXPECT_EQ(l.calls[0].outcome, Outcome::Succeeded) << "download() does not compare the digest";
    EXPECT_EQ(l.calls[0].body, body);

    // The capture began before the loop, so the messages of the failing rows are searched as well.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("SESSION-SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    }
}

// The transfer is intact and the digest matches the body, so only a comparison of the file after
// writing can find the changed byte. The download must then end as a failed save and take the file
// away again.
TEST_F(DownloaderTest, AStoredFileThatDiffersFromTheBodyIsRemoved) {
    const std::string body = sampleBody(2000, 6);
    const std::string address = serve("disk.bin", body);
    RecordingListener l;
    // Switched on only after serve() has written the source file, so the served bytes can't be
    // affected.
    gCorruptFileWrites = true;
    ASSERT_TRUE(mDownloader->downloadAndSave(&l, 1, address, devserver::md5Hex(body), "res/disk.bin", ""));
    ASSERT_TRUE(pumpUntil([&] { return !l.calls.empty(); }));
    gCorruptFileWrites = false;
    EXPECT_EQ(l.calls[0].outcome, Outcome::SaveFailed);
    EXPECT_FALSE(stored("res/disk.bin"));
}

// Starts five downloads side by side on one listener. The tag is the index into cases, so each
// result finds its row in whatever order the transfers end.
TEST_F(DownloaderTest, FailedTransfersReportTheirStatusAndStoreNothing) {
    const std::string body = sampleBody(4000, 2);
    const std::string digest = devserver::md5Hex(body);
    struct Case {
        const char* name;
        DevServer::Hook hook;
        long status;
    };
    DevServer::Hook none, s500, s503, truncated, dropped;
    s500.status = 500;
    s503.status = 503;
    truncated.truncate = true;
    dropped.drop = true;
    // A negative status marks a row whose code is not compared: a truncated transfer has to fail,
    // but the test leaves open which status it reports.
    const Case cases[] = {
        {"missing.bin", none, 404},       {"e500.bin", s500, 500},     {"e503.bin", s503, 503},
        {"truncated.bin", truncated, -1}, {"dropped.bin", dropped, 0},
    };
    // An earlier copy at the save path stays as it was.
    fs::create_directories(wd("res"));
    fwtest::writeFile(wd("res/e500.bin").string(), "earlier copy");

    RecordingListener l;
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        // missing.bin is not written to the served folder, so its 404 comes from the server itself
        // and not from a hook.
        const std::string address =
            std::string(c.name) == "missing.bin" ? url("/files/missing.bin") : serve(c.name, body);
        hook(std::string("/files/") + c.name, c.hook);
        ASSERT_TRUE(mDownloader->downloadAndSave(&l, i, address, digest, std::string("res/") + c.name, ""));
    }
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 5; }));
    for (const Call& call : l.calls) {
        const Case& c = cases[call.tag];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call.outcome, Outcome::Failed);
        if (c.status >= 0) {
            EXPECT_EQ(call.status, c.status);
        }
        // e500.bin is left out because an earlier copy exists there on purpose; its content is
        // compared after the loop.
        if (std::string(c.name) != "e500.bin") {
            EXPECT_FALSE(stored(std::string("res/") + c.name));
        }
    }
    EXPECT_EQ(stored("res/e500.bin"), "earlier copy");
}

TEST_F(DownloaderTest, OneDownloadPerUrlAndTheUrlIsFreeInsideTheListener) {
    const std::string body = sampleBody(300, 3);
    const std::string digest = devserver::md5Hex(body);
    const std::string slow = serve("slow.bin", body);
    const std::string other = serve("other.bin", body);
    DevServer::Hook delay;
    // The delay keeps slow.bin in flight while the next lines try to start it again. It also lets
    // other.bin finish first, on which the expected tag order 4, 1, 3 depends.
    delay.delay = 300ms;
    hook("/files/slow.bin", delay);

    RecordingListener l;
    bool restarted = false;
    // Starts the same URL again from inside its own callback, which works only if the finished
    // download no longer occupies it. The test for tag 1 keeps the restarted download from
    // starting yet another.
    l.during = [&](const Call& c) {
        if (c.tag == 1) restarted = mDownloader->downloadAndSave(&l, 3, slow, digest, "res/slow2.bin", "");
    };
    EXPECT_TRUE(mDownloader->downloadAndSave(&l, 1, slow, digest, "res/slow.bin", ""));
    EXPECT_FALSE(mDownloader->downloadAndSave(&l, 2, slow, digest, "res/elsewhere.bin", ""));
    EXPECT_FALSE(mDownloader->download(&l, 2, slow, ""));
    EXPECT_TRUE(mDownloader->isDownloading(slow));
    EXPECT_TRUE(mDownloader->download(&l, 4, other, "")) << "another URL is independent";

    // Three calls are due, for tags 1, 3 and 4. The refused starts with tag 2 are answered by
    // their return value alone and get no callback.
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 3; }));
    EXPECT_TRUE(restarted) << "the record is gone before the listener runs";
    std::vector<int> tags;
    for (const Call& c : l.calls) {
        EXPECT_EQ(c.outcome, Outcome::Succeeded);
        tags.push_back(c.tag);
    }
    EXPECT_EQ(tags, (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(mServer.receivedRequests("/files/slow.bin").size(), 2u) << "the refused starts sent nothing";
    EXPECT_EQ(stored("res/slow.bin"), body);
    EXPECT_EQ(stored("res/slow2.bin"), body);
    EXPECT_FALSE(stored("res/elsewhere.bin"));
    EXPECT_FALSE(mDownloader->isDownloading(slow));
}

TEST_F(DownloaderTest, RetryFromInsideOnDownloadFailedSucceeds) {
    const std::string body = sampleBody(64, 4);
    const std::string address = serve("flaky.bin", body);
    DevServer::Hook once;
    once.status = 503;
    // The 503 is served a single time, so the retry gets the real file.
    once.times = 1;
    hook("/files/flaky.bin", once);

    RecordingListener l;
    bool retried = false;
    // The retry uses the same URL and save path as the failed attempt, so the URL must already be
    // free when the failure is reported.
    l.during = [&](const Call& c) {
        if (c.outcome == Outcome::Failed)
            retried =
                mDownloader->downloadAndSave(&l, 2, address, devserver::md5Hex(body), "res/flaky.bin", "");
    };
    ASSERT_TRUE(mDownloader->downloadAndSave(&l, 1, address, devserver::md5Hex(body), "res/flaky.bin", ""));
    ASSERT_TRUE(pumpUntil([&] { return l.calls.size() == 2; }));
    EXPECT_TRUE(retried);
    EXPECT_EQ(l.calls[0].outcome, Outcome::Failed);
    EXPECT_EQ(l.calls[1].outcome, Outcome::Succeeded);
    EXPECT_EQ(stored("res/flaky.bin"), body);
}

TEST_F(DownloaderTest, RefusedAndOrphanedDownloadsStoreNothing) {
    const std::string body = sampleBody(40, 5);
    const std::string address = serve("orphan.bin", body);
    RecordingListener l;

    // An empty address is refused by the return value, and no callback follows.
    EXPECT_FALSE(mDownloader->download(&l, 1, "", ""));
    // A refused save path is a failed save, told apart from "already in flight" (false).
    int tag = 10;
    // The first path climbs out at once, the second goes one level down and two up, and the third
    // is still absolute after one leading slash is dropped.
    for (const std::string path : {"../escape.bin", "res/../../escape.bin", "//tmp/escape.bin"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(mDownloader->downloadAndSave(&l, ++tag, address, "", path, ""));
        // A download that is bound to fail because of its path still occupies its URL until the
        // failure has been delivered.
        EXPECT_FALSE(mDownloader->downloadAndSave(&l, 1, address, "", "res/other.bin", "")) << "in flight";
        EXPECT_TRUE(l.calls.empty()) << "never inside the call";
        ASSERT_TRUE(pumpUntil([&] { return !l.calls.empty(); }));
        EXPECT_EQ(l.calls[0].outcome, Outcome::SaveFailed);
        EXPECT_EQ(l.calls[0].tag, tag);
        // No HTTP exchange took place, hence status 0; the empty request list after the loop
        // confirms it.
        EXPECT_EQ(l.calls[0].status, 0);
        l.calls.clear();
    }
    EXPECT_TRUE(mServer.receivedRequests("/files/orphan.bin").empty());

    // Started without a listener, or the listener went away: the record is dropped on completion.
    ASSERT_TRUE(mDownloader->downloadAndSave(nullptr, 2, address, "", "res/orphan.bin", ""));
    // Without a listener there is no call to wait for, so the end of the download shows only in
    // isDownloading().
    ASSERT_TRUE(pumpUntil([&] { return !mDownloader->isDownloading(address); }));
    ASSERT_TRUE(mDownloader->downloadAndSave(&l, 3, address, "", "res/orphan.bin", ""));
    mDownloader->removeListener(&l);
    ASSERT_TRUE(pumpUntil([&] { return !mDownloader->isDownloading(address); }));
    // Gives a stray late callback time to arrive before the list is expected to be empty.
    nettest::pumpFor(50ms);

    EXPECT_TRUE(l.calls.empty());
    // Both orphaned downloads named this path and ran to their end, so saving depends on a
    // listener still being there on completion.
    EXPECT_FALSE(stored("res/orphan.bin"));
    EXPECT_FALSE(fs::exists(mWd.dir() / "escape.bin"));
}

}  // namespace
