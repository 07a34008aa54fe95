// The developer test pages against the local server: what each entry leaves behind (pictures on the
// page, saved files, requests, dialogs, log lines), the failure paths, and that the player's account and
// the test keys survive.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/resources/DebugTestFiles.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/menu/debug/M2DataTestContents.h"
#include "game/scenes/menu/debug/M2TestContents.h"
#include "game/scenes/menu/debug/M2TestSettings.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/Downloader.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/support/LogCapture.h"

namespace {

using Fenwaro::Scenes::Menu::M2DataTestContents;
using Fenwaro::Scenes::Menu::M2TestContents;
using Fenwaro::Scenes::Menu::M2TestSettings;
namespace debugtest = devserver::debugtest;

// Runs each entry against the local server with known test keys and a log capture of its own. Many
// entries report only through the log, so waiting for a log line is the usual way to learn that
// one has finished.
class M2PagesTest : public menutest::MenuPageTest {
protected:
    void SetUp() override {
        MenuPageTest::SetUp();
        ::setenv("FENWARO_RESOURCE_URL", (mServer->baseUrl() + "/res/").c_str(), 1);
        // The resource address has to be in the environment before this call, which takes the
        // picture addresses from it. The result carries no keys, so they are added before the
        // settings become current for the pages.
        M2TestSettings settings = M2TestSettings::fromResourceServer();
        settings.saveKey = debugtest::kSaveKey;
        settings.cryptKey = debugtest::kCryptKey;
        M2TestSettings::setCurrent(settings);
        // Set up last: the fresh world of the set-up drops any earlier sink.
        mPageLog = std::make_unique<fwtest::LogCapture>();
    }
    void TearDown() override {
        // This runs after every test, so any entry that writes a key into the log fails its own
        // test. It has to come before the capture is released below.
        EXPECT_TRUE(mPageLog->never(debugtest::kSaveKey)) << "test keys are never logged";
        EXPECT_TRUE(mPageLog->never(debugtest::kCryptKey)) << "test keys are never logged";
        mPageLog.reset();
        ::unsetenv("FENWARO_RESOURCE_URL");
        MenuPageTest::TearDown();
    }

    M2TestContents* openTests() {
        M2TestContents* page = open<M2TestContents>();
        // An ASSERT cannot be used in a function that returns a value, so a missing page is
        // recorded here as an ordinary failure.
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Looks through everything captured so far, so a test that repeats an entry clears the lines
    // first.
    bool logged(const std::string& text) const { return mPageLog->contains(text); }
    // Keeps the app running until the text turns up, and returns false if it does not come within
    // the time limit.
    bool waitForLog(const std::string& text) {
        return mApp.runUntil([&] { return logged(text); });
    }
    // Looks at the direct children only and skips nodes that carry the tag but are not sprites.
    // The sprites still belong to the page, so the pointers are good only while it lives.
    static std::vector<engine::Sprite*> spritesTagged(engine::Node* page, int tag) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : page->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && child->getTag() == tag) out.push_back(s);
        return out;
    }
    void failOnce(const std::string& path, int status) {
        devserver::DevServer::Hook hook;
        hook.status = status;
        hook.body = "no";
        // Only the next request to the path gets this answer; later ones get the real file again.
        hook.times = 1;
        mServer->setHook(path, hook);
    }
    static bool isPng(const std::vector<std::uint8_t>& bytes) {
        // Compares the first four bytes of the PNG signature. Asking for more than 8 bytes means
        // that there is something after the signature too.
        return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    }

    // Held by pointer so that it can be created after the base set-up and released before the base
    // tear-down.
    std::unique_ptr<fwtest::LogCapture> mPageLog;
};

TEST_F(M2PagesTest, TheListsShowEveryEntryAndTheDumpRowsOnlyAnswerWithTheTap) {
    M2DataTestContents* data = open<M2DataTestContents>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->numberOfCellsInTableView(data->getTableView()), 19);
    // Forgets the sounds of opening the page, so that exactly two effects can be expected below.
    mApp.audio().clearCalls();
    // The first and the last of the 19 rows.
    for (long row : {0L, 18L})
        touchRow(data, row);
    const auto effects = mApp.audio().callsNamed("playEffect");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_NE(effects[1].find("sound/se/se38_tap"), std::string::npos);
    // Apart from the sound a touched row does nothing: no page change is asked for and no dialog
    // opens.
    EXPECT_TRUE(mManager->changes.empty());
    EXPECT_EQ(dialog(), nullptr);

    mManager->requestChangeContents(M2TestContents::create(), menutest::FakeMenuManager::Direction::Forward,
                                    true);
    auto* tests = mManager->currentAs<M2TestContents>();
    ASSERT_NE(tests, nullptr);
    EXPECT_EQ(tests->numberOfCellsInTableView(tests->getTableView()), M2TestContents::EntryCount);
    mApp.advance(0.5);
    screenshot("m2_test_contents");
}

TEST_F(M2PagesTest, DownloadsPutThePictureOnThePageInTheBandOfTheWindow) {
    M2TestContents* page = openTests();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Each download adds a sprite beside the earlier ones under the same tag. Waiting for the
    // count n makes sure that one picture has arrived before the next is asked for.
    for (std::size_t n = 1; n <= 3; ++n) {
        page->runEntry(M2TestContents::DownloadTest);
        ASSERT_TRUE(mApp.runUntil(
            [&] { return spritesTagged(page, M2TestContents::kDownloadedSpriteTag).size() == n; }));
    }
    for (engine::Sprite* sprite : spritesTagged(page, M2TestContents::kDownloadedSpriteTag)) {
        // The sprite's position is relative to the page while the band is a share of the window:
        // 10 to 90 percent across and 20 to 60 percent up. It has to be converted before it is
        // compared.
        const engine::Vec2 at = page->convertToWorldSpace(sprite->getPosition());
        EXPECT_GE(at.x, win.width * 0.1f);
        EXPECT_LE(at.x, win.width * 0.9f);
        EXPECT_GE(at.y, win.height * 0.2f);
        EXPECT_LE(at.y, win.height * 0.6f);
        EXPECT_EQ(sprite->getContentSize().width, debugtest::kPictureSide);
    }
}

TEST_F(M2PagesTest, DownloadAndSaveStoresThePictureEncryptedWithTheTestKey) {
    openTests()->runEntry(M2TestContents::DownloadAndSaveTest);
    // The log line marks the end of the save; before it the file may not exist yet.
    ASSERT_TRUE(waitForLog(std::string("saved ") + M2TestContents::kSavedPicture));
    std::vector<std::uint8_t> raw, plain;
    auto* files = Keltra::FileUtils::getInstance();
    // The file is read twice, once as it lies on disk and once through the key. Only the second
    // reading may look like a picture, which shows both that it is encrypted and that this key
    // opens it.
    ASSERT_TRUE(files->readDataFromFileInWD(M2TestContents::kSavedPicture, raw));
    ASSERT_TRUE(
        files->readDataFromFileInWDWithBlowfish(M2TestContents::kSavedPicture, debugtest::kSaveKey, plain));
    EXPECT_FALSE(isPng(raw)) << "stored encrypted";
    EXPECT_TRUE(isPng(plain));
}

TEST_F(M2PagesTest, TheEncryptedPictureIsSavedAsServedAndShownDecrypted) {
    M2TestContents* page = openTests();
    page->runEntry(M2TestContents::DLCryptImageTest);
    ASSERT_TRUE(
        mApp.runUntil([&] { return page->getChildByTag(M2TestContents::kCryptSpriteTag) != nullptr; }));
    std::vector<std::uint8_t> raw;
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->readDataFromFileInWD(M2TestContents::kCryptPicture, raw));
    // The file keeps the encrypted bytes from the server; only the copy shown on the page is
    // decrypted.
    EXPECT_FALSE(isPng(raw));
    EXPECT_EQ(page->getChildByTag(M2TestContents::kCryptSpriteTag)->getContentSize().width,
              debugtest::kPictureSide);
}

// Each way a picture entry can fail leaves no picture and no file, and says so in the log.
TEST_F(M2PagesTest, AFailedPictureEntryAddsNothing) {
    struct Case {
        const char* name;
        int entry;
        const char* failingPath;  // answered with 404 once, or null
        bool wrongKey;
        const char* logged;
        // Null where no file is checked.
        const char* file;
        int spriteTag;
    };
    // The number in each message belongs to the entry that sent the download: 0 for the plain one,
    // 1 for the saving one, 2 for the encrypted one. The last row has no failing path, as there
    // the download works and only the decryption fails.
    const Case cases[] = {
        {"download 404", M2TestContents::DownloadTest, debugtest::kPicturePath, false,
         "download 0 failed (HTTP 404)", nullptr, M2TestContents::kDownloadedSpriteTag},
        {"save 404", M2TestContents::DownloadAndSaveTest, debugtest::kPicturePath, false,
         "download 1 failed (HTTP 404)", M2TestContents::kSavedPicture, M2TestContents::kDownloadedSpriteTag},
        {"crypt 404", M2TestContents::DLCryptImageTest, debugtest::kCryptPicturePath, false,
         "download 2 failed (HTTP 404)", M2TestContents::kCryptPicture, M2TestContents::kCryptSpriteTag},
        {"wrong key", M2TestContents::DLCryptImageTest, nullptr, true, "does not decrypt to a picture",
         nullptr, M2TestContents::kCryptSpriteTag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines of an earlier case must not answer this case's wait.
        mPageLog->lines.clear();
        M2TestSettings settings = M2TestSettings::current();
        // Only the key for the encrypted picture changes; the addresses and the save key stay as
        // they are.
        if (c.wrongKey) settings.cryptKey = "another-key1";
        M2TestSettings::setCurrent(settings);
        // The failure has to be in place before the entry sends its request.
        if (c.failingPath) failOnce(c.failingPath, 404);
        // A new page for every case, so that a sprite found on it could only come from this case.
        M2TestContents* page = openTests();
        page->runEntry(c.entry);
        EXPECT_TRUE(waitForLog(c.logged));
        EXPECT_EQ(page->getChildByTag(c.spriteTag), nullptr);
        if (c.file) {
            EXPECT_FALSE(Keltra::FileUtils::getInstance()->isExistFileInWD(c.file));
        }
        // Puts the right key back, so the wrong one is in force for one case only.
        settings.cryptKey = debugtest::kCryptKey;
        M2TestSettings::setCurrent(settings);
    }
}

TEST_F(M2PagesTest, WithoutTestKeysTheKeyedEntriesSendNothing) {
    // Replaces the settings of the set-up with ones that have the addresses but no keys. The next
    // test's set-up puts the keys back.
    M2TestSettings::setCurrent(M2TestSettings::fromResourceServer());
    M2TestContents* page = openTests();
    page->runEntry(M2TestContents::DownloadAndSaveTest);
    page->runEntry(M2TestContents::DLCryptImageTest);
    // Read without waiting: the entry refuses inside runEntry, before anything is sent.
    EXPECT_TRUE(logged("no test key to save the picture with"));
    EXPECT_TRUE(logged("no test key for the encrypted picture"));
    // Asked straight after the entries, when a download they had started would still be in flight.
    EXPECT_FALSE(Keltra::Downloader::getInstance()->isDownloading(M2TestSettings::current().pictureUrl));
    EXPECT_FALSE(Keltra::Downloader::getInstance()->isDownloading(M2TestSettings::current().cryptPictureUrl));
}

TEST_F(M2PagesTest, APageLeftWithADownloadInFlightIsNeverCalledBack) {
    devserver::DevServer::Hook slow;
    // The delay of 300 ms keeps the download open while the page is exchanged.
    slow.delay = std::chrono::milliseconds(300);
    slow.times = 1;
    mServer->setHook(debugtest::kPicturePath, slow);
    openTests()->runEntry(M2TestContents::DownloadTest);
    mManager->requestChangeContents(M2DataTestContents::create(),
                                    menutest::FakeMenuManager::Direction::Forward, true);
    // Gives the page change two frames to take effect while the answer is still held back.
    mApp.step(2);
    const std::string url = M2TestSettings::current().pictureUrl;
    // The downloader has to be done with the address first. Otherwise the missing log line would
    // only mean that the answer had not come yet.
    EXPECT_TRUE(mApp.runUntil([&] { return !Keltra::Downloader::getInstance()->isDownloading(url); }));
    // Two more frames, in case a callback is delivered after the download has ended.
    mApp.step(2);
    EXPECT_FALSE(logged("download 0 succeeded"));
}

TEST_F(M2PagesTest, ThePageLocalRequestManagerGetsTheDocument) {
    openTests()->runEntry(M2TestContents::APIManagerGet);
    // Waits for the document itself, the last thing looked for; the request's own line is then
    // read without another wait.
    ASSERT_TRUE(waitForLog("document:"));
    EXPECT_TRUE(logged("request 0 succeeded: HTTP 200, status 200"));
    EXPECT_TRUE(logged(debugtest::kDocumentMessage));
}

TEST_F(M2PagesTest, TheConverterGivesBackEveryValue) {
    const engine::Value back = M2TestContents::converterRoundTrip();
    ASSERT_EQ(back.getType(), engine::Value::Type::Map);
    const engine::ValueMap& map = back.asValueMap();
    EXPECT_EQ(map.at("int").asInt(), 100);
    // 123.45 has no exact float form, and the nearest float is off by a few millionths. 1e-4
    // allows for that, while the double below is compared almost exactly.
    EXPECT_NEAR(map.at("float").asDouble(), 123.45, 1e-4);
    EXPECT_DOUBLE_EQ(map.at("double").asDouble(), 678.9);
    EXPECT_TRUE(map.at("true").asBool());
    // The type is checked as well, since an empty value could also read as false.
    EXPECT_EQ(map.at("false").getType(), engine::Value::Type::Boolean);
    EXPECT_FALSE(map.at("false").asBool());
    EXPECT_EQ(map.at("string").asString(), "hello");
    EXPECT_EQ(map.at("vector"), engine::Value(engine::ValueVector{1, 2, 3}));
}

TEST_F(M2PagesTest, AccountCallsReachTheServerAndTheCreateTestKeepsTheAccount) {
    loginAs(2);
    // Read before any entry runs, to be compared after the create call.
    const int id = prefs()->getUserID();
    const std::string uuid = prefs()->getUserUUID();
    M2TestContents* page = openTests();

    page->runEntry(M2TestContents::UserStatusTest);
    ASSERT_TRUE(waitForLog("request 1 succeeded: HTTP 200, status 200"));
    EXPECT_EQ(callsTo("user/status"), 1u);

    page->runEntry(M2TestContents::UserCreateTest);
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogText(), "ユーザー作成 | ユーザー作成完了！");
    EXPECT_EQ(callsTo("user/create"), 1u);
    // The server did create a user, yet the stored id and UUID are still those of the player who
    // logged in.
    EXPECT_EQ(prefs()->getUserID(), id) << "the player's account is kept";
    EXPECT_EQ(prefs()->getUserUUID(), uuid);
    // The dialog has to be closed, or the next wait would be satisfied by this one.
    pressOK();

    page->runEntry(M2TestContents::UserLoginTest);
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogText(), "Success! | ");
    // One call comes from loginAs at the start and one from the entry.
    EXPECT_EQ(callsTo("user/login"), 2u);

    page->runEntry(M2TestContents::GenerateUUIDTest);
    // Made on the spot without the server, so there is nothing to wait for.
    EXPECT_TRUE(logged("UUID generated"));
}

TEST_F(M2PagesTest, ARefusedCreateKeepsTheAccountToo) {
    loginAs(2);
    const std::string uuid = prefs()->getUserUUID();
    // The create call is answered once with an HTTP 500 and an empty body.
    answerOnce("user/create", 500, "");
    openTests()->runEntry(M2TestContents::UserCreateTest);
    ASSERT_TRUE(waitForLog("request 2 failed"));
    EXPECT_EQ(prefs()->getUserID(), 2);
    EXPECT_EQ(prefs()->getUserUUID(), uuid);
    // A refused create is reported in the log only; the success dialog does not open.
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(M2PagesTest, TheResourceUpdateEndsInItsDialog) {
    struct Case {
        const char* name;
        bool versionFails;
        const char* text;
    };
    // The order matters, because the cases share the page and the resource files. The first stops
    // at the version request, the second carries the update through, and the third runs it again
    // with nothing left to fetch but has to end in the same dialog.
    const Case cases[] = {
        {"list fails", true,
         "リソース更新テスト | onResourceListUpdateFailed\nリソースリストの更新に失敗しました。"},
        {"all updated", false, "リソース更新テスト | onAllResourceUpdated\nリソースの更新が完了しました！"},
        {"nothing stale", false, "リソース更新テスト | onAllResourceUpdated\nリソースの更新が完了しました！"},
    };
    M2TestContents* page = openTests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.versionFails) failOnce("/res/reslist.ver", 500);
        page->runEntry(M2TestContents::ResourceManagerTest);
        // The limit is raised to 60 because a whole update takes many requests.
        ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }, 60));
        EXPECT_EQ(dialogText(), c.text);
        // Without this the next case would find the old dialog and pass before its own update had
        // run.
        pressOK();
    }
}

TEST_F(M2PagesTest, TheDialogTestsShowTheirTextsAndAnswers) {
    M2TestContents* page = openTests();
    page->runEntry(M2TestContents::LambdaDialogTest);
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogText(), "lambda test | lambda lambda lambda");
    pressOK();

    struct Case {
        bool yes;
        const char* answer;
    };
    for (const Case& c : {Case{true, "いいですね"}, Case{false, "あ、そうですか"}}) {
        SCOPED_TRACE(c.answer);
        page->runEntry(M2TestContents::YesNoDialogTest);
        // Lets the question come up before its buttons are looked for and tapped.
        mApp.advance(0.3);
        // Found by its type, because it is a yes and no dialog and not the one with a single OK
        // button that the other helpers read.
        auto* question = findDialog<Keltra::YesNoDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getMessageLabel()->getString(), "質問");
        mApp.tap(
            engine::testing::TestApp::centerOf(c.yes ? question->getYesButton() : question->getNoButton()));
        // Gives the question time to close and the answer time to open.
        mApp.advance(0.5);
        ASSERT_TRUE(waitForDialog());
        EXPECT_EQ(dialogMessage(), c.answer);
        // Closes the answer, so that the second round starts without a dialog.
        pressOK();
    }
}

TEST_F(M2PagesTest, TheFileTestWritesBothFilesAndListsThem) {
    M2TestContents* page = openTests();
    for (int run = 0; run < 2; ++run) {  // the second run finds the folder there
        // Otherwise the line from the first run would satisfy the check for the second.
        mPageLog->lines.clear();
        page->runEntry(M2TestContents::FileUtilsTest);
        // The whole entry runs inside runEntry, so the line is there without waiting.
        EXPECT_TRUE(logged("m2_runfileutiltest holds: file1.txt, file2.txt"));
    }
    std::vector<std::uint8_t> bytes;
    auto* files = Keltra::FileUtils::getInstance();
    ASSERT_TRUE(files->readDataFromFileInWD("m2_runfileutiltest/file1.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Hello");
    ASSERT_TRUE(files->readDataFromFileInWD("m2_runfileutiltest/file2.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "world");
}

TEST_F(M2PagesTest, QuestStageTakesTheFirstFriendOrSaysThereIsNone) {
    loginAs(2);
    loadStatus();
    openTests()->runEntry(M2TestContents::QuestStageTest);
    // The blank after the 5 keeps the text from matching a longer number such as 50. The line may
    // report success or failure, since only what was sent is checked.
    ASSERT_TRUE(waitForLog("request 5 "));
    const auto sent = receivedData("quest/stage");
    EXPECT_EQ(sent.at("dungeon_id"), "1");
    EXPECT_EQ(sent.at("stage_id"), "1");
    EXPECT_EQ(sent.at("party_id"), "1");
    // User 3 is the first friend of account 2. The values arrive as text, so they are compared
    // with strings.
    EXPECT_EQ(sent.at("helper_user_id"), "3");
}

TEST_F(M2PagesTest, QuestStageWithoutFriendsSendsNothing) {
    // Account 1 has no friends, so the entry has no helper to name.
    loginAs(1);
    loadStatus();
    openTests()->runEntry(M2TestContents::QuestStageTest);
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(dialogText(), "QuestStage API ERROR | あなたには友達がいません…。");
    // The dialog takes the place of the request; nothing reaches the server.
    EXPECT_EQ(callsTo("quest/stage"), 0u);
}

}  // namespace
