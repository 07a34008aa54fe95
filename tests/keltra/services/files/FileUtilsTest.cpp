/*
 * Checks reading, saving, encrypting, listing and removing files under one writable directory, and
 * loading encrypted JSON, images and atlases from it. Each fixture creates a temporary folder,
 * points the shared engine::Files at wd/ inside it and then works through the single FileUtils
 * instance. Expected bytes come from Blowfish directly or from plain file reads, so that an error
 * made alike by writer and reader would still show. Two encrypted forms recur: the string form
 * pads up to a whole block, the data form keeps its length and leaves a partial last block
 * unencrypted.
 */
#include "keltra/services/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "crypto/Blowfish.h"
#include "crypto/MD5.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "tests/support/FileContents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using fwtest::LogCapture;
using fwtest::readFile;
using fwtest::TempDir;
using fwtest::writeFile;
using Keltra::FileUtils;

const std::string kKey = "k3y_for_t3sts_16";

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

std::string stringOf(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Gives each caller a newly keyed cipher; the key has to be set before anything is encrypted or
// decrypted.
Blowfish cipher(const std::string& key = kKey) {
    Blowfish bf;
    bf.SetKey(key);
    return bf;
}

// Builds the data form in place with the length unchanged: of 19 bytes the first 16 are encrypted
// and the last 3 stay as they are.
std::string encryptData(const std::string& plain, const std::string& key = kKey) {
    std::string out = plain;
    cipher(key).Encrypt(out.data(), out.data(), out.size());
    return out;
}

// Builds the string form, in which this overload of Encrypt adds 1 to 8 pad bytes: "abc" becomes
// one block of 8 bytes.
std::string encryptString(const std::string& plain) {
    std::string out;
    cipher().Encrypt(out, plain);
    return out;
}

// The writable directory is "wd/" inside a temporary folder, so an escape would land in that folder.
class FileUtilsTest : public ::testing::Test {
protected:
    // Files is shared by the whole program, so each test has to redirect it to its own folder
    // before it touches files().
    FileUtilsTest() {
        fs::create_directories(mWd);
        engine::Files::getInstance().setWritablePath(mWd);
    }

    static FileUtils& files() { return *FileUtils::getInstance(); }
    std::string wd(const std::string& name = {}) const { return mWd + name; }
    // Writes the bytes without FileUtils, parents included, so that a test of a reader does not
    // depend on the matching writer.
    void store(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(wd(name)).parent_path());
        writeFile(wd(name), bytes);
    }
    // Everything below the temporary folder, as paths relative to it.
    std::vector<std::string> tree() const {
        std::vector<std::string> out;
        // Walks the whole temporary folder and not just wd/, so a file written beside the writable
        // directory shows up too.
        for (const auto& e : fs::recursive_directory_iterator(mRoot.path()))
            out.push_back(fs::relative(e.path(), mRoot.path()).string());
        // Directory iteration has no fixed order; without sorting, two snapshots of the same tree
        // could differ.
        std::sort(out.begin(), out.end());
        return out;
    }

    TempDir mRoot;
    // Built from mRoot, which therefore has to be declared first. The trailing slash lets wd()
    // join names by plain concatenation.
    std::string mWd = mRoot / "wd/";
};

TEST_F(FileUtilsTest, StringFormAddsOneToEightPadsThatTheReaderKeeps) {
    for (const std::string text : {"", "abc", "1234567", "12345678", "0123456789abc"}) {
        SCOPED_TRACE(text);
        // The result is never 0: "abc" gets five bytes of value 5, and "12345678" gets a whole
        // extra block of eight bytes of value 8. The count is thus also the value of each pad
        // byte, which the last comparison relies on.
        const std::size_t pad = 8 - text.size() % 8;
        ASSERT_TRUE(files().saveStringToFileWithBlowfish("idp/pd.dat", kKey, text));

        const std::string stored = readFile(wd("idp/pd.dat"));
        EXPECT_EQ(stored.size(), text.size() + pad);
        EXPECT_EQ(stored, encryptString(text));

        // Starting with old content shows that the reader replaces the string and does not append
        // to it. Callers receive the pad bytes as part of the text and have to cope with them.
        std::string read = "stale";
        ASSERT_TRUE(files().readStringFromFileInWDWithBlowfish("idp/pd.dat", kKey, read));
        EXPECT_EQ(read, text + std::string(pad, static_cast<char>(pad)));
    }
}

TEST_F(FileUtilsTest, DataFormEncryptsWholeBlocksAndLeavesThePartialOneInTheClear) {
    const std::string source = "0123456789abcdefXYZ";
    // Length 0 must succeed as well, storing an empty file and reading back as empty. 8 and 16 end
    // on a block boundary; 5, 13 and 19 leave a tail.
    for (std::size_t length : {0u, 5u, 8u, 13u, 16u, 19u}) {
        SCOPED_TRACE(length);
        Bytes plain = bytesOf(source.substr(0, length));
        const Bytes original = plain;
        ASSERT_TRUE(files().saveDataToFileWithBlowfish("idp/qd.dat", kKey, plain.data(), plain.size()));
        EXPECT_EQ(plain, original) << "the caller's bytes are not changed";

        const std::string stored = readFile(wd("idp/qd.dat"));
        // Integer division rounds down to whole blocks: 13 gives 8 with a tail of 5, 19 gives 16
        // with a tail of 3, and 5 gives 0, so nothing of it is encrypted.
        const std::size_t whole = length / 8 * 8;
        ASSERT_EQ(stored.size(), length);
        EXPECT_EQ(stored, encryptData(stringOf(plain)));
        EXPECT_EQ(stored.substr(whole), stringOf(plain).substr(whole)) << "the tail stays plain";

        Bytes read{1, 2, 3};
        ASSERT_TRUE(files().readDataFromFileInWDWithBlowfish("idp/qd.dat", kKey, read));
        EXPECT_EQ(read, original);
    }

    // A 13-byte file that was never encrypted: the reader decrypts its first block only.
    writeFile(wd("raw.bin"), "ABCDEFGHijklm");
    Bytes read;
    // Blowfish carries no check of its own, so the reader can't tell that the file was plain. It
    // reports success and returns a scrambled first block.
    ASSERT_TRUE(files().readDataFromFileInWDWithBlowfish("raw.bin", kKey, read));
    std::string expected = "ABCDEFGH";
    cipher().Decrypt(expected.data(), expected.data(), 8);
    EXPECT_EQ(stringOf(read), expected + "ijklm");
}

TEST_F(FileUtilsTest, StringReaderEndsAtTheFirstZeroByte) {
    // The explicit length keeps the bytes after the zero, where a string built from the bare
    // literal would end. The string reader stops at index 2 and still reports success, so binary
    // content has to go through the data reader.
    const std::string data("ab\0cdefgh", 9);
    ASSERT_TRUE(files().saveDataToFileWithBlowfish("z.dat", kKey, data.data(), data.size()));
    std::string text;
    ASSERT_TRUE(files().readStringFromFileInWDWithBlowfish("z.dat", kKey, text));
    EXPECT_EQ(text, "ab");
}

TEST_F(FileUtilsTest, LeadingSlashNamesTheSameFileAndDigestsReadTheStoredBytes) {
    // One leading slash is dropped, so this is dir/a.txt inside the writable directory and not a
    // path from the root of the file system.
    ASSERT_TRUE(files().saveStringToFile("/dir/a.txt", "hello"));
    EXPECT_EQ(readFile(wd("dir/a.txt")), "hello");
    EXPECT_TRUE(files().isExistFileInWD("dir/a.txt"));
    EXPECT_TRUE(files().isExistFileInWD("/dir/a.txt"));
    EXPECT_TRUE(files().isExistFileInWD("dir")) << "directories count";
    EXPECT_EQ(files().getMD5InWD("dir/a.txt"), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(files().getMD5InWD("/dir/a.txt"), "5d41402abc4b2a76b9719d911017c592");
    // A missing file gives an empty string, which can't be confused with a digest of 32 hex
    // digits.
    EXPECT_EQ(files().getMD5InWD("dir/missing.txt"), "");

    Bytes data{9, 9};
    EXPECT_TRUE(files().readDataFromFileInWD("/dir/a.txt", data));
    EXPECT_EQ(stringOf(data), "hello");
    // A failed read empties the output, so the "hello" of the successful read before it can't pass
    // for the content of the missing file. The string reader does the same with "stale".
    EXPECT_FALSE(files().readDataFromFileInWD("dir/missing.txt", data));
    EXPECT_TRUE(data.empty());
    std::string text = "stale";
    EXPECT_FALSE(files().readStringFromFileInWDWithBlowfish("dir/missing.txt", kKey, text));
    EXPECT_EQ(text, "");

    EXPECT_TRUE(files().removeFileWithinWD("/dir/a.txt"));
    // Fails because the call with the leading slash has already removed this very file.
    EXPECT_FALSE(files().removeFileWithinWD("dir/a.txt"));
    EXPECT_FALSE(files().isExistFileInWD("dir/a.txt"));
}

// Hands each refused path to each operation in turn. A refusal shows in the return value alone, as
// false, an empty string or an empty list, so callers have to check it.
TEST_F(FileUtilsTest, PathsThatLeaveTheWritableDirectoryAreRefusedByEveryOperation) {
    writeFile(mRoot / "outside.txt", "keep");
    writeFile(wd("inside.txt"), "keep");
    std::string absolute = "/";  // still absolute after one "/" goes
    absolute += mRoot / "outside.txt";
    // Three kinds are refused: a ".." component, a path still absolute after one leading slash is
    // dropped, and a zero byte in the name. System calls end a name at the zero byte, so
    // "inside.txt\0/x" would otherwise act on the existing inside.txt.
    const std::vector<std::string> refused = {
        "../outside.txt",
        "a/../../outside.txt",
        "..",
        "a/..",
        "/../outside.txt",
        absolute,
        std::string("inside.txt\0/x", 13),
        std::string("new\0.txt", 8),
    };
    // An unchanged tree after the loop shows that refused calls created nothing, neither parent
    // directories nor temporary files, and removed nothing.
    const auto before = tree();
    LogCapture log;
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(FileUtils::getFullPathInWD(path));
        EXPECT_FALSE(files().saveStringToFile(path, "x"));
        EXPECT_FALSE(files().saveDataToFile(path, "x", 1));
        EXPECT_FALSE(files().saveStringToFileWithBlowfish(path, kKey, "x"));
        EXPECT_FALSE(files().saveDataToFileWithBlowfish(path, kKey, "x", 1));
        // With the suffix, "a/.." becomes "a/../sub", which would resolve to a place inside the
        // writable directory. It is refused all the same, so a ".." component counts wherever it
        // leads.
        EXPECT_FALSE(files().makeDirectory(path + "/sub"));
        EXPECT_FALSE(files().isExistFileInWD(path));
        Bytes data;
        EXPECT_FALSE(files().readDataFromFileInWD(path, data));
        EXPECT_EQ(files().getMD5InWD(path), "");
        EXPECT_FALSE(files().removeFileWithinWD(path));
        EXPECT_TRUE(files().getFileListInDirectory(path, true).empty());
        rapidjson::Document doc;
        EXPECT_FALSE(files().readJsonDocFromWDWithBlowfish(path, kKey, doc));
    }
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(readFile(mRoot / "outside.txt"), "keep");
    EXPECT_TRUE(log.contains("refused a path outside the writable directory"));

    // Dots that are not a ".." component are ordinary names.
    for (const std::string path : {"a..b.txt", "...", ".hidden", "x/./y.txt", "/lead/ok.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(files().saveStringToFile(path, "ok"));
        EXPECT_EQ(files().getMD5InWD(path), MD5::hexdigestOf("ok", 2));
    }
    // Saved as x/./y.txt above: a single dot is dropped and names no directory of its own.
    EXPECT_EQ(readFile(wd("x/y.txt")), "ok");
    EXPECT_EQ(readFile(wd("lead/ok.txt")), "ok");
}

// None of these names contains "..", so a look at the text of the path can't refuse them. The
// links have to be found in the file system, at the first component as well as further down.
TEST_F(FileUtilsTest, LinksInsideTheWritableDirectoryLeadNowhereOutside) {
    fs::create_directories(mRoot / "outside");
    writeFile(mRoot / "outside/secret.txt", "outside");
    fs::create_directories(wd("res"));
    fs::create_symlink(mRoot / "outside", wd("res/dir.lnk"));
    fs::create_symlink(mRoot / "outside/secret.txt", wd("res/file.lnk"));
    fs::create_symlink(mRoot / "outside", wd("top.lnk"));
    // Pairs each name with its content, so a file outside that was added, removed or rewritten
    // through a link changes the list.
    const auto outside = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(mRoot / "outside"))
            out.push_back(e.path().filename().string() + "=" + readFile(e.path()));
        return out;
    };
    const auto before = outside();

    LogCapture log;
    for (const std::string path : {"res/dir.lnk/secret.txt", "res/file.lnk", "top.lnk/secret.txt",
                                   "/top.lnk/secret.txt", "res/dir.lnk/new.txt", "top.lnk/sub/new.txt"}) {
        SCOPED_TRACE(path);
        Bytes data;
        EXPECT_FALSE(files().readDataFromFileInWD(path, data));
        EXPECT_EQ(files().getMD5InWD(path), "");
        EXPECT_FALSE(files().isExistFileInWD(path));
        rapidjson::Document doc;
        EXPECT_FALSE(files().readJsonDocFromWDWithBlowfish(path, kKey, doc));
        // Here the link is the last component, and saving or removing acts on the link itself,
        // which is allowed. That case is checked after the loop; reading through it is refused
        // like the rest.
        if (path != "res/file.lnk") {
            EXPECT_FALSE(files().saveStringToFile(path, "x"));
            EXPECT_FALSE(files().saveDataToFileWithBlowfish(path, kKey, "x", 1));
            EXPECT_FALSE(files().removeFileWithinWD(path));
            EXPECT_FALSE(files().makeDirectory(path + "/sub"));
        }
    }
    EXPECT_TRUE(files().getFileListInDirectory("res/dir.lnk", true).empty());
    EXPECT_TRUE(files().getFileListInDirectory("top.lnk", true).empty());
    EXPECT_EQ(outside(), before);

    // A link as the last component is the entry itself: saving replaces the link, removing removes it.
    EXPECT_TRUE(files().saveStringToFile("res/file.lnk", "inside"));
    // The save put a regular file where the link was. Writing through the link would have changed
    // secret.txt, which the second comparison with before would reveal.
    EXPECT_FALSE(fs::is_symlink(wd("res/file.lnk")));
    EXPECT_TRUE(files().removeFileWithinWD("res/file.lnk"));
    // Only the link goes away; the directory it points to and the file in it stay.
    EXPECT_TRUE(files().removeFileWithinWD("res/dir.lnk"));
    EXPECT_EQ(outside(), before);
    EXPECT_TRUE(fs::exists(mRoot / "outside/secret.txt"));
}

TEST_F(FileUtilsTest, SaveErrorsAreReportedAndLeaveNothingBehind) {
    writeFile(wd("blocker"), "a file, not a directory");
    // Makes both levels in one call. The two directories then serve as targets that a file can't
    // replace.
    ASSERT_TRUE(files().makeDirectory("adir/inner"));
    const std::string text = "{\"stage\":1}";
    LogCapture log;

    // The parent is a file; the target is a directory; no key for an encrypted save.
    for (const std::string path : {"blocker/pd.dat", "adir/inner", "adir"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files().saveStringToFile(path, text));
        EXPECT_FALSE(files().saveStringToFileWithBlowfish(path, kKey, text));
        EXPECT_FALSE(files().saveDataToFile(path, text.data(), text.size()));
        EXPECT_FALSE(files().saveDataToFileWithBlowfish(path, kKey, text.data(), text.size()));
    }
    // Without a key an encrypted save fails outright and does not fall back to storing the text in
    // plain, so nokey.dat must not exist afterwards.
    EXPECT_FALSE(files().saveStringToFileWithBlowfish("nokey.dat", "", text));
    EXPECT_FALSE(files().saveDataToFileWithBlowfish("nokey.dat", "", text.data(), text.size()));
    std::string read;
    EXPECT_FALSE(files().readStringFromFileInWDWithBlowfish("blocker", "", read));

    EXPECT_EQ(readFile(wd("blocker")), "a file, not a directory");
    EXPECT_TRUE(fs::is_directory(wd("adir/inner")));
    EXPECT_FALSE(fs::exists(wd("nokey.dat")));
    // The complete tree is compared because a save may fail at its last step, for instance when
    // the target turns out to be a directory. A temporary file left by such a save would appear as
    // an extra entry.
    EXPECT_EQ(tree(), (std::vector<std::string>{"wd", "wd/adir", "wd/adir/inner", "wd/blocker"}))
        << "no temporary file is left";
}

TEST_F(FileUtilsTest, AWriteThatRunsOutOfSpaceFailsAndKeepsTheOldFile) {
    ASSERT_TRUE(files().saveStringToFileWithBlowfish("idp/pd.dat", kKey, "{\"old\":1}"));
    // The encrypted bytes as they lie on disk, so that the later comparison covers the whole file
    // and not just the decrypted text.
    const std::string before = readFile(wd("idp/pd.dat"));

    // A file-size limit makes write() fail after the file was opened, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write beyond the size limit raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored, write() returns an error that the code under test can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // 32 bytes would hold the old file, whose 9 characters are padded to 16, but not the 100 bytes
    // of big, so each save below runs into the limit.
    tight.rlim_cur = 32;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const std::string big(100, 'x');
    // The results are kept and checked only after the limit has been lifted. It applies to the
    // whole process, so a failure message written to a file in the meantime could be cut off as
    // well.
    const bool stringSaved = files().saveStringToFileWithBlowfish("idp/pd.dat", kKey, big);
    const bool plainSaved = files().saveStringToFile("idp/pd.dat", big);
    const bool dataSaved = files().saveDataToFile("idp/pd.dat", big.data(), big.size());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(stringSaved);
    EXPECT_FALSE(plainSaved);
    EXPECT_FALSE(dataSaved);
    EXPECT_EQ(readFile(wd("idp/pd.dat")), before);
    // The old file is the only entry, so none of the three failed saves left a partial file beside
    // it.
    EXPECT_EQ(files().getFileListInDirectory("idp", true), std::vector<std::string>{"pd.dat"});
}

TEST_F(FileUtilsTest, SavesReplaceTheFileWithoutTouchingTheOldOne) {
    ASSERT_TRUE(files().saveStringToFile("idp/pd.dat", "old state"));
    // A second name for the old file: a save that truncated in place would change it too.
    ASSERT_EQ(::link(wd("idp/pd.dat").c_str(), wd("old-link").c_str()), 0);

    // The save has to put a new file under the name and leave the old one alone. The old bytes
    // stay reachable as old-link, just as they would for a program that still has the old file
    // open.
    ASSERT_TRUE(files().saveStringToFileWithBlowfish("idp/pd.dat", kKey, "new state"));
    std::string read;
    ASSERT_TRUE(files().readStringFromFileInWDWithBlowfish("idp/pd.dat", kKey, read));
    // The reader keeps the padding, here seven bytes after the nine of the text, so only the text
    // itself is compared.
    EXPECT_EQ(read.substr(0, 9), "new state");
    EXPECT_EQ(readFile(wd("old-link")), "old state");
    EXPECT_EQ(files().getFileListInDirectory("idp", true), std::vector<std::string>{"pd.dat"});
}

TEST_F(FileUtilsTest, DirectoriesAndListings) {
    EXPECT_FALSE(files().makeDirectory(""));
    ASSERT_TRUE(files().makeDirectory("m2/deep/er"));
    // A directory that already exists counts as success, with or without the leading slash, and
    // its content stays: m2/deep/er is still there afterwards.
    ASSERT_TRUE(files().makeDirectory("/m2/deep"));
    EXPECT_TRUE(fs::is_directory(wd("m2/deep/er")));
    writeFile(wd("m2/file2.txt"), "world");
    writeFile(wd("m2/file1.txt"), "Hello");
    fs::create_symlink(wd("m2/file1.txt"), wd("m2/link.txt"));
    writeFile(wd("blocker"), "");
    EXPECT_FALSE(files().makeDirectory("blocker/sub")) << "a file in the way";

    const auto cwd = fs::current_path();
    // Bare names in sorted order, although file2.txt was written first. The subdirectory deep and
    // the symbolic link link.txt are left out, even though the link leads to a regular file.
    const std::vector<std::string> expected{"file1.txt", "file2.txt"};
    EXPECT_EQ(files().getFileListInDirectory("m2", true), expected) << "regular files only";
    EXPECT_EQ(files().getFileListInDirectory("/m2/", true), expected);
    // With false the path is taken as given and not looked up below the writable directory, hence
    // the full path from wd().
    EXPECT_EQ(files().getFileListInDirectory(wd("m2"), false), expected);
    EXPECT_TRUE(files().getFileListInDirectory("missing", true).empty());
    EXPECT_EQ(fs::current_path(), cwd) << "the working directory is left alone";
}

TEST_F(FileUtilsTest, JsonReaderParsesPaddedAndZeroEndedFilesAndReportsTheRest) {
    // The returned flag says only that the file was read and had content. Whether it held valid
    // JSON is told by doc.HasParseError(), so a caller has to look at both.
    auto parse = [&](const std::string& stored, rapidjson::Document& doc) {
        store("res/reslist", stored);
        return files().readJsonDocFromWDWithBlowfish("res/reslist", kKey, doc);
    };

    // Every pad count 1 to 8 after the JSON.
    for (std::size_t extra = 0; extra < 8; ++extra) {
        // With an empty name the text has 27 bytes and needs 5 pad bytes. Each added letter takes
        // one away until five letters make 32 bytes, which get a full block of 8.
        const std::string json = R"({"list":[{"file_name":")" + std::string(extra, 'f') + R"("}]})";
        SCOPED_TRACE(json);
        rapidjson::Document doc;
        ASSERT_TRUE(parse(encryptString(json), doc));
        ASSERT_FALSE(doc.HasParseError()) << doc.GetParseError();
        ASSERT_TRUE(doc["list"].IsArray());
        EXPECT_EQ(doc["list"][0]["file_name"].GetStringLength(), extra);
    }

    // parsed tells whether the text is valid JSON; reading the file is expected to succeed in each
    // row.
    struct Case {
        const char* what;
        std::string stored;
        bool parsed;
    };
    // Text ends at the first zero byte, and complete padding is dropped; anything else after the
    // value is a parse error. The ill-formed row ends in two bytes of value 3 where three would be
    // needed, so they stay in the text. The rows a million levels deep would exhaust the stack of
    // a parser that calls itself for each level, so parsing must not recurse.
    const Case cases[] = {
        {"data form, whole blocks", encryptData(R"({"a":[1,2,3]}   )"), true},
        {"data form, partial block", encryptData(R"({"a":[1,2,3]})"), true},
        {"zero bytes end the text", encryptData(std::string(R"({"a":1})") + std::string(9, '\0') + "junk"),
         true},
        {"text after the value", encryptData(R"({"a":1} trailing)"), false},
        {"ill-formed padding", encryptData(std::string("{\"a\":1}\x03\x03", 9)), false},
        {"wrong key", encryptData(R"({"a":[1,2,3]}   )", "another key"), false},
        {"not JSON", std::string("\x93\x01\xfe\x7f garbage bytes"), false},
        {"only zero bytes", std::string(16, '\0'), false},
        {"a million levels deep", encryptData(std::string(1'000'000, '[') + std::string(1'000'000, ']')),
         true},
        {"a million levels, unclosed", encryptData(std::string(1'000'000, '{')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        EXPECT_TRUE(parse(c.stored, doc)) << "a file that was read and is not empty";
        EXPECT_EQ(!doc.HasParseError(), c.parsed);
    }

    rapidjson::Document doc;
    // An empty file counts as a failed read, unlike the 16 zero bytes above, which are read but
    // leave no text to parse.
    EXPECT_FALSE(parse("", doc));
    EXPECT_FALSE(files().readJsonDocFromWDWithBlowfish("res/missing", kKey, doc));
    EXPECT_FALSE(files().readJsonDocFromWDWithBlowfish("res/reslist", "", doc)) << "no key";
}

// Adds PNG images made in memory and lookups in the texture and sprite-frame caches. Both lookups
// give null for an unknown name, and the failure tests rely on that.
class EncryptedTextureTest : public FileUtilsTest {
protected:
    static std::string png(int w, int h) {
        // Four bytes for each pixel; the cast comes first so that the whole product is computed as
        // size_t.
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 200);
        return stringOf(engine::Image::encodePng(w, h, rgba.data()));
    }
    static engine::Texture* cached(const std::string& key) {
        return engine::TextureCache::getInstance().getTextureForKey(key);
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }

    // Describes two frames of 4 by 4 pixels side by side, which is why the atlas tests pair it
    // with images of 8 by 4. The second frame starts at x = 4, the value checked after loading.
    static constexpr const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>icon_mons_0001.png</key><dict>
      <key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict>
    <key>icon_mons_0002.png</key><dict>
      <key>frame</key><string>{{4,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";
};

// The cache key is the path exactly as passed in, not the file it leads to. Code that looks up the
// texture later has to use the same spelling, and loading one file under two spellings makes two
// entries.
TEST_F(EncryptedTextureTest, DecryptedImagesAreCachedUnderThePathAsGiven) {
    store("res/zelvak/mons_0001.png", encryptData(png(3, 2)));

    ASSERT_TRUE(files().loadEncryptedTextureFromWD("res/zelvak/mons_0001.png", kKey));
    engine::Texture* texture = cached("res/zelvak/mons_0001.png");
    ASSERT_NE(texture, nullptr);
    // Width and height differ, so swapping them would be noticed.
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(cached("/res/zelvak/mons_0001.png"), nullptr);

    ASSERT_TRUE(files().loadEncryptedTextureFromWD("/res/zelvak/mons_0001.png", kKey));
    EXPECT_NE(cached("/res/zelvak/mons_0001.png"), nullptr) << "same file, second key";
}

TEST_F(EncryptedTextureTest, ImagesThatDoNotDecodeAreReportedAndNotCached) {
    const std::string secret = "s3cret_image_key";
    const std::string encrypted = encryptData(png(4, 4), secret);
    store("res/wrongkey.png", encrypted);
    // Cut in half but read with the right key, so the start decrypts properly and only the rest of
    // the image is missing.
    store("res/truncated.png", encrypted.substr(0, encrypted.size() / 2));
    store("res/garbage.png", std::string(64, 'g'));
    store("res/empty.png", "");

    LogCapture log;
    for (const std::string path :
         {"res/wrongkey.png", "res/truncated.png", "res/garbage.png", "res/empty.png", "res/missing.png"}) {
        SCOPED_TRACE(path);
        // Only wrongkey.png is read with a different key. The others get the right one, so their
        // failure is due to the file itself.
        EXPECT_FALSE(files().loadEncryptedTextureFromWD(path, path == "res/wrongkey.png" ? kKey : secret));
        EXPECT_EQ(cached(path), nullptr);
    }
    EXPECT_TRUE(log.contains("does not decode as an image"));
    // Neither the right key nor the wrong one that was tried may appear in a message.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }
}

TEST_F(EncryptedTextureTest, AtlasFramesAreRegisteredForTheDecryptedTexture) {
    store("res/zelvak/icon_mons_1.png", encryptData(png(8, 4)));
    store("res/zelvak/icon_mons_1.plist", kAtlas);
    store("res/zelvak/icon_mons_2.png", encryptData(png(8, 4)));
    store("res/zelvak/icon_mons_2.plist", encryptString(kAtlas));  // the description encrypted as well

    ASSERT_TRUE(files().loadEncryptedTextureAtlasFromWD("res/zelvak/icon_mons_1.png",
                                                        "res/zelvak/icon_mons_1.plist", kKey));
    ASSERT_NE(frame("icon_mons_0002.png"), nullptr);
    // The frame has to use the very texture that was cached for the image, not a second copy of
    // it.
    EXPECT_EQ(frame("icon_mons_0002.png")->getTexture(), cached("res/zelvak/icon_mons_1.png"));
    EXPECT_EQ(frame("icon_mons_0002.png")->getRect().origin.x, 4);

    // Both atlases use the same frame names. Without this step the lookups below could find frames
    // that still belong to icon_mons_1.png.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    ASSERT_TRUE(files().loadEncryptedTextureAtlasFromWD("res/zelvak/icon_mons_2.png",
                                                        "res/zelvak/icon_mons_2.plist", kKey));
    ASSERT_NE(frame("icon_mons_0001.png"), nullptr);
    EXPECT_EQ(frame("icon_mons_0001.png")->getTexture(), cached("res/zelvak/icon_mons_2.png"));
}

TEST_F(EncryptedTextureTest, AtlasFailuresRegisterNothing) {
    store("res/zelvak/good.png", encryptData(png(8, 4)));
    store("res/zelvak/bad.png", png(8, 4));  // not encrypted: decrypting garbles it
    store("res/zelvak/good.plist", kAtlas);
    store("res/zelvak/broken.plist", "<plist><dict><key>frames</key>");

    struct Case {
        const char* image;
        const char* plist;
    };
    // In the first two pairs the image fails, in the other three the image is good and the
    // description fails. Either is enough to fail the whole call. The last description is refused
    // because its path leaves the writable directory.
    for (const Case& c : {Case{"res/zelvak/bad.png", "res/zelvak/good.plist"},
                          Case{"res/zelvak/missing.png", "res/zelvak/good.plist"},
                          Case{"res/zelvak/good.png", "res/zelvak/missing.plist"},
                          Case{"res/zelvak/good.png", "res/zelvak/broken.plist"},
                          Case{"res/zelvak/good.png", "../good.plist"}}) {
        SCOPED_TRACE(std::string(c.image) + " " + c.plist);
        EXPECT_FALSE(files().loadEncryptedTextureAtlasFromWD(c.image, c.plist, kKey));
        EXPECT_EQ(frame("icon_mons_0001.png"), nullptr);
    }
}

}  // namespace
