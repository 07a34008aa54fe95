// How each way the list or the files can go wrong ends.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/data/resources/ResourceTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using devserver::DevServer;
using Fenwaro::Data::Local::PreferenceManager;
using restest::reportsOf;
using restest::ResourceSite;
namespace paths = Fenwaro::DLResourcesPath;

PreferenceManager& prefs() {
    return *PreferenceManager::getInstance();
}

// Deleting local copies makes files stale without touching the server, so a test decides exactly
// what the next update has to fetch.
class ResourceFaultsTest : public restest::ResourceTest {
public:
    // Removes the local copies of the first `count` creature pictures and returns their names.
    std::vector<std::string> makePicturesStale(std::size_t count) {
        std::vector<std::string> names;
        for (const ResourceSite::File& f : site().files()) {
            // Finding the prefix at position 0 leaves out the icon atlases, whose names contain
            // mons_ further in. Names are kept in list order, and since the updater works from the
            // end of the list, the last name returned is the first one started.
            if (f.name.rfind("mons_", 0) != 0 || names.size() == count) continue;
            names.push_back(f.name);
            std::filesystem::remove(local(localPathOf(f)));
        }
        return names;
    }
};

// Puts every fault through one check from the same starting state. Three things are pinned for
// each: which callback came, whether the list body was requested, and whether the stored list and
// its version moved together or both stayed as they were.
TEST_F(ResourceFaultsTest, ListCheckOutcomes) {
    struct Case {
        const char* what;
        // Runs once the first list is stored; arranges the fault.
        std::function<void(ResourceFaultsTest&)> arrange;
        bool completed;
        bool listFetched;
        bool listReplaced;  // the stored list is the one served now
    };
    // A stored version that differs from the served one is what makes a check fetch the list, so
    // saving this text imitates an outdated install without changing the server.
    const std::string oldVersion = "an older list";
    const Case cases[] = {
        {"same version, list stored", [](ResourceFaultsTest&) {}, true, false, false},
        {"same version, list missing",
         [](ResourceFaultsTest& t) { std::filesystem::remove(t.local(paths::ResourceListPath)); }, true, true,
         true},
        {"new version", [&](ResourceFaultsTest&) { prefs().saveResourceListVersion(oldVersion); }, true, true,
         true},
        {"new version, list not an object",
         [&](ResourceFaultsTest& t) {
             prefs().saveResourceListVersion(oldVersion);
             t.site().setFaults({.listNotObject = true});
         },
         false, true, false},
        {"new version, list 404",
         [&](ResourceFaultsTest& t) {
             // Without the old version the check would end after comparing versions, and the
             // faulty list would never be requested.
             prefs().saveResourceListVersion(oldVersion);
             t.mServer->setHook("/res/reslist.dat", {.status = 404, .body = "gone"});
         },
         false, true, false},
        {"new version, list garbage",
         [&](ResourceFaultsTest& t) {
             prefs().saveResourceListVersion(oldVersion);
             // The length is given because the body is raw bytes: two control characters and eight
             // printable ones make 10, which is not a multiple of Blowfish's 8-byte block.
             t.mServer->setHook("/res/reslist.dat", {.body = std::string("\x01\x02garbage!", 10)});
         },
         false, true, false},
        {"version 404",
         [](ResourceFaultsTest& t) { t.mServer->setHook("/res/reslist.ver", {.status = 404}); }, false, false,
         false},
        {"version empty", [](ResourceFaultsTest& t) { t.mServer->setHook("/res/reslist.ver", {.body = ""}); },
         false, false, false},
        {"version dropped",
         [](ResourceFaultsTest& t) { t.mServer->setHook("/res/reslist.ver", {.drop = true}); }, false, false,
         false},
    };
    // One good check supplies the baseline. Its bytes and version are kept in memory so that each
    // case can be put back to them, whatever the case before did to the disk.
    ASSERT_EQ(checkList().completed, 1);
    const std::string firstList = restest::readBytes(local(paths::ResourceListPath));
    const std::string servedVersion = site().versionText();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the first list, stored under the served version.
        ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFile(paths::ResourceListPath,
                                                                     firstList.data(), firstList.size()));
        ASSERT_TRUE(prefs().saveResourceListVersion(servedVersion));
        // Hooks and faults stay on the server until cleared, so a 404 from one case would
        // otherwise decide the result of the next.
        mServer->clearHooks();
        site().setFaults({});
        // Has to come after the reset above, which would undo the fault.
        c.arrange(*this);
        // The list on the server differs from the stored one whenever a fault is on.
        const std::string storedVersion = prefs().getResourceListVersion();
        // Read after arrange, because some cases change the saved version or delete the list
        // themselves. The later comparison then shows what the check did, not what the setup did.
        const std::string listBefore = restest::readBytes(local(paths::ResourceListPath));
        const auto mark = requestMark();

        restest::ListRecorder listener = checkList();
        EXPECT_EQ(listener.completed, c.completed ? 1 : 0);
        EXPECT_EQ(listener.failed, c.completed ? 0 : 1);
        // The check has already ended here; the extra frames give a second callback time to show
        // up.
        mApp.step(5);
        EXPECT_EQ(listener.completed + listener.failed, 1) << "one outcome only";

        bool fetched = false;
        const auto requests = mServer->receivedRequests();
        // Starting at the mark leaves out the list requests of earlier cases.
        for (std::size_t i = mark; i < requests.size(); ++i)
            fetched = fetched || requests[i].path == "/res/reslist.dat";
        EXPECT_EQ(fetched, c.listFetched);
        if (c.listReplaced) {
            // The file has to equal the served bytes, still encrypted, and the version has to
            // match it. A new version beside an old list would make later checks skip the fetch.
            EXPECT_EQ(restest::readBytes(local(paths::ResourceListPath)), site().encryptedList());
            EXPECT_EQ(prefs().getResourceListVersion(), site().versionText());
        } else {
            // After a failure the old version stays as well, so the next check sees a difference
            // and tries again.
            EXPECT_EQ(restest::readBytes(local(paths::ResourceListPath)), listBefore) << "left untouched";
            EXPECT_EQ(prefs().getResourceListVersion(), storedVersion);
        }
    }
}

// Four files with two faults: stale[3] and stale[0] arrive, stale[2] is missing and stale[1] has a
// wrong digest. That makes four reports, two of them failures, and still one finish.
TEST_F(ResourceFaultsTest, FilesThatFailAreReportedOneByOneAndTheUpdateStillFinishes) {
    updateEverything();
    const std::vector<std::string> stale = makePicturesStale(4);
    // Fetched in reverse list order: stale[3] first.
    site().setFaults({.wrongDigest = {stale[1]}, .missing = {stale[2]}});
    // Faults change the served list while updateFiles works from the stored one, so a check has to
    // bring the new list over first.
    ASSERT_EQ(checkList().completed, 1);

    FileRun run = updateFiles();
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.listener.starts, std::vector<int>{4});
    ASSERT_EQ(run.listener.reports.size(), 4u);
    // The downloads overlap, so the order of outcomes is not fixed; the count and the files on
    // disk are checked instead.
    EXPECT_EQ(run.listener.failures(), 2);
    EXPECT_EQ(run.listener.finished, 1);
    EXPECT_TRUE(std::filesystem::exists(local("res/zelvak/" + stale[0])));
    EXPECT_FALSE(std::filesystem::exists(local("res/zelvak/" + stale[1]))) << "a wrong digest stores nothing";
    EXPECT_FALSE(std::filesystem::exists(local("res/zelvak/" + stale[2])));
    EXPECT_TRUE(std::filesystem::exists(local("res/zelvak/" + stale[3])));

    // The next run fetches only what failed.
    site().setFaults({});
    ASSERT_EQ(checkList().completed, 1);
    const auto mark = requestMark();
    FileRun retry = updateFiles();
    // Counting starts afresh for the new run: 1/2, then 2/2.
    EXPECT_EQ(retry.listener.reports, reportsOf({true, true}));
    EXPECT_EQ(fileRequests(mark).size(), 2u);
}

// An empty address fails inside updateResourceFiles itself, while real downloads complete in later
// frames. The failure is therefore reported first: 1/3 failed, 2/3 ok, 3/3 ok.
TEST_F(ResourceFaultsTest, AnEmptyAddressIsAFailedFile) {
    updateEverything();
    const std::vector<std::string> stale = makePicturesStale(3);
    site().setFaults({.emptyUrl = {stale[2]}});
    ASSERT_EQ(checkList().completed, 1);

    FileRun run = updateFiles();
    // Still accepted, because the other two files are running and will bring the finish.
    ASSERT_TRUE(run.accepted);
    // The last entry starts first and fails at once.
    EXPECT_EQ(run.listener.reports, reportsOf({false, true, true}));
    EXPECT_EQ(run.listener.finished, 1);
}

TEST_F(ResourceFaultsTest, WhenNoFileCanStartTheUpdateEndsWithEveryFailureReported) {
    updateEverything();
    // Twelve is two more than may run at once, so the updater has to carry on through the queue
    // after ten failed starts instead of stopping at a full batch.
    const std::vector<std::string> stale = makePicturesStale(12);
    site().setFaults({.emptyUrl = {stale.begin(), stale.end()}});
    ASSERT_EQ(checkList().completed, 1);

    FileRun run = updateFiles();
    EXPECT_FALSE(run.accepted) << "nothing runs, so no finish could ever come";
    // The start and all twelve failures are reported during the call, even though it then returns
    // false. A caller has to take false as the end of the run, since no finish follows.
    EXPECT_EQ(run.listener.starts, std::vector<int>{12});
    EXPECT_EQ(run.listener.reports, reportsOf(std::vector<bool>(12, false)));
    EXPECT_EQ(run.listener.finished, 0);
    // Not stuck: the next attempt is accepted once the addresses are back.
    site().setFaults({});
    ASSERT_EQ(checkList().completed, 1);
    FileRun retry = updateFiles();
    EXPECT_TRUE(retry.accepted);
    EXPECT_EQ(retry.listener.reports, reportsOf(std::vector<bool>(12, true)));
}

// Failed starts must not use up slots for good. With no download in flight from the first ten, no
// completion would come to pull in the remaining two, so the updater has to go on by itself.
TEST_F(ResourceFaultsTest, AFirstBatchThatCannotStartMovesOnToTheRestOfTheQueue) {
    updateEverything();
    const std::vector<std::string> stale = makePicturesStale(12);
    // The ten taken first (the end of the list) cannot start; the first two can.
    site().setFaults({.emptyUrl = {stale.begin() + 2, stale.end()}});
    ASSERT_EQ(checkList().completed, 1);

    FileRun run = updateFiles();
    ASSERT_TRUE(run.accepted);
    // stale[11] down to stale[2] fail as reports 1 to 10, then stale[1] and stale[0] arrive as 11
    // and 12.
    std::vector<bool> outcomes(10, false);
    outcomes.insert(outcomes.end(), {true, true});
    EXPECT_EQ(run.listener.reports, reportsOf(outcomes));
    EXPECT_EQ(run.listener.finished, 1);
}

// Digests are compared without regard to case, both when judging local files and when checking
// downloads. The first half shows that good files are kept, the second that a truly different
// digest is still rejected.
TEST_F(ResourceFaultsTest, UpperCaseDigestsKeepGoodFilesAndStillCheckDownloads) {
    updateEverything();
    site().setFaults({.upperCaseDigests = true});
    ASSERT_EQ(checkList().completed, 1);
    const auto mark = requestMark();
    FileRun current = updateFiles();
    EXPECT_EQ(current.listener.allUpdated, 1) << "no good file is deleted";
    EXPECT_TRUE(fileRequests(mark).empty());

    const std::vector<std::string> stale = makePicturesStale(2);
    // setFaults replaces the whole set, so the upper-case switch has to be given again.
    site().setFaults({.upperCaseDigests = true, .wrongDigest = {stale[0]}});
    ASSERT_EQ(checkList().completed, 1);
    FileRun run = updateFiles();
    EXPECT_EQ(run.listener.reports.size(), 2u);
    EXPECT_EQ(run.listener.failures(), 1) << "the digest is still checked";
    EXPECT_FALSE(std::filesystem::exists(local("res/zelvak/" + stale[0])));
    EXPECT_TRUE(std::filesystem::exists(local("res/zelvak/" + stale[1])));
}

TEST_F(ResourceFaultsTest, NamesThatLeaveTheirFolderAreRefusedAndNothingIsWrittenOutside) {
    updateEverything();
    const std::string background = restest::readBytes(local("res/dungeon/dungeon_bg_001.jpg"));
    // From a folder such as res/zelvak, two steps up reach the writable directory and three reach
    // the directory above it. The third name aims at a file that already exists, the fourth is
    // absolute, and the fifth has a NUL inside, so its length of 7 is given to keep the string
    // from ending after the first letter.
    const std::vector<std::string> names = {"../../escape.txt", "../../../escape.txt",
                                            "../dungeon/dungeon_bg_001.jpg", "/tmp/escape.txt",
                                            std::string("a\0b.txt", 7)};
    site().setFaults({.climbingNames = names});
    ASSERT_EQ(checkList().completed, 1);

    fwtest::LogCapture log;
    const auto mark = requestMark();
    FileRun run = updateFiles();
    EXPECT_FALSE(run.accepted) << "none of them can start";
    EXPECT_EQ(run.listener.reports, reportsOf(std::vector<bool>(names.size(), false)));
    EXPECT_TRUE(fileRequests(mark).empty()) << "refused before anything is fetched";
    // The places checked are where each name would land if it were followed, including the
    // absolute one taken as is or appended to the type's folder.
    EXPECT_FALSE(std::filesystem::exists(mRoot.path() + "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(local("escape.txt")));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(local("res/zelvak/tmp/escape.txt")));
    // The background existed before, so its presence proves nothing; its bytes have to be the
    // same.
    EXPECT_EQ(restest::readBytes(local("res/dungeon/dungeon_bg_001.jpg")), background);
    EXPECT_TRUE(log.contains("leaves its folder"));
}

// The setting is looked up for each run, so switching the variable between calls is enough. Both
// phases are covered, because the list carries addresses of its own.
TEST_F(ResourceFaultsTest, HttpsOnlyRefusesPlainAddresses) {
    ::setenv("FENWARO_RESOURCE_HTTPS_ONLY", "1", 1);
    // checkList expects the call to be accepted, so the refusal is tested on the manager directly.
    restest::ListRecorder listener;
    EXPECT_FALSE(manager().updateResourceList(&listener));
    EXPECT_TRUE(mServer->receivedRequests().empty()) << "nothing is sent";

    // A list fetched before the setting went on names plain addresses: every file is refused.
    ::setenv("FENWARO_RESOURCE_HTTPS_ONLY", "0", 1);
    ASSERT_EQ(checkList().completed, 1);
    ::setenv("FENWARO_RESOURCE_HTTPS_ONLY", "1", 1);
    const auto mark = requestMark();
    FileRun run = updateFiles();
    EXPECT_FALSE(run.accepted);
    // Nothing has been downloaded in this test, so every listed file is stale and has to be
    // refused.
    EXPECT_EQ(run.listener.failures(), static_cast<int>(site().files().size()));
    EXPECT_TRUE(fileRequests(mark).empty());
}

// With https required, a server whose certificate the client trusts serves both phases; one it does
// not trust fails the check.
TEST_F(ResourceFaultsTest, HttpsOnlyWorksOverVerifiedHttps) {
    // A second server over the same data folder, with https switched on by the last option. Port 0
    // lets the system pick a free one, so it can run beside the fixture's server.
    DevServer secure({"127.0.0.1", 0, mRoot.path() + "data", true});
    ASSERT_TRUE(secure.start());
    ::setenv("FENWARO_RESOURCE_URL", (secure.baseUrl() + "/res/").c_str(), 1);
    ::setenv("FENWARO_RESOURCE_HTTPS_ONLY", "1", 1);

    // Unlike a plain address, this one is accepted and a connection is tried; the failure comes
    // later through the listener.
    restest::ListRecorder untrusted = checkList();
    EXPECT_EQ(untrusted.failed, 1) << "the certificate is checked";

    const std::string ca = mRoot.path() + "ca.pem";
    // The temporary stream closes at the end of this statement, so the certificate is fully on
    // disk before a client reads it.
    std::ofstream(ca) << secure.certificatePem();
    ::setenv("FENWARO_CA_FILE", ca.c_str(), 1);
    engine::HttpClient::destroyInstance();  // the next client trusts the server's CA
    ASSERT_EQ(checkList().completed, 1);
    FileRun run = updateFiles();
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(run.listener.finished, 1);
    EXPECT_EQ(run.listener.failures(), 0);
    EXPECT_EQ(run.listener.reports.size(), secure.resources().files().size());

    // Closes the client's kept-alive connections first, so that stopping the server need not wait
    // for them to time out.
    engine::HttpClient::destroyInstance();
    ::unsetenv("FENWARO_CA_FILE");
    secure.stop();
}

}  // namespace
