/*
 * Runs the client's endpoints against a local server, so a test can check both what was sent and
 * what the answer changed in the client's data. SetUp redirects storage to a temporary folder,
 * writes and loads the master lists, starts the server and then publishes its address through
 * FENWARO_API_URL. A test normally calls loginAs, sends a request with a Recorder as listener and
 * pumps the app through waitFor until the completion is there. The Recorder keeps the client's
 * side of the exchange, while receivedData reads the server's side. answerOnce and delayOnce
 * change a single answer.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/game/GameProtocol.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/HostBridge.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/UserDataManager.h"
#include "keltra/services/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace endpoint_test {

using namespace std::chrono_literals;

// The value tells which callback ran; logins report through a pair of their own and are therefore
// kept apart from ordinary results.
enum class Outcome { Succeeded, Failed, AuthFailed, LoginSucceeded, LoginFailed };

struct Completion {
    Outcome outcome;
    int tag;
    // Held by value, so it can still be compared once the response object is gone.
    std::string body;
};

// Records each completion with the body it carried.
class Recorder : public Fenwaro::API::ZelvakAPIRequestListener, public Fenwaro::API::LoginAPIListener {
public:
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* r) override {
        record(Outcome::Succeeded, tag, r);
    }
    void onAPIRequestFailed(int tag, engine::HttpResponse* r) override { record(Outcome::Failed, tag, r); }
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* r) override {
        record(Outcome::AuthFailed, tag, r);
    }
    void onLoginSucceeded(int tag, engine::HttpResponse* r) override {
        record(Outcome::LoginSucceeded, tag, r);
    }
    void onLoginFailed(int tag, engine::HttpResponse* r) override { record(Outcome::LoginFailed, tag, r); }

    std::vector<Completion> calls;

private:
    void record(Outcome outcome, int tag, engine::HttpResponse* r) {
        // A null response is recorded with an empty body and looks the same as an answer without
        // any bytes.
        calls.push_back({outcome, tag, r ? r->getBody() : std::string()});
    }
};

// Without FENWARO_SOURCE_DIR the paths are relative to the working directory, so the tests then
// have to be started from the source root.
inline std::filesystem::path sourceDir() {
    const char* source = std::getenv("FENWARO_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".");
}

// Only the end varies: user 2 gives a last group of 000000000002. The fixed part leaves room for
// one digit, so ids must stay between 0 and 9 to keep the UUID at 36 characters.
inline std::string fixtureUuid(int userId) {
    return "00000000-0000-4000-8000-00000000000" + std::to_string(userId);
}

// The local server with its seeded players on loopback, the client's master lists taken from the same
// data, preferences and files in a folder of their own.
class EndpointTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kNow = 1798372800;  // 2026-12-27T12:00:00

    void SetUp() override {
        // Both locations are set before anything is written, so master files and preferences stay
        // inside this test's folder.
        engine::Files::getInstance().setWritablePath(mDir.path());
        engine::SettingsStore::getInstance().setFilePath(mDir / "settings.json");
        writeMaster("zelvak_list");
        writeMaster("dungeon_list");
        ASSERT_TRUE(Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::DungeonDataManager::getInstance()->loadDungeonList(
            "res/dat/dungeon_list.dat"));

        devserver::DevServer::Options options;
        options.dataDir = sourceDir() / "devserver" / "data";
        // A fixed clock makes time-based rules on the server give the same result on each run.
        options.game.clock = [] { return kNow; };
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->start());
        ::setenv("FENWARO_API_URL", (mServer->baseUrl() + "/v1/").c_str(), 1);
        // Three seconds leave room for the 300 ms delays the tests use and still end a call that
        // gets no answer.
        engine::HttpClient::getInstance()->setDefaultTimeouts(3000ms, 3000ms);

        auto& bridge = engine::HostBridge::getInstance();
        namespace host = engine::host;
        bridge.registerHandler(host::kGetAppVersion, [](const engine::HostArgs&) -> engine::HostResult {
            return std::string("2.3.4");
        });
        bridge.registerHandler(host::kGetOSVersion, [](const engine::HostArgs&) -> engine::HostResult {
            return std::string("12");
        });
        bridge.registerHandler(host::kGetDeviceInfo, [](const engine::HostArgs&) -> engine::HostResult {
            return std::string("Phone X");
        });
        // Gives a new but predictable UUID per call: the count is padded to 12 digits, so the
        // first one ends in 000000000001. The padding length cannot go below zero, as an int has
        // at most 10 digits.
        bridge.registerHandler(host::kGenerateUUID, [this](const engine::HostArgs&) -> engine::HostResult {
            const std::string n = std::to_string(++mUuidCount);
            return "6d1c0a7e-3b2f-4c55-9e41-" + std::string(12 - n.size(), '0') + n;
        });
        bridge.registerHandler(host::kGetNetworkState,
                               [](const engine::HostArgs&) -> engine::HostResult { return 2; });
    }

    void TearDown() override {
        // This covers player 2; a test that logs in as somebody else has to check that UUID
        // itself.
        EXPECT_TRUE(mLog.never(fixtureUuid(2))) << "the UUID is never logged";
        const std::string session = prefs()->getSessionID();
        // A test that never logged in has no session text to look for.
        if (!session.empty()) {
            EXPECT_TRUE(mLog.never(session)) << "the session id is never logged";
        }
        // The client goes first, since its open connections would hold up the server's stop.
        // mServer is null when SetUp failed before creating it.
        engine::HttpClient::destroyInstance();
        if (mServer) mServer->stop();
        ::unsetenv("FENWARO_API_URL");
    }

    static Fenwaro::Data::Local::PreferenceManager* prefs() {
        return Fenwaro::Data::Local::PreferenceManager::getInstance();
    }
    // Const, so a test can read the mirror but has to change it through an endpoint's answer.
    static const Fenwaro::Data::Server::UserDataManager& mirror() {
        return *Fenwaro::Data::Server::UserDataManager::getInstance();
    }

    // Logs in as a seeded player through the login endpoint.
    void loginAs(int userId) {
        ASSERT_TRUE(prefs()->saveUserID(userId));
        ASSERT_TRUE(prefs()->saveUserUUID(fixtureUuid(userId)));
        Recorder login;
        ASSERT_TRUE(Fenwaro::API::UserLogin::getInstance()->request(&login, 1));
        ASSERT_TRUE(waitFor(login, 1));
        ASSERT_EQ(login.calls[0].outcome, Outcome::LoginSucceeded);
    }

    // The whole mirror from the server.
    void loadStatus() {
        Recorder status;
        ASSERT_TRUE(Fenwaro::API::UserStatus::getInstance()->request(&status, 1));
        ASSERT_TRUE(waitFor(status, 1));
        ASSERT_EQ(status.calls[0].outcome, Outcome::Succeeded);
    }

    // The count n covers the recorder's whole life, not just the time since this call. False means
    // the app stopped pumping before n completions had arrived.
    bool waitFor(const Recorder& r, std::size_t n) {
        return mApp.runUntil([&] { return r.calls.size() >= n; });
    }

    // The one call the server received on `path`, its `data` fields as text.
    std::map<std::string, std::string> receivedData(const std::string& path) {
        const auto calls = mServer->api().receivedCalls(path);
        EXPECT_EQ(calls.size(), 1u) << path;
        return calls.empty() ? std::map<std::string, std::string>{} : calls.back().dataFields;
    }

    // An interruption file decrypted (data form).
    std::string savedBody(const std::string& path) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(Keltra::FileUtils::getInstance()->readDataFromFileInWDWithBlowfish(
            path, Fenwaro::InterruptionDataPath::getBFKey(), bytes))
            << path;
        return std::string(bytes.begin(), bytes.end());
    }

    // Makes the server answer `path` with HTTP `status` and `body` instead of its own answer, once.
    void answerOnce(const std::string& path, int status, const std::string& body) {
        devserver::DevServer::Hook hook;
        hook.status = status;
        hook.body = body;
        hook.times = 1;
        mServer->setHook("/v1/" + path, hook);
    }
    // Leaves the answer itself alone; the call just stays pending long enough for a test to try
    // another one meanwhile.
    void delayOnce(const std::string& path, std::chrono::milliseconds delay) {
        devserver::DevServer::Hook hook;
        hook.delay = delay;
        hook.times = 1;
        mServer->setHook("/v1/" + path, hook);
    }
    // An answer whose `data` is `data`, with a header of status 200.
    static std::string answerBody(const msgpack::object& data) {
        // pack_map(n) must be followed by exactly n keys with their values: two at the top, header
        // and data, and one inside the header. Another count would shift everything after it.
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> pk(buffer);
        pk.pack_map(2);
        pk.pack(std::string("header"));
        pk.pack_map(1);
        pk.pack(std::string("status"));
        pk.pack(200);
        pk.pack(std::string("data"));
        pk.pack(data);
        return std::string(buffer.data(), buffer.size());
    }

    // The server's JSON text is stored unchanged apart from the encryption, so client and server
    // work from the same lists. It has to run before the managers load their files in SetUp.
    void writeMaster(const std::string& name) {
        std::ifstream in(sourceDir() / "devserver" / "data" / "master" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveStringToFileWithBlowfish(
            "res/dat/" + name + ".dat", Fenwaro::DLResourcesPath::getDataFileBFKey(), text.str()));
    }

    // The app first: it resets the log sink, which the capture then takes over.
    engine::testing::TestApp mApp;
    fwtest::LogCapture mLog;
    // Declared before mServer and so destroyed after it, which keeps the folder in place while the
    // server exists.
    fwtest::TempDir mDir{"fw-endpoints"};
    std::unique_ptr<devserver::DevServer> mServer;
    // Owns the memory behind the msgpack objects a test builds, so these stay valid until the
    // fixture ends.
    msgpack::zone mZone;
    int mUuidCount = 0;
};

}  // namespace endpoint_test
