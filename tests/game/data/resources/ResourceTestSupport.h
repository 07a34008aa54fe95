#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/resources/ResourceSite.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/resources/ZelvakResourceManager.h"
#include "tests/support/TempDir.h"

namespace restest {

using devserver::DevServer;
using devserver::ResourceSite;
using Fenwaro::Data::Resources::ZelvakResourceManager;

struct ListRecorder : Fenwaro::Data::Resources::ZelvakResourceListUpdateListener {
    void onResourceListUpdateCompleted() override { ++completed; }
    void onResourceListUpdateFailed() override { ++failed; }
    bool ended() const { return completed + failed > 0; }
    int completed = 0;
    int failed = 0;
};

struct Report {
    int done;
    int total;
    bool succeeded;
    bool operator==(const Report&) const = default;
    friend void PrintTo(const Report& r, std::ostream* os) {
        *os << r.done << "/" << r.total << (r.succeeded ? " ok" : " failed");
    }
};

struct FileRecorder : Fenwaro::Data::Resources::ZelvakResourceFileUpdateListener {
    void onStartResourceDownload(int count) override { starts.push_back(count); }
    void onResourceDownloaded(int done, int total, bool succeeded) override {
        reports.push_back({done, total, succeeded});
    }
    void onFinishResourceDownload() override { ++finished; }
    void onAllResourceUpdated() override { ++allUpdated; }
    void onResourceUpdateFailed() override { ++updateFailed; }
    int failures() const {
        int n = 0;
        for (const Report& r : reports)
            n += r.succeeded ? 0 : 1;
        return n;
    }

    std::vector<int> starts;
    std::vector<Report> reports;
    int finished = 0;
    int allUpdated = 0;
    int updateFailed = 0;
};

// done running 1..n against total n, with the given outcome for each report.
inline std::vector<Report> reportsOf(const std::vector<bool>& outcomes) {
    std::vector<Report> out;
    const int n = static_cast<int>(outcomes.size());
    for (int i = 0; i < n; ++i)
        out.push_back({i + 1, n, outcomes[static_cast<std::size_t>(i)]});
    return out;
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh install against the in-process local server: an empty writable directory (with the settings
// file in it), the resource addresses pointing at the server's /res/, and the headless app's frames
// delivering HTTP completions.
class ResourceTest : public ::testing::Test {
public:
    void SetUp() override {
        std::filesystem::create_directories(mRoot.path() + "wd");
        std::filesystem::create_directories(mRoot.path() + "data");
        engine::Files::getInstance().setWritablePath(wdPath());
        engine::SettingsStore::getInstance().setFilePath({});
        writeMaster();
        mServer =
            std::make_unique<DevServer>(DevServer::Options{"127.0.0.1", 0, mRoot.path() + "data", false});
        ASSERT_TRUE(mServer->start());
        ::setenv("FENWARO_RESOURCE_URL", (mServer->baseUrl() + "/res/").c_str(), 1);
        ::unsetenv("FENWARO_RESOURCE_HTTPS_ONLY");
    }
    void TearDown() override {
        // Closes the client's kept-alive connections, so the server need not wait for them to time out.
        engine::HttpClient::destroyInstance();
        mServer->stop();
        ::unsetenv("FENWARO_RESOURCE_URL");
        ::unsetenv("FENWARO_RESOURCE_HTTPS_ONLY");
    }

    // Master files to serve from <data>/master; none by default (the server stands creatures 1..40 in).
    virtual void writeMaster() {}

    ZelvakResourceManager& manager() { return *ZelvakResourceManager::getInstance(); }
    ResourceSite& site() { return mServer->resources(); }
    std::string wdPath() const { return mRoot.path() + "wd/"; }
    std::filesystem::path local(const std::string& relative) const { return wdPath() + relative; }
    std::string localPathOf(const ResourceSite::File& f) const {
        return Fenwaro::DLResourcesPath::getRootPathWithType(f.type) + "/" + f.name;
    }

    // Phase 1 to its end.
    ListRecorder checkList() {
        ListRecorder listener;
        EXPECT_TRUE(manager().updateResourceList(&listener));
        EXPECT_TRUE(mApp.runUntil([&] { return listener.ended(); }));
        return listener;
    }

    // Phase 2 to its end: the finish, the at-once "all updated", or a refusal (`accepted` false).
    struct FileRun {
        bool accepted = false;
        FileRecorder listener;
    };
    FileRun updateFiles() {
        FileRun run;
        run.accepted = manager().updateResourceFiles(&run.listener);
        if (run.accepted && run.listener.allUpdated == 0) {
            EXPECT_TRUE(mApp.runUntil([&] { return run.listener.finished > 0; }));
        }
        // Anything late (a second finish, stray reports) would arrive in these frames.
        mApp.step(5);
        return run;
    }

    // Both phases, expecting every file to arrive.
    void updateEverything() {
        ASSERT_EQ(checkList().completed, 1);
        FileRun run = updateFiles();
        ASSERT_TRUE(run.accepted);
        ASSERT_EQ(run.listener.finished, 1);
        ASSERT_EQ(run.listener.failures(), 0);
    }

    // Paths of the file requests the server saw since `from`, in arrival order.
    std::vector<std::string> fileRequests(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto all = mServer->receivedRequests();
        for (std::size_t i = from; i < all.size(); ++i) {
            const std::string& p = all[i].path;
            if (p.rfind("/res/", 0) == 0 && p != "/res/reslist.ver" && p != "/res/reslist.dat")
                out.push_back(p);
        }
        return out;
    }
    std::size_t requestMark() const { return mServer->receivedRequests().size(); }

    engine::testing::TestApp mApp;
    fwtest::TempDir mRoot{"fw-resources"};
    std::unique_ptr<DevServer> mServer;
};

}  // namespace restest
