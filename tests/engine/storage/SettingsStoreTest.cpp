/*
 * Runs the process-wide settings store against a real JSON file: typed reads and writes, defaults,
 * refused numbers, damaged files, switching files and failed writes. A test changes values in
 * memory, calls flush to put them on disk, then reload or reset to drop memory, so that later
 * reads show what the file holds. Since the store is a singleton, the sandbox member is what
 * separates one test's file from the next. Log lines are captured where a refusal or a damaged
 * file has to be reported.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "tests/support/FileContents.h"
#include "tests/support/FilesSandbox.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::SettingsStore;
using fwtest::FilesSandbox;
using fwtest::LogCapture;
using fwtest::permissions;
using fwtest::readFile;
using fwtest::writeFile;

// Each test gets its own writable directory and a store that reads it afresh.
class SettingsStoreTest : public testing::Test {
protected:
    static SettingsStore& store() { return SettingsStore::getInstance(); }
    std::string settingsPath() const { return mSandbox / "settings.json"; }
    // Drops what is in memory and reads the file again, as the next run would.
    static void reload() { store().setFilePath(store().getFilePath()); }

    // Built before each test body and destroyed after it. The store has to pick up this directory
    // without being told its path, which the first test checks.
    FilesSandbox mSandbox;
};

TEST_F(SettingsStoreTest, TypedValuesSurviveAFlushAndAReload) {
    EXPECT_EQ(store().getFilePath(), settingsPath());
    store().setBool("keltrautils_soundmanager_is_bgm_enabled", false);
    store().setInt("turorial_progress", 7);
    store().setFloat("keltrautils_soundmanager_se_volume", 0.3f);
    store().setDouble("precise", 0.1 + 0.2);
    // The length 6 is given because the literal alone would end at the NUL after v. The value is
    // v, NUL, quote, 2, quote and newline, so it covers the characters that need escaping in JSON.
    store().setString("reslist_ver", std::string("v\0\"2\"\n", 6));
    store().setString("name", "ハヤテ");
    ASSERT_TRUE(store().flush());
    // Octal 0600 means the owner may read and write and nobody else has access.
    EXPECT_EQ(permissions(settingsPath()), 0600u);

    reload();
    // The defaults passed from here on differ from the stored values, so a key lost on the way to
    // disk cannot pass unnoticed.
    EXPECT_FALSE(store().getBool("keltrautils_soundmanager_is_bgm_enabled", true));
    EXPECT_EQ(store().getInt("turorial_progress", -1), 7);
    EXPECT_EQ(store().getFloat("keltrautils_soundmanager_se_volume", 0.5f), 0.3f);
    // Compared exactly: 0.1 + 0.2 is 0.30000000000000004, so a file written with only 15
    // significant digits would come back as 0.3 and fail.
    EXPECT_EQ(store().getDouble("precise"), 0.1 + 0.2);
    EXPECT_EQ(store().getString("reslist_ver"), std::string("v\0\"2\"\n", 6));
    EXPECT_EQ(store().getString("name"), "ハヤテ");
}

TEST_F(SettingsStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    store().setBool("flag", true);
    store().setInt("count", 3);
    store().setDouble("fraction", -2.75);
    store().setDouble("huge", 1e12);
    store().setString("text", "12");

    EXPECT_TRUE(store().getBool("missing", true));
    EXPECT_EQ(store().getInt("missing", -1), -1);
    EXPECT_EQ(store().getString("missing", "d"), "d");
    // Only the number kinds read each other.
    EXPECT_EQ(store().getInt("flag", -1), -1);
    EXPECT_TRUE(store().getBool("count", true));
    // Text is not parsed as a number, even when it reads "12".
    EXPECT_EQ(store().getInt("text", -1), -1);
    EXPECT_EQ(store().getString("count", "d"), "d");
    EXPECT_EQ(store().getDouble("count"), 3.0);
    EXPECT_EQ(store().getFloat("count"), 3.0f);
    // Conversion cuts toward zero, so -2.75 gives -2, where rounding down would give -3.
    EXPECT_EQ(store().getInt("fraction"), -2);
    EXPECT_EQ(store().getInt("huge", -1), -1);  // out of int range
}

TEST_F(SettingsStoreTest, NonFiniteNumbersAreRefused) {
    LogCapture log;
    store().setDouble("volume", 0.5);
    store().setDouble("volume", std::nan(""));
    store().setFloat("volume", std::numeric_limits<float>::infinity());
    // A refused value leaves the earlier one in place instead of clearing the key.
    EXPECT_EQ(store().getDouble("volume"), 0.5);
    // One line for NaN and one for infinity; the accepted 0.5 logs nothing.
    EXPECT_EQ(log.lines.size(), 2u);
    // JSON has no form for NaN or infinity, so either one in memory would stand in the way of
    // writing the file.
    ASSERT_TRUE(store().flush());
}

TEST_F(SettingsStoreTest, FlushWithoutChangesWritesNothing) {
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    // Setting and removing a key leaves the store empty but changed, so this flush does write, and
    // the file holds an empty object.
    store().setInt("a", 1);
    store().removeKey("a");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(readFile(settingsPath()), "{}\n");
}

TEST_F(SettingsStoreTest, ACorruptOrTruncatedFileLoadsEmptyAndIsKeptUntilTheNextSet) {
    // Ends in a newline, a brace and a newline, so cutting 3 bytes below leaves text that stops
    // right after 42.
    const std::string valid = "{\n  \"session_id\": \"s3cr3t-session\",\n  \"user_id\": 42\n}\n";
    const std::string cases[] = {
        valid.substr(0, valid.size() / 2),  // truncated mid-way
        valid.substr(0, valid.size() - 3),  // truncated before the closing brace
        "",                                 // truncated to nothing
        "[\"s3cr3t-session\"]",             // not an object
        "\x01\x02garbage s3cr3t-session",
        std::string(1'000'000, '['),  // deeper than any stack
        // Well formed, but too deep to be written back.
        "{\"session_id\": \"s3cr3t-session\", \"deep\": " + std::string(100'000, '[') +
            std::string(100'000, ']') + "}",
    };
    for (const auto& bytes : cases) {
        // Only the first 80 bytes go into the trace, as one case is a million brackets long.
        SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 80)));
        // Clears the copy kept by the previous round, which could otherwise hide that this round
        // made none.
        std::filesystem::remove(settingsPath() + ".corrupt");
        writeFile(settingsPath(), bytes);
        // Capturing starts before the reset, so the single error of this load is caught.
        LogCapture log;
        store().reset();
        EXPECT_EQ(store().getInt("user_id", -1), -1);
        EXPECT_FALSE(store().hasKey("session_id"));
        ASSERT_EQ(log.levels.size(), 1u);
        EXPECT_EQ(log.levels[0], engine::LogLevel::Error);
        EXPECT_NE(log.lines[0].find("settings.json"), std::string::npos);
        // The message has to name the file without quoting its contents, since settings can hold
        // session data.
        EXPECT_FALSE(log.contains("s3cr3t")) << log.lines[0];

        // Not rewritten by a flush with nothing new in it.
        EXPECT_TRUE(store().flush());
        EXPECT_EQ(readFile(settingsPath()), bytes);

        // The next change replaces it; the unreadable bytes are kept aside.
        store().setInt("user_id", 7);
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(readFile(settingsPath() + ".corrupt"), bytes);
        // Reading again shows that the replacement is itself a well-formed file.
        reload();
        EXPECT_EQ(store().getInt("user_id", -1), 7);
    }
}

TEST_F(SettingsStoreTest, ValuesOfOtherJsonKindsAreWrittenBackUnchanged) {
    // The value of "big" does not fit a 32-bit int, and the list and the null have no typed getter
    // used here, yet all of them must outlive changes to "n".
    writeFile(settingsPath(), R"({"list": [1, {"a": null}], "nothing": null, "big": 12345678901, "n": 1})");
    store().reset();
    EXPECT_EQ(store().getInt("n"), 1);
    EXPECT_EQ(store().getDouble("big"), 12345678901.0);
    EXPECT_TRUE(store().hasKey("list"));
    // Two rounds of change and flush with a reload between them, so the untouched values are
    // parsed and written twice.
    store().setInt("n", 2);
    ASSERT_TRUE(store().flush());
    reload();
    store().setInt("n", 3);
    ASSERT_TRUE(store().flush());
    const std::string text = readFile(settingsPath());
    // The nested list is expected without spaces, while a top-level key has one after its colon.
    EXPECT_NE(text.find(R"([1,{"a":null}])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("nothing": null)"), std::string::npos) << text;
    EXPECT_NE(text.find("12345678901"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, PointingAtAnotherFileDropsUnsavedValues) {
    store().setInt("kept", 1);
    ASSERT_TRUE(store().flush());
    store().setInt("unsaved", 2);

    // A relative path is resolved against the writable directory, as the next check shows.
    store().setFilePath("profiles/other.json");
    EXPECT_EQ(store().getFilePath(), mSandbox / "profiles/other.json");
    EXPECT_FALSE(store().hasKey("kept"));
    store().setString("x", "y");
    ASSERT_TRUE(store().flush());  // creates the missing directory
    EXPECT_EQ(permissions(mSandbox / "profiles/other.json"), 0600u);

    // Reset goes back to settings.json: "kept" was flushed there and returns, while "unsaved"
    // lived only in memory and was dropped by the switch.
    store().reset();
    EXPECT_EQ(store().getInt("kept"), 1);
    EXPECT_FALSE(store().hasKey("unsaved"));
}

TEST_F(SettingsStoreTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    ASSERT_TRUE(std::filesystem::create_directory(settingsPath()));  // a directory where the file goes
    LogCapture log;
    store().reset();
    store().setInt("a", 1);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getInt("a"), 1);
    // This removes a directory only when it is empty, so it also relies on the failed flush having
    // left nothing inside.
    std::filesystem::remove(settingsPath());
    EXPECT_TRUE(store().flush());
    // A true result could also mean there was nothing to write, so the value is read from disk
    // once more.
    reload();
    EXPECT_EQ(store().getInt("a"), 1);
}

}  // namespace
