/*
 * Exercises the file layer against real temporary directories: lookup of relative names, atomic
 * writes, listing, and creating and removing directories. The object under test is one shared
 * instance whose resource roots and writable directory persist between calls, so tests set up a
 * sandbox before they use it. Relative reads search the roots and then the writable directory,
 * while relative writes act in the working directory. Expected failures come back as false, an
 * empty value or an empty list.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/support/FileContents.h"
#include "tests/support/FilesSandbox.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Files;
using fwtest::FilesSandbox;
using fwtest::permissions;
using fwtest::readFile;
using fwtest::TempDir;
using fwtest::writeFile;

Files& files() {
    return Files::getInstance();
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so it must outlive this object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        // Copies the old value, because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) mOld = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { mOld ? ::setenv(mName, mOld->c_str(), 1) : ::unsetenv(mName); }

private:
    const char* mName;
    // Empty when the variable did not exist, which differs from existing with an empty value.
    std::optional<std::string> mOld;
};

TEST(FilesTest, DefaultWritableDirectoryFollowsTheEnvironmentAndIsCreated) {
    TempDir tmp;
    struct Case {
        std::optional<std::string> writableDir;
        std::optional<std::string> xdgDataHome;
        std::string home;
        std::string expected;
    };
    // From top to bottom: the explicit directory wins over the others, then an absolute XDG
    // directory, then the home directory. An empty explicit value counts as unset. The last case
    // uses home2 so that its directory cannot already exist from the case before.
    const Case cases[] = {
        {tmp / "explicit", tmp / "xdg", tmp / "home", tmp / "explicit/"},
        {std::nullopt, tmp / "xdg", tmp / "home", tmp / "xdg/fenwaro/"},
        {std::nullopt, "relative/xdg", tmp / "home",
         tmp / "home/.local/share/fenwaro/"},  // relative: ignored
        {"", std::nullopt, tmp / "home2", tmp / "home2/.local/share/fenwaro/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv a("FENWARO_WRITABLE_DIR", c.writableDir ? c.writableDir->c_str() : nullptr);
        ScopedEnv b("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
        ScopedEnv h("HOME", c.home.c_str());
        // An empty path drops any directory set earlier, so the next getWritablePath() works it
        // out from the variables set above.
        files().setWritablePath({});
        EXPECT_EQ(files().getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        // The directory is for its owner alone.
        EXPECT_EQ(permissions(c.expected), 0700u);
    }
}

TEST(FilesTest, RelativeNamesAreFoundInTheRootsInOrderThenTheWritableDirectory) {
    FilesSandbox sandbox;
    TempDir first, second;
    writeFile(first / "a.png", "first");
    writeFile(second / "a.png", "second");
    writeFile(second / "b.png", "only second");
    writeFile(sandbox / "c.dat", "downloaded");
    // Cuts the trailing '/' off the second root to show that both spellings work.
    files().setResourceRoots({first.path(), second.path().substr(0, second.path().size() - 1)});

    // Both roots have this name, and the earlier one wins.
    EXPECT_EQ(files().fullPathForFilename("a.png"), first / "a.png");
    EXPECT_EQ(files().fullPathForFilename("b.png"), second / "b.png");  // a root without its '/'
    EXPECT_EQ(files().fullPathForFilename("c.dat"), sandbox / "c.dat");
    EXPECT_EQ(files().fullPathForFilename("missing.png"), "");
    // Absolute names come back unchanged without a check that the file exists, unlike relative
    // names, which give an empty string when not found.
    EXPECT_EQ(files().fullPathForFilename("/no/such/absolute"), "/no/such/absolute");
    EXPECT_EQ(files().readString("b.png").value_or(""), "only second");
    EXPECT_TRUE(files().isFileExist("a.png"));
    EXPECT_FALSE(files().isFileExist("missing.png"));
}

TEST(FilesTest, NamesThatLeaveTheirRootAreRefused) {
    FilesSandbox sandbox;
    TempDir outside;
    writeFile(outside / "secret", "x");
    // "sub" has to exist, or the system could not walk through "sub/.." and the read would fail
    // for the wrong reason.
    ASSERT_TRUE(files().createDirectories(sandbox / "sub"));
    // Climbs out of the sandbox and down into the neighbouring temporary directory, where the file
    // does exist. The refusal must therefore come from the name and not from a missing file.
    const std::string escape =
        "sub/../../" + std::filesystem::path(outside.path()).parent_path().filename().string() + "/secret";
    EXPECT_EQ(files().fullPathForFilename(escape), "");
    EXPECT_EQ(files().fullPathForFilename(".."), "");
    EXPECT_FALSE(files().readString(escape));
    // A zero byte would silently shorten the path the system sees.
    const std::string withZero = sandbox / std::string("a\0b", 3);
    EXPECT_FALSE(files().writeStringAtomically(withZero, "x"));
    EXPECT_FALSE(std::filesystem::exists(sandbox / "a"));
    // ".." inside a name is an ordinary name.
    writeFile(sandbox / "a..b", "ok");
    EXPECT_EQ(files().readString("a..b").value_or(""), "ok");
}

TEST(FilesTest, AtomicWriteReplacesTheFileWholeWithTheAskedPermissions) {
    FilesSandbox sandbox;
    const std::string path = sandbox / "data.bin";
    writeFile(path, "old contents");
    // Opened before the write, so this descriptor stays on the old file while the path moves on to
    // the new one.
    const int oldFd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(oldFd, 0);

    // Nine bytes with a zero in the middle, which a write based on string length would cut to
    // three.
    const std::string bytes("new\0bytes", 9);
    ASSERT_TRUE(files().writeBytesAtomically(path, bytes.data(), bytes.size()));
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(permissions(path), 0600u);
    // The old file was replaced, not rewritten: a reader holding it still sees all of it.
    char old[32] = {};
    // "old contents" is 12 bytes long, and the zeroed buffer ends the string for the comparison
    // below.
    EXPECT_EQ(::read(oldFd, old, sizeof old), 12);
    EXPECT_STREQ(old, "old contents");
    ::close(oldFd);

    // Fixes the umask, since the result depends on it: 0666 without 022 is 0644. The previous mask
    // goes back at once because it belongs to the whole process.
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(files().writeStringAtomically(path, "shared", false));
    ::umask(previous);
    EXPECT_EQ(permissions(path), 0644u);
    ASSERT_TRUE(files().writeStringAtomically(sandbox / "empty", ""));
    EXPECT_EQ(readFile(sandbox / "empty"), "");

    // No temporary file stays behind.
    EXPECT_EQ(files().listDirectory(sandbox.path()), (std::vector<std::string>{"data.bin", "empty"}));
}

// Every name in `dir` and below it, hidden ones included, sorted.
std::vector<std::string> everything(const std::filesystem::path& dir) {
    // Walks the directory itself because listDirectory() hides temporaries, which are what the
    // caller looks for.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        out.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FilesTest, AWriterKilledMidWriteLeavesNothingToCollect) {
    FilesSandbox sandbox;
    const std::string path = sandbox.dir() / "settings.json";
    writeFile(path, "old");
    // Killed by the file-size limit in the middle of its write, as a crash would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going past this limit raises SIGXFSZ, which ends the process by default. The data is 1
        // MiB against a limit of 4096 bytes, so the write cannot finish. The child leaves by _exit
        // in any case, so it never runs the parent's destructors and their clean-up.
        rlimit tight{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &tight);
        const std::string big(1 << 20, 'x');
        (void)files().writeStringAtomically(path, big);
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so its process id no longer names a running process when it is
    // used as the dead writer below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the write was really cut short; a normal exit would make the following checks
    // meaningless.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(path), "old");
    // Where the file system has unnamed temporaries, nothing was ever named.
    if (const int probe = ::open(sandbox.dir().path().c_str(), O_TMPFILE | O_WRONLY, 0600); probe >= 0) {
        ::close(probe);
        EXPECT_EQ(everything(sandbox.dir().path()), std::vector<std::string>{"settings.json"});
    }

    // Temporaries of writers that are gone are removed when the directory is first used; a live
    // writer's and names not of our form stay; listings never show a temporary.
    const std::string dead = std::to_string(child), self = std::to_string(::getpid());
    std::filesystem::create_directories(sandbox.dir() / "res");
    // A temporary is a dot, the file name, ".tmp-", the writer's process id, a number and eight
    // hex digits. The first two have that form and a dead writer. The third belongs to this
    // process, the fourth has no process id and the last lacks the leading dot.
    const std::vector<std::string> planted = {".settings.json.tmp-" + dead + "-0-0badf00d",
                                              "res/.a.bin.tmp-" + dead + "-12-deadbeef",
                                              ".settings.json.tmp-" + self + "-1-00000000",
                                              ".settings.json.tmp-x", "a.tmp-" + dead + "-0-0badf00d"};
    for (const std::string& name : planted)
        writeFile(sandbox.dir() / name, "partial");
    // Setting the path makes the directory count as unused again, and the getWritablePath() call
    // after it triggers the clean-up, subdirectories included.
    files().setWritablePath(sandbox.dir().path());
    EXPECT_EQ(files().getWritablePath(), sandbox.dir().path());
    EXPECT_EQ(everything(sandbox.dir().path()),
              (std::vector<std::string>{".settings.json.tmp-" + self + "-1-00000000", ".settings.json.tmp-x",
                                        "a.tmp-" + dead + "-0-0badf00d", "res", "settings.json"}));
    // The live writer's temporary is still on disk but left out here, while the two names of
    // another form are listed.
    EXPECT_EQ(files().listDirectory(sandbox.dir().path()),
              (std::vector<std::string>{".settings.json.tmp-x", "a.tmp-" + dead + "-0-0badf00d", "res",
                                        "settings.json"}));
}

TEST(FilesTest, FailedWritesReportFalseAndKeepTheOldState) {
    FilesSandbox sandbox;
    fwtest::LogCapture log;
    // Missing parent directory: nothing is created.
    EXPECT_FALSE(files().writeStringAtomically(sandbox / "no/such/dir/file", "x"));
    EXPECT_FALSE(std::filesystem::exists(sandbox / "no"));
    // A directory in the way is not replaced.
    ASSERT_TRUE(files().createDirectories(sandbox / "taken"));
    writeFile(sandbox / "taken/inside", "kept");
    // The failed write must leave both the directory and its contents in place.
    EXPECT_FALSE(files().writeStringAtomically(sandbox / "taken", "x"));
    EXPECT_EQ(readFile(sandbox / "taken/inside"), "kept");
    // A trailing '/' leaves no file name to write to.
    EXPECT_FALSE(files().writeStringAtomically(sandbox / "trailing/", "x"));
    EXPECT_EQ(files().listDirectory(sandbox.path()), std::vector<std::string>{"taken"});
    // Failures are logged as well as returned.
    EXPECT_FALSE(log.lines.empty());
}

TEST(FilesTest, ReadsGiveWholeFilesAndNothingForWhatIsNotAFile) {
    FilesSandbox sandbox;
    std::string big(300000, '\0');
    // A period of 251 shares no factor with power-of-two block sizes, so a block read twice or out
    // of place changes the contents.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i % 251);
    writeFile(sandbox / "big.bin", big);
    auto bytes = files().readBytes("big.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), big);

    writeFile(sandbox / "zero", "");
    // An empty file gives a value with no bytes, which callers can tell from the missing value of
    // a failed read.
    EXPECT_EQ(files().readBytes("zero")->size(), 0u);
    EXPECT_FALSE(files().readBytes("missing"));
    ASSERT_TRUE(files().createDirectories(sandbox / "dir"));
    EXPECT_FALSE(files().readString("dir"));
    EXPECT_FALSE(files().isFileExist("dir"));
    EXPECT_TRUE(files().isDirectoryExist("dir"));
}

TEST(FilesTest, ListingIsSortedFilteredAndLeavesTheWorkingDirectory) {
    FilesSandbox sandbox;
    const std::string dir = sandbox / "list";
    ASSERT_TRUE(files().createDirectories(dir + "/sub"));
    writeFile(dir + "/b.txt", "b");
    writeFile(dir + "/a.txt", "a");
    writeFile(dir + "/.hidden", "h");
    // Links to a regular file, yet the RegularFile filter below leaves it out: an entry is judged
    // by itself and not by its target.
    ASSERT_EQ(::symlink("a.txt", (dir + "/link").c_str()), 0);
    const auto cwd = std::filesystem::current_path();

    EXPECT_EQ(files().listDirectory(dir),
              (std::vector<std::string>{".hidden", "a.txt", "b.txt", "link", "sub"}));
    EXPECT_EQ(files().listDirectory("list", Files::EntryKind::RegularFile),
              (std::vector<std::string>{".hidden", "a.txt", "b.txt"}));
    EXPECT_EQ(files().listDirectory(dir, Files::EntryKind::Directory), std::vector<std::string>{"sub"});
    // A missing directory looks the same as an empty one to the caller.
    EXPECT_TRUE(files().listDirectory(dir + "/missing").empty());
    EXPECT_EQ(std::filesystem::current_path(), cwd);
}

TEST(FilesTest, DirectoriesAreCreatedAlongThePathAndRemovedWithoutFollowingLinks) {
    FilesSandbox sandbox;
    EXPECT_TRUE(files().createDirectories(sandbox / "a/b/c"));
    // A directory that already exists counts as success, with or without the trailing '/'.
    EXPECT_TRUE(files().createDirectories(sandbox / "a/b/c/"));  // already there
    EXPECT_TRUE(files().isDirectoryExist(sandbox / "a/b/c"));
    writeFile(sandbox / "file", "x");
    // A regular file in the middle of the path cannot become a directory.
    EXPECT_FALSE(files().createDirectories(sandbox / "file/sub"));
    EXPECT_FALSE(files().createDirectories(""));

    TempDir outside;
    writeFile(outside / "keep", "kept");
    writeFile(sandbox / "a/b/c/f", "gone");
    // Plants a link to a directory outside the tree. Removal must delete the link itself;
    // following it would delete "keep".
    ASSERT_EQ(::symlink(outside.path().c_str(), (sandbox / "a/b/outside").c_str()), 0);
    EXPECT_TRUE(files().removeDirectory(sandbox / "a"));
    EXPECT_FALSE(std::filesystem::exists(sandbox / "a"));
    EXPECT_EQ(readFile(outside / "keep"), "kept");
    // Removing what is no longer there reports false, as does naming a regular file.
    EXPECT_FALSE(files().removeDirectory(sandbox / "a"));
    EXPECT_FALSE(files().removeDirectory(sandbox / "file"));
    EXPECT_TRUE(std::filesystem::exists(sandbox / "file"));
}

TEST(FilesTest, RelativeWritesActInTheWorkingDirectory) {
    FilesSandbox sandbox;
    TempDir work;
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    const bool created = files().createDirectories("out/shots");
    const bool written = files().writeStringAtomically("out/shots/frame.png", "png");
    // Goes back before checking, so the process does not stay in a directory that is about to be
    // deleted.
    std::filesystem::current_path(saved);
    EXPECT_TRUE(created);
    EXPECT_TRUE(written);
    EXPECT_EQ(readFile(work / "out/shots/frame.png"), "png");
    // The writable directory plays no part in relative writes.
    EXPECT_FALSE(std::filesystem::exists(sandbox / "out"));
}

TEST(FilesTest, RemoveFileRemovesOnlyFilesOnce) {
    FilesSandbox sandbox;
    writeFile(sandbox / "x", "x");
    EXPECT_TRUE(files().removeFile(sandbox / "x"));
    // The second call finds nothing, so true means that this call removed the file.
    EXPECT_FALSE(files().removeFile(sandbox / "x"));
    ASSERT_TRUE(files().createDirectories(sandbox / "d"));
    EXPECT_FALSE(files().removeFile(sandbox / "d"));
    EXPECT_TRUE(files().isDirectoryExist("d"));
}

}  // namespace

namespace {

TEST(FilesTest, SafeRelativePathsStayBelowTheirRoot) {
    struct Case {
        std::string path;
        bool safe;
    };
    // Only a whole component ".." is refused, so "a..b/..c" passes. "res/.." is refused although
    // it would end at the root itself, and the empty path passes as the root.
    const Case cases[] = {
        {"", true},
        {"a.txt", true},
        {"res/icons/a.png", true},
        {"a..b/..c", true},
        {"./a", true},
        {"/etc/passwd", false},
        {"..", false},
        {"../a", false},
        {"res/../../a", false},
        {"res/..", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        // Prints the path quoted and escaped, so the empty case and the one with a zero byte stay
        // readable in a failure message.
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(engine::Files::isSafeRelativePath(c.path), c.safe);
    }
}

}  // namespace
