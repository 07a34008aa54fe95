/*
 * Drives the resource manager through both phases against the in-process server and compares what
 * the listeners heard, what the server was asked for and what lies on disk. A check stores the
 * encrypted list and its version; an update then reads that stored list, compares local files with
 * its digests and downloads the stale ones. A check therefore has to come before the first update.
 * HTTP completions arrive in the app's frames, so a test has to run frames until its listener has
 * ended. The manager is a single shared instance, and a run left open would refuse the next one.
 */
#include "game/data/resources/ZelvakResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "crypto/Blowfish.h"
#include "game/api/URL.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/Downloader.h"
#include "tests/game/data/resources/ResourceTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using Fenwaro::Data::Local::PreferenceManager;
using restest::Report;
using restest::reportsOf;
using restest::ResourceSite;
using restest::ZelvakResourceManager;
namespace paths = Fenwaro::DLResourcesPath;

class ZelvakResourceManagerTest : public restest::ResourceTest {};

TEST_F(ZelvakResourceManagerTest, AFirstUpdateFetchesEverythingAndASecondFindsNothingStale) {
    const std::vector<ResourceSite::File> served = site().files();
    ASSERT_GT(served.size(), 40u);

    ASSERT_EQ(checkList().completed, 1);
    // Saved exactly as served, still encrypted, and the version only with it.
    EXPECT_EQ(restest::readBytes(local(paths::ResourceListPath)), site().encryptedList());
    EXPECT_EQ(PreferenceManager::getInstance()->getResourceListVersion(), site().versionText());

    // The delay keeps requests open long enough to overlap, so the limit on concurrent ones is put
    // to use. It does not alter the list version, which the second round below relies on.
    site().setFaults({.fileDelay = 20ms});
    // Resets the peak, so that it covers this run alone.
    site().clearCounters();
    const auto mark = requestMark();
    FileRun run = updateFiles();
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.listener.starts, std::vector<int>{static_cast<int>(served.size())});
    EXPECT_EQ(run.listener.reports, reportsOf(std::vector<bool>(served.size(), true)));
    EXPECT_EQ(run.listener.finished, 1);
    EXPECT_EQ(run.listener.allUpdated, 0);
    EXPECT_EQ(run.listener.updateFailed, 0) << "the updater never reports that one";
    EXPECT_EQ(fileRequests(mark).size(), served.size());
    EXPECT_LE(site().maxConcurrentFileRequests(), ZelvakResourceManager::kMaxConcurrentDownloads);
    for (const ResourceSite::File& f : served) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(restest::readBytes(local(localPathOf(f))), f.bytes) << "stored as served";
    }

    // The next start: same version, so the list is not fetched again, and every file is current.
    const auto secondMark = requestMark();
    ASSERT_EQ(checkList().completed, 1);
    FileRun second = updateFiles();
    // Having nothing to do still counts as accepted. The run ends with onAllResourceUpdated alone,
    // without a start or a finish, so a caller must not wait for the finish.
    EXPECT_TRUE(second.accepted);
    EXPECT_EQ(second.listener.allUpdated, 1);
    EXPECT_TRUE(second.listener.starts.empty());
    EXPECT_TRUE(second.listener.reports.empty());
    EXPECT_EQ(second.listener.finished, 0);
    const auto after = mServer->receivedRequests();
    ASSERT_EQ(after.size() - secondMark, 1u) << "only the version text";
    EXPECT_EQ(after.back().path, "/res/reslist.ver");
}

TEST_F(ZelvakResourceManagerTest, TheListIsStoredInItsPaddedFormAndReadBackThroughTheUpdater) {
    ASSERT_EQ(checkList().completed, 1);
    // The stored list decrypts to the JSON followed by its pad bytes.
    const std::string stored = restest::readBytes(local(paths::ResourceListPath));
    std::string decrypted = stored;
    Blowfish cipher;
    ASSERT_TRUE(cipher.SetKey(paths::getResourceListBFKey()));
    // Decrypts in place; the cipher leaves the pad bytes on, so the size is still that of the
    // stored file.
    cipher.Decrypt(decrypted.data(), decrypted.data(), decrypted.size());
    const std::string json = site().listJson();
    // Strictly greater, because at least one pad byte is added even when the JSON already fills
    // its last block.
    ASSERT_GT(decrypted.size(), json.size());
    // The last byte holds the number of pad bytes: a JSON of 21 bytes would be stored as 24,
    // ending in a byte of value 3. Reading it as unsigned keeps the count from turning negative.
    const auto pad = static_cast<unsigned char>(decrypted.back());
    EXPECT_EQ(decrypted.size(), json.size() + pad);
    EXPECT_EQ(decrypted.substr(0, json.size()), json);

    FileRun run = updateFiles();
    ASSERT_TRUE(run.accepted) << "the pads must not break the parse of the stored list";
    EXPECT_EQ(run.listener.finished, 1);
}

// New content gives the entry a new digest and the list a new version. The check sees the version,
// fetches the list, and the update finds one digest that no longer matches its local file.
TEST_F(ZelvakResourceManagerTest, OneChangedFileIsFetchedAlone) {
    updateEverything();
    const std::string changed = "a new picture of creature 7";
    site().setFile(paths::Zelvak, "mons_0007.png", changed);

    const auto mark = requestMark();
    ASSERT_EQ(checkList().completed, 1) << "a new version fetches the new list";
    FileRun run = updateFiles();
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.listener.starts, std::vector<int>{1});
    EXPECT_EQ(run.listener.reports, reportsOf({true}));
    EXPECT_EQ(run.listener.finished, 1);
    EXPECT_EQ(fileRequests(mark), std::vector<std::string>{"/res/zelvak/mons_0007.png"});
    EXPECT_EQ(restest::readBytes(local("res/zelvak/mons_0007.png")), changed);
}

TEST_F(ZelvakResourceManagerTest, TwelveStaleFilesRunTenAtOnceFromTheEndAndFinishOnce) {
    updateEverything();
    // The pictures of creatures 1..12, in list order, go missing.
    std::vector<std::string> stale;
    for (const ResourceSite::File& f : site().files()) {
        if (f.name.rfind("mons_", 0) != 0 || stale.size() == 12) continue;
        // The served path is kept instead of the local one, because the downloader is asked by
        // full URL further down.
        stale.push_back(ResourceSite::servedPath(f.type, f.name));
        std::filesystem::remove(local(localPathOf(f)));
    }
    ASSERT_EQ(stale.size(), 12u);
    // Long enough for all ten connections to be open at once even on a busy machine.
    site().setFaults({.fileDelay = 300ms});
    site().clearCounters();

    const auto mark = requestMark();
    restest::FileRecorder listener;
    // updateFiles would run to the end before returning, so the manager is called directly to look
    // at the state right after the starts. No frame has run yet, so no download can have
    // completed.
    ASSERT_TRUE(manager().updateResourceFiles(&listener));
    // Starts are made inside the call: the last ten of the list are in flight, the first two wait.
    const std::string base = mServer->baseUrl();
    auto inFlight = [&](std::size_t i) {
        return Keltra::Downloader::getInstance()->isDownloading(base + stale[i]);
    };
    // With twelve files and ten slots taken from the end, indexes 11 down to 2 are in flight, and
    // 1 and 0 wait for a slot.
    for (std::size_t i = 0; i < stale.size(); ++i)
        EXPECT_EQ(inFlight(i), i >= 2) << stale[i];
    ASSERT_TRUE(mApp.runUntil([&] { return listener.finished > 0; }));
    mApp.step(5);

    EXPECT_EQ(listener.starts, std::vector<int>{12});
    EXPECT_EQ(listener.reports, reportsOf(std::vector<bool>(12, true)));
    EXPECT_EQ(listener.finished, 1);
    // How many the server saw at once depends on the machine's load; never more than ten.
    EXPECT_LE(site().maxConcurrentFileRequests(), 10);
    EXPECT_EQ(fileRequests(mark).size(), 12u);
}

// No new check is made: the damaged file is found by comparing its digest with the list already
// stored. This way local damage is repaired even when the server has not changed.
TEST_F(ZelvakResourceManagerTest, AStaleCopyIsReplacedAndAnUnchangedOneKept) {
    updateEverything();
    const std::filesystem::path picture = local("res/zelvak/mons_0003.png");
    const std::string good = restest::readBytes(picture);
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << "damaged";
    // Equal bytes could also come from a second download, so the modification time is what shows
    // that the neighbour was not written again.
    const auto kept = std::filesystem::last_write_time(local("res/zelvak/mons_0004.png"));

    const auto mark = requestMark();
    FileRun run = updateFiles();
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.listener.reports, reportsOf({true}));
    EXPECT_EQ(fileRequests(mark), std::vector<std::string>{"/res/zelvak/mons_0003.png"});
    EXPECT_EQ(restest::readBytes(picture), good);
    EXPECT_EQ(std::filesystem::last_write_time(local("res/zelvak/mons_0004.png")), kept);
}

// A refused call returns false and leaves its listener untouched, so the caller must not wait for
// a callback. Each phase admits one run at a time and takes a new one after the last has ended.
TEST_F(ZelvakResourceManagerTest, OneRunAtATimeAndNoListener) {
    restest::ListRecorder list;
    restest::FileRecorder files;
    EXPECT_FALSE(manager().updateResourceList(nullptr));
    EXPECT_FALSE(manager().updateResourceFiles(nullptr));
    EXPECT_FALSE(manager().updateResourceFiles(&files)) << "no list stored yet";
    EXPECT_TRUE(files.starts.empty());

    ASSERT_TRUE(manager().updateResourceList(&list));
    restest::ListRecorder second;
    EXPECT_FALSE(manager().updateResourceList(&second)) << "a check is running";
    ASSERT_TRUE(mApp.runUntil([&] { return list.ended(); }));
    EXPECT_EQ(list.completed, 1);
    EXPECT_FALSE(second.ended());

    ASSERT_TRUE(manager().updateResourceFiles(&files));
    restest::FileRecorder other;
    EXPECT_FALSE(manager().updateResourceFiles(&other)) << "an update is running";
    ASSERT_TRUE(mApp.runUntil([&] { return files.finished == 1; }));
    EXPECT_TRUE(other.starts.empty());
    // Free again once finished.
    restest::FileRecorder again;
    EXPECT_TRUE(manager().updateResourceFiles(&again));
    // All files are current by now, so this run ends inside the call and needs no frames.
    EXPECT_EQ(again.allUpdated, 1);
}

// The downloader refuses a URL it is already fetching; the refused check must not hold its slot.
TEST_F(ZelvakResourceManagerTest, ACheckTheDownloaderRefusesLeavesTheNextOneFree) {
    // Serves only to occupy the URL; either outcome marks the download as ended.
    struct Ignore : Keltra::DownloaderListener {
        void onDownloadSucceeded(int, engine::HttpResponse*) override { done = true; }
        void onDownloadFailed(int, engine::HttpResponse*) override { done = true; }
        bool done = false;
    } other;
    // This is the address the manager's own check asks for, so the downloader turns the second
    // request away.
    ASSERT_TRUE(
        Keltra::Downloader::getInstance()->download(&other, 9, Fenwaro::API::URL::ResourceListVersion(), ""));
    restest::ListRecorder refused;
    EXPECT_FALSE(manager().updateResourceList(&refused));
    // The foreign download has to end first, as its URL would otherwise still be taken when the
    // last check asks for it.
    ASSERT_TRUE(mApp.runUntil([&] { return other.done; }));
    EXPECT_FALSE(refused.ended());
    EXPECT_EQ(checkList().completed, 1);
}

TEST_F(ZelvakResourceManagerTest, NoKeyReachesTheLog) {
    fwtest::LogCapture log;
    // One wrong digest and one missing file take the run through its failure paths, where messages
    // with details are likely to be logged.
    site().setFaults({.wrongDigest = {"mons_0001.png"}, .missing = {"mons_0002.png"}});
    ASSERT_EQ(checkList().completed, 1);
    FileRun run = updateFiles();
    EXPECT_EQ(run.listener.failures(), 2);
    // With an empty log the search below would pass without having tested anything.
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& key :
         {paths::getResourceListBFKey(), paths::getImageFileBFKey(), paths::getDataFileBFKey()}) {
        EXPECT_TRUE(log.never(key));
    }
}

}  // namespace
