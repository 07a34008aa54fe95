/*
 * Checks the app's saved preferences against both the getters and the JSON file beneath them. The
 * preference manager works on top of the shared settings store, which keeps values in memory and
 * writes them to settings.json in a sandbox directory. The tests save through the manager and read
 * the file directly, or write the file by hand and reload the store before asking the getters.
 * That reload matters, because the getters answer from memory and not from the file.
 */
#include "game/data/preferences/PreferenceManager.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "tests/support/FileContents.h"
#include "tests/support/FilesSandbox.h"
#include "tests/support/LogCapture.h"

namespace {

using Fenwaro::Data::Local::PreferenceManager;
using fwtest::FilesSandbox;
using fwtest::LogCapture;
using fwtest::readFile;
using fwtest::writeFile;

PreferenceManager& prefs() {
    return *PreferenceManager::getInstance();
}

// The store behind prefs(). The tests use it only to set the file path, which also makes it read
// the file again.
engine::SettingsStore& store() {
    return engine::SettingsStore::getInstance();
}

// Each test starts from an empty writable directory, as on a fresh install.
class PreferenceManagerTest : public ::testing::Test {
protected:
    std::string settingsPath() const { return mSandbox / "settings.json"; }
    // The next run of the app: what is in memory is gone, the file is read again.
    static void restart() { store().setFilePath(store().getFilePath()); }
    // Reads the file itself, past the store, so values held only in memory do not show. A missing
    // or broken file gives a document that is no object, so callers check IsObject() before
    // looking up a key.
    rapidjson::Document onDisk() const {
        rapidjson::Document doc;
        doc.Parse(readFile(settingsPath()).c_str());
        return doc;
    }

    // The test framework builds a new fixture for each test, so each one gets its own sandbox.
    FilesSandbox mSandbox;
};

TEST_F(PreferenceManagerTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(prefs().getUserID(), -1);
    EXPECT_EQ(prefs().getUserUUID(), "");
    EXPECT_EQ(prefs().getSessionID(), "");
    EXPECT_EQ(prefs().getResourceListVersion(), "");
    EXPECT_FALSE(prefs().isAgreeUserPolicy());
    EXPECT_EQ(prefs().getTutorialProgressFlag(), 0);
    EXPECT_EQ(prefs().getBattleWinCount(), 0);
    EXPECT_FALSE(prefs().getIsAlreadyReviewed());
    // Checked last, after the getters have run, since a getter that stored its default would have
    // created the file by now.
    EXPECT_FALSE(std::filesystem::exists(settingsPath())) << "getters never write";
}

TEST_F(PreferenceManagerTest, EachSaveIsOnDiskUnderItsKeyAndSurvivesARestart) {
    // One preference: its key in the file, the save, a check of the raw JSON value and a check
    // through the getter.
    struct Case {
        const char* key;
        std::function<bool()> save;
        std::function<bool(const rapidjson::Value&)> storedAs;
        std::function<bool()> readBack;
    };
    // The keys are spelled out, turorial_progress included, because a value stored under one key
    // cannot be found under another. The raw checks also fix the JSON type, so a number saved as
    // text would fail.
    const Case cases[] = {
        {"user_id", [] { return prefs().saveUserID(123456); },
         [](const rapidjson::Value& v) { return v.IsInt() && v.GetInt() == 123456; },
         [] { return prefs().getUserID() == 123456; }},
        {"user_uuid", [] { return prefs().saveUserUUID("8c1f-uuid"); },
         [](const rapidjson::Value& v) { return v.IsString() && v.GetString() == std::string("8c1f-uuid"); },
         [] { return prefs().getUserUUID() == "8c1f-uuid"; }},
        {"reslist_ver", [] { return prefs().saveResourceListVersion("20240401"); },
         [](const rapidjson::Value& v) { return v.IsString() && v.GetString() == std::string("20240401"); },
         [] { return prefs().getResourceListVersion() == "20240401"; }},
        {"agree_user_policy", [] { return prefs().saveAgreeUserPolicy(true); },
         [](const rapidjson::Value& v) { return v.IsBool() && v.GetBool(); },
         [] { return prefs().isAgreeUserPolicy(); }},
        {"turorial_progress", [] { return prefs().saveTutorialProgressFlag(9); },
         [](const rapidjson::Value& v) { return v.IsInt() && v.GetInt() == 9; },
         [] { return prefs().getTutorialProgressFlag() == 9; }},
        {"battle_win_count", [] { return prefs().saveBattleWinCount(15); },
         [](const rapidjson::Value& v) { return v.IsInt() && v.GetInt() == 15; },
         [] { return prefs().getBattleWinCount() == 15; }},
        {"already_review_flag", [] { return prefs().saveIsAlreadyReviewed(true); },
         [](const rapidjson::Value& v) { return v.IsBool() && v.GetBool(); },
         [] { return prefs().getIsAlreadyReviewed(); }},
        // A session id saved as the empty text reads back as the empty text.
        {"session_id", [] { return prefs().saveSessionID("s-1") && prefs().saveSessionID(""); },
         [](const rapidjson::Value& v) { return v.IsString() && v.GetStringLength() == 0; },
         [] { return prefs().getSessionID().empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(c.save());
        const rapidjson::Document doc = onDisk();  // without any flush by the caller
        // These must hold before the lookup below, as rapidjson does not allow operator[] with a
        // key that is not there.
        ASSERT_TRUE(doc.IsObject());
        ASSERT_TRUE(doc.HasMember(c.key));
        EXPECT_TRUE(c.storedAs(doc[c.key]));
    }
    // Reloads once, after all the saves, so the second loop also shows that later saves kept the
    // keys written before them.
    restart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.readBack());
    }
}

TEST_F(PreferenceManagerTest, ValuesOfAnotherKindReadAsTheDefault) {
    // Nothing is converted: the text "12" is not the number 12, and "yes" or an object is not a
    // boolean. The value 1e12 is a number but does not fit an int, so it gives the default as
    // well.
    writeFile(settingsPath(), R"({"user_id": "12", "user_uuid": 7, "session_id": null,
        "agree_user_policy": "yes", "turorial_progress": true, "battle_win_count": 1e12,
        "already_review_flag": {}})");
    // The file was changed behind the store's back, so it has to be loaded again before the
    // getters can see it.
    restart();
    EXPECT_EQ(prefs().getUserID(), -1);
    EXPECT_EQ(prefs().getUserUUID(), "");
    EXPECT_EQ(prefs().getSessionID(), "");
    EXPECT_FALSE(prefs().isAgreeUserPolicy());
    EXPECT_EQ(prefs().getTutorialProgressFlag(), 0);
    EXPECT_EQ(prefs().getBattleWinCount(), 0);
    EXPECT_FALSE(prefs().getIsAlreadyReviewed());
}

TEST_F(PreferenceManagerTest, AFailedWriteIsReportedWithoutTheValue) {
    // A plain file stands where the settings path needs a directory, so the settings file cannot
    // be created and the save must fail.
    writeFile(mSandbox / "blocker", "a file where the directory should be");
    store().setFilePath(mSandbox / "blocker/settings.json");
    // Has to exist before the save, or the message would be logged without being captured.
    LogCapture log;
    EXPECT_FALSE(prefs().saveSessionID("SESSION-SECRET-42"));
    EXPECT_EQ(prefs().getSessionID(), "SESSION-SECRET-42") << "kept in memory for the next flush";
    EXPECT_TRUE(log.contains("session_id could not be written"));
    // Looks through all captured lines, not just the one naming the key, because the value must
    // not appear in any message.
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("SESSION-SECRET-42"), std::string::npos) << line;
}

}  // namespace
