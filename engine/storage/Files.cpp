/*
 * Finds, reads, replaces, lists and removes files for the engine through POSIX calls, some of them
 * Linux-only. Names to read or list go through fullPathForFilename, which tries the resource roots
 * and then the writable directory, while paths to change pass resolveForWrite and reach the system
 * as given. The Beneath methods walk down from a root one component at a time and act on the
 * directory descriptor they end with. Both ways of writing meet in writeAtomicallyAt and both ways
 * of reading in readWholeFd. One mutex covers the writable path, its created flag and the resource
 * roots; the getters hand out copies, so lookups run without the lock.
 */
#include "engine/storage/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Random.h"

namespace engine {

namespace {

// "a" becomes "a/" and "a/" stays as it is. An empty path stays empty, because adding a slash
// would turn it into the root directory.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

bool hasZeroByte(std::string_view path) {
    return path.find('\0') != std::string_view::npos;
}

// Compares whole components, so "a/../b" is caught while "a/..b" passes. For "a/.." the second
// round starts at 2, finds no further slash and compares the last two characters.
bool hasDotDotComponent(std::string_view path) {
    std::size_t start = 0;
    // With a trailing slash, start reaches path.size(); the component is then empty and the next
    // step ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

std::string errnoText(int error) {
    return std::strerror(error);
}

std::string currentDirectory() {
    std::string buffer(4096, '\0');
    // Fails too when the directory's name does not fit the buffer. The "/" keeps the result
    // absolute and non-empty, which the callers that append to it rely on.
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// A relative HOME is passed over in favour of the password database. The entry from getpwuid lives
// in storage the library may reuse, so it is copied into the returned string at once.
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && isAbsolute(home)) return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return currentDirectory();
}

std::string defaultWritablePath() {
    if (const char* dir = std::getenv("FENWARO_WRITABLE_DIR"); dir != nullptr && *dir != '\0') {
        // Made absolute now, so a later change of the working directory does not move it.
        return withSlash(isAbsolute(dir) ? std::string(dir) : currentDirectory() + "/" + dir);
    }
    // A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && isAbsolute(xdg)) {
        // "/data" and "/data/" both give "/data/fenwaro/".
        return withSlash(std::string(xdg)) + "fenwaro/";
    }
    return withSlash(homeDirectory()) + ".local/share/fenwaro/";
}

// Empty items are skipped: "/a::b" gives "/a/" and "b/". Relative items stay relative, so they
// follow the working directory at the time of each lookup.
std::vector<std::string> defaultResourceRoots() {
    std::vector<std::string> roots;
    const char* list = std::getenv("FENWARO_RESOURCE_DIRS");
    if (list == nullptr) return roots;
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // Without a further colon the count is npos, and substr takes all that is left.
        const std::string_view item = rest.substr(0, colon);
        if (!item.empty()) roots.push_back(withSlash(std::string(item)));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return roots;
}

// stat follows symbolic links, so isRegular and isDirectory judge the target of a link, not the
// link itself.
bool statPath(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0;
}

bool isRegular(const std::string& path) {
    struct stat st;
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

// One write may take only part of the data, so the loop moves on by the count returned and asks
// again. EINTR is retried; on another error errno is left for the caller's message.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads a whole regular file into any byte container, taking ownership of `fd`. The size from fstat is
// only a hint: the loop reads to the end, so a file that grows or shrinks meanwhile is still read
// consistently.
template <typename Container>
std::optional<Container> readWholeFd(int fd, const std::string& path) {
    struct stat st;
    // The check is made on the open descriptor, not on the path, so the file checked is the file
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log(LogLevel::Warning, "Files: not a regular file: " + path);
        return std::nullopt;
    }
    Container out;
    std::size_t used = 0;
    out.resize(static_cast<std::size_t>(st.st_size) + 1);  // +1 to see the end in one read
    for (;;) {
        // The buffer must have room before each read, since a read of zero bytes returns 0 and
        // would look like the end. A 10-byte file starts with 11 bytes: the first read gives 10,
        // the second gives 0. Had the file grown and filled all 11, the buffer would become 11 * 2
        // + 4096 = 4118.
        if (used == out.size()) out.resize(out.size() * 2 + 4096);
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            log(LogLevel::Warning, "Files: cannot read " + path + ": " + errnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Cuts off the spare room, so the size of the result is exactly the number of bytes read.
    out.resize(used);
    return out;
}

// ENOENT and ENOTDIR are not logged: a missing file is an ordinary answer, which callers see as
// nullopt.
void warnOpenFailure(const std::string& path, int error) {
    if (error == ELOOP) {
        log(LogLevel::Warning, "Files: refused to follow a symbolic link at " + path);
    } else if (error != ENOENT && error != ENOTDIR) {
        log(LogLevel::Warning, "Files: cannot open " + path + ": " + errnoText(error));
    }
}

// Follows symbolic links, unlike readBytesBeneath. The descriptor belongs to readWholeFd once
// passed on, so it must not be closed here.
template <typename Container>
std::optional<Container> readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        warnOpenFailure(path, errno);
        return std::nullopt;
    }
    return readWholeFd<Container>(fd, path);
}

// Closes a descriptor when it goes out of scope.
struct FdCloser {
    // -1 means there is nothing to close, so the result of a failed open can be stored directly.
    // Do not copy the struct: both copies would close the same descriptor.
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// The directory `relative` below `root`, opened without following any symbolic link below `root`:
// each component is opened on its own with O_NOFOLLOW, so a link planted in the tree cannot lead
// outside it. With `create`, missing components are made with `mode`. -1 with errno set on failure
// (ELOOP for a link, EPERM for a ".." component).
int openDirectoryBeneath(const std::string& root, std::string_view relative, bool create, mode_t mode) {
    // Links in the root path itself are followed, as O_NOFOLLOW is absent here. An empty relative
    // path skips the loop and returns this descriptor.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && !relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        relative.remove_prefix(slash == std::string_view::npos ? relative.size() : slash + 1);
        // "a//b" splits into "a", "" and "b"; the empty part and "." stay in the same directory.
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            ::close(fd);
            errno = EPERM;
            return -1;
        }
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST is accepted because another process may create the name between the two
            // calls. The second openat still refuses it if it is a link or not a directory.
            if (::mkdirat(fd, name.c_str(), mode) == 0 || errno == EEXIST) {
                next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            }
        }
        // O_DIRECTORY | O_NOFOLLOW on a link gives ENOTDIR on some kernels; say what it was.
        if (next < 0 && errno == ENOTDIR) {
            struct stat st;
            if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                errno = ELOOP;
        }
        // close may change errno, and the caller needs the reason openat failed. The parent is
        // closed in either case; a failed step leaves fd at -1, which ends the loop and is
        // returned.
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
    }
    return fd;
}

// Splits "a/b/c" into the directory "a/b" and the name "c".
std::pair<std::string_view, std::string_view> splitLeaf(std::string_view relative) {
    // Trailing slashes are dropped first, so "a/b/" splits like "a/b" into "a" and "b". Both views
    // point into the argument's text, which must outlive them; "" and "/" give two empty views.
    while (!relative.empty() && relative.back() == '/')
        relative.remove_suffix(1);
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string_view::npos) return {{}, relative};
    return {relative.substr(0, slash), relative.substr(slash + 1)};
}

// "f" gives ".", "a/f" gives "a" and "/f" gives "/". Without the case for slash 0, "/f" would give
// an empty path, which open rejects.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The name stays in the target's directory because rename works only within one file system. The
// counter separates writes of one process. temporaryOwner parses this format, so the two must
// change together.
std::string temporaryNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::uint32_t random = 0;
    secureRandomBytes(&random, sizeof random);
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    char suffix[64];
    // With process id 42, the first name for "save" may be ".save.tmp-42-0-1a2b3c4d".
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%08x", static_cast<long>(::getpid()), counter++,
                  static_cast<unsigned>(random));
    return dir + "." + base + suffix;
}

// remove deletes files and empty directories alike, so it works only in a walk that visits the
// contents first. The non-zero result on failure stops nftw.
int removeEntry(const char* path, const struct stat*, int, FTW*) {
    return ::remove(path) == 0 ? 0 : -1;
}

// The atomic write of `name` in the open directory `dirFd`; `shown` names it in logs.
bool writeAtomicallyAt(int dirFd, const std::string& name, const std::string& shown, const void* data,
                       std::size_t size, bool ownerOnly) {
    // A null pointer is accepted with size 0, which writes an empty file.
    if (size > 0 && data == nullptr) {
        log(LogLevel::Error, "Files: no data given for " + shown);
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The umask is taken off by the system: 0666 with umask 022 gives 0644.
    const mode_t mode = ownerOnly ? 0600 : 0666;
    std::string temp;
    int fd = -1;
    auto fail = [&](const char* what) {
        // Saved first, because the close and unlinkat below may overwrite it. The lambda sees fd
        // and temp by reference, so they must always tell the truth: -1 when nothing is open,
        // empty when no name of ours exists.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (!temp.empty()) ::unlinkat(dirFd, temp.c_str(), 0);
        log(LogLevel::Error, std::string("Files: ") + what + " " + shown + ": " + errnoText(error));
        return false;
    };
    // The umask may have taken the owner's write bit too; owner-only means exactly 0600.
    auto fill = [&] {
        if (ownerOnly && ::fchmod(fd, 0600) != 0) return fail("cannot set permissions of");
        if (!writeAll(fd, bytes, size)) return fail("cannot write");
        // The contents must reach the disk before the rename does; otherwise a power loss could
        // leave the new name on an incomplete file.
        if (::fsync(fd) != 0) return fail("cannot flush");
        return true;
    };

    // Unnamed until it is complete, so a crash while writing leaves nothing behind. Linking it needs
    // /proc (linkat with AT_EMPTY_PATH needs a privilege); without either, a named temporary is used.
    static std::atomic<bool> unnamedWorks{true};
    // Shared by all writes in the process: one failure to create or link an unnamed file turns
    // this way off for every directory. Relaxed order is enough, as no other data depends on the
    // flag.
    if (unnamedWorks.load(std::memory_order_relaxed)) {
        fd = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // These four errors are taken as no support for O_TMPFILE here and lead on to the named
        // temporary. Others, such as ENOSPC, end the write.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            return fail("cannot create a temporary file beside");
        }
        if (fd >= 0) {
            if (!fill()) return false;
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            for (int attempt = 0; attempt < 8; ++attempt) {
                temp = temporaryNameBeside(name);
                // The entry in /proc is itself a link, so AT_SYMLINK_FOLLOW is needed to link the
                // open file. linkat cannot replace an existing name, hence a temporary name first
                // and the rename later.
                if (::linkat(AT_FDCWD, self.c_str(), dirFd, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
                // Only a name clash is worth another random name; other errors would repeat.
                const bool taken = errno == EEXIST;
                temp.clear();
                if (!taken) break;
            }
            // No link was made, so the unnamed file is dropped, and the data is written again from
            // the start through a named temporary.
            if (temp.empty()) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0) unnamedWorks.store(false, std::memory_order_relaxed);
    }
    if (fd < 0) {
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            temp = temporaryNameBeside(name);
            // O_EXCL makes sure the file is newly created by this call, never one that was already
            // there.
            fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) {
            // No file was created, so temp is cleared; otherwise fail would unlink a name that
            // belongs to another writer.
            temp.clear();
            return fail("cannot create a temporary file beside");
        }
        if (!fill()) return false;
    }

    const int closed = ::close(fd);
    // Reset before the result is checked, so fail does not close the number again; another thread
    // may already have been given it.
    fd = -1;
    if (closed != 0) return fail("cannot close");
    // Replaces a link at `name` itself, never what it points to.
    if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) return fail("cannot replace");
    // The rename itself reaches the disk only with the directory.
    ::fsync(dirFd);
    return true;
}

// Temporary names of our own: ".<name>.tmp-<pid>-<counter>-<8 hex digits>". The writer's process id, or
// 0 for any other name.
long temporaryOwner(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return 0;
    // The last tag counts, so a base name that itself holds ".tmp-" still parses. A tag below 2
    // would mean there is no base name between the dot and the tag.
    const std::size_t tag = name.rfind(".tmp-");
    if (tag == std::string_view::npos || tag < 2) return 0;
    std::string_view rest = name.substr(tag + 5);
    long pid = 0;
    std::size_t i = 0;
    for (; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])); ++i)
        pid = pid * 10 + (rest[i] - '0');
    // In ".save.tmp-42-0-1a2b3c4d" the tag is at 5 and i ends at 2, with pid 42. At most nine
    // digits are accepted, a value that fits pid_t.
    if (i == 0 || i > 9 || i >= rest.size() || rest[i] != '-') return 0;
    rest.remove_prefix(i + 1);
    const std::size_t dash = rest.find('-');
    // The rest is now "0-1a2b3c4d": dash is 1, and 10 - 1 - 1 leaves the 8 hex digits required.
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 8) return 0;
    for (std::size_t k = 0; k < dash; ++k)
        if (!std::isdigit(static_cast<unsigned char>(rest[k]))) return 0;
    for (char c : rest.substr(dash + 1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    return pid;
}

// Removes temporaries left by writers that died mid-write (a process that no longer exists).
int removeStaleTemporary(const char* path, const struct stat* st, int type, FTW* ftw) {
    // Each return here is 0, because any other value would stop the walk before the remaining
    // files are seen.
    if (type != FTW_F || !S_ISREG(st->st_mode)) return 0;
    // base is the offset of the last component, so only the file name is parsed.
    const long pid = temporaryOwner(path + ftw->base);
    // Files of this process are kept, since another thread may be writing one right now.
    if (pid <= 0 || pid == ::getpid()) return 0;
    // Signal 0 only tests whether the process exists. EPERM also means that it does, under another
    // user, so ESRCH alone counts as gone.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return 0;
    if (::unlink(path) == 0)
        log(LogLevel::Info, std::string("Files: removed a stale temporary file ") + path);
    return 0;
}

// Names in the open directory `dir` (closed here), sorted.
std::vector<std::string> listOpenDirectory(DIR* dir, Files::EntryKind kind) {
    std::vector<std::string> names;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Unfinished writes are hidden, so a caller does not take a temporary for a real file.
        if (name == "." || name == ".." || temporaryOwner(name) != 0) continue;
        if (kind != Files::EntryKind::Any) {
            unsigned char type = entry->d_type;
            // Some file systems do not fill in d_type, and then the entry has to be examined. A
            // link or device stays DT_UNKNOWN and so matches neither filter.
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
            }
            if (kind == Files::EntryKind::RegularFile && type != DT_REG) continue;
            if (kind == Files::EntryKind::Directory && type != DT_DIR) continue;
        }
        // The name is copied because the next readdir may overwrite the entry.
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

Files& Files::getInstance() {
    static Files instance;
    return instance;
}

namespace {
// Puts the singleton back to its initial state. The environment is read again: at once for the
// roots, and at the next use for the writable path.
void resetFiles() {
    Files& files = Files::getInstance();
    files.setWritablePath({});
    files.setResourceRoots(defaultResourceRoots());
}
ResetOnTestStart gReset{"Files", &resetFiles};
}  // namespace

// The writable path stays empty here, so a setWritablePath call before first use keeps the default
// directory from being created.
Files::Files() : mResourceRoots(defaultResourceRoots()) {}

// Resolves and creates under the lock, so threads that arrive together do this once. The path is
// returned even when creation failed; the flag then stays false and the next call tries again.
std::string Files::writableRoot() const {
    std::lock_guard lock(mMutex);
    if (mWritablePath.empty()) mWritablePath = defaultWritablePath();
    if (!mWritableCreated) {
        // Owner-only: the settings in it hold the player's identity and session.
        int error = 0;
        // Makes one prefix at a time, starting at 1 so that "/" itself is not tried. "/a/b/" gives
        // "/a", "/a/b" and, at the end, "/a/b/", where EEXIST is harmless.
        for (std::size_t i = 1; i <= mWritablePath.size() && error == 0; ++i) {
            if (i < mWritablePath.size() && mWritablePath[i] != '/') continue;
            if (::mkdir(mWritablePath.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) error = errno;
        }
        // mkdir reports EEXIST for a plain file too, so the type of the final path is checked
        // separately.
        if (error == 0 && isDirectory(mWritablePath)) {
            mWritableCreated = true;
            // Writers killed mid-write on a file system without unnamed temporaries left these.
            ::nftw(mWritablePath.c_str(), removeStaleTemporary, 16, FTW_PHYS);
        } else {
            // With error still 0 the path exists but is not a directory, hence the ENOTDIR text.
            logOnce(LogLevel::Error, "files-writable:" + mWritablePath,
                    "Files: cannot create the writable directory " + mWritablePath + ": " +
                        errnoText(error != 0 ? error : ENOTDIR));
        }
    }
    return mWritablePath;
}

std::string Files::getWritablePath() const {
    return writableRoot();
}

void Files::setWritablePath(const std::string& path) {
    std::lock_guard lock(mMutex);
    if (path.empty()) {
        mWritablePath.clear();
    } else {
        mWritablePath = withSlash(isAbsolute(path) ? path : currentDirectory() + "/" + path);
    }
    // The new directory is not touched here; the next writableRoot call creates it and clears
    // stale temporaries from it.
    mWritableCreated = false;
}

// Takes the list by value and adds the slashes before locking, so the lock covers only the move.
// An empty root stays empty and so means the working directory.
void Files::setResourceRoots(std::vector<std::string> roots) {
    for (auto& root : roots)
        root = withSlash(std::move(root));
    std::lock_guard lock(mMutex);
    mResourceRoots = std::move(roots);
}

std::vector<std::string> Files::getResourceRoots() const {
    std::lock_guard lock(mMutex);
    return mResourceRoots;
}

bool Files::isSafeRelativePath(std::string_view path) {
    return !hasZeroByte(path) && (path.empty() || path.front() != '/') && !hasDotDotComponent(path);
}

std::string Files::fullPathForFilename(const std::string& name) const {
    if (hasZeroByte(name)) return {};
    // Existence is not checked for an absolute path, so a non-empty result does not prove that the
    // file is there.
    if (isAbsolute(name)) return name;
    // Relative names come from game code and from downloaded lists; they must stay below their root.
    if (name.empty() || !isSafeRelativePath(name)) {
        logOnce(LogLevel::Warning, "files-refused:" + name, "Files: refused a name that leaves its root");
        return {};
    }
    struct stat st;
    // Loops over a copy. The mutex is not recursive and writableRoot locks it again below, so it
    // must not be held across this method.
    for (const auto& root : getResourceRoots()) {
        std::string candidate = root + name;
        if (statPath(candidate, st)) return candidate;
    }
    // Reached only when no resource root has the name, so a packaged file wins over one of the
    // same name in the writable directory.
    std::string candidate = writableRoot() + name;
    if (statPath(candidate, st)) return candidate;
    return {};
}

// An empty path comes back empty, which callers treat like a refusal. Relative paths and ".." are
// passed on unchanged.
std::string Files::resolveForWrite(const std::string& path) const {
    if (hasZeroByte(path)) {
        log(LogLevel::Error, "Files: refused a path holding a zero byte");
        return {};
    }
    return path;
}

// The first match decides: a directory of that name in an earlier root gives false even if a later
// root holds a file.
bool Files::isFileExist(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    return !full.empty() && isRegular(full);
}

bool Files::isDirectoryExist(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    return !full.empty() && isDirectory(full);
}

std::optional<std::vector<std::uint8_t>> Files::readBytes(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    return readWhole<std::vector<std::uint8_t>>(full);
}

std::optional<std::string> Files::readString(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    return readWhole<std::string>(full);
}

bool Files::writeBytesAtomically(const std::string& path, const void* data, std::size_t size,
                                 bool ownerOnly) const {
    const std::string full = resolveForWrite(path);
    if (full.empty()) return false;
    // "dir/" has no file name to rename onto.
    if (full.back() == '/') {
        log(LogLevel::Error, "Files: cannot write a file at a directory path: " + full);
        return false;
    }
    const std::size_t slash = full.find_last_of('/');
    // The temporary file, the rename and the final flush all use this one descriptor, so they stay
    // in the same directory even if its path is changed meanwhile.
    FdCloser dir{::open(parentOf(full).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) {
        log(LogLevel::Error, "Files: cannot open the directory of " + full + ": " + errnoText(errno));
        return false;
    }
    return writeAtomicallyAt(dir.fd, slash == std::string::npos ? full : full.substr(slash + 1), full, data,
                             size, ownerOnly);
}

// Passes the length along, so zero bytes inside the text are written too.
bool Files::writeStringAtomically(const std::string& path, const std::string& text, bool ownerOnly) const {
    return writeBytesAtomically(path, text.data(), text.size(), ownerOnly);
}

bool Files::removeFile(const std::string& path) const {
    const std::string full = resolveForWrite(path);
    if (full.empty()) return false;
    if (::unlink(full.c_str()) == 0) return true;
    // A missing file gives false without a log line; other failures are logged.
    if (errno != ENOENT) log(LogLevel::Warning, "Files: cannot remove " + full + ": " + errnoText(errno));
    return false;
}

bool Files::createDirectories(const std::string& path, unsigned mode) const {
    const std::string full = resolveForWrite(path);
    if (full.empty()) return false;
    // "a/b" creates "a" at i = 1 and "a/b" at i = 3, the end of the string.
    for (std::size_t i = 1; i <= full.size(); ++i) {
        if (i < full.size() && full[i] != '/') continue;
        const std::string prefix = full.substr(0, i);
        if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            log(LogLevel::Warning, "Files: cannot create " + prefix + ": " + errnoText(errno));
            return false;
        }
    }
    // EEXIST was accepted above even for a plain file, so the result is checked here. A link to a
    // directory passes.
    if (!isDirectory(full)) {
        log(LogLevel::Warning, "Files: not a directory: " + full);
        return false;
    }
    return true;
}

bool Files::removeDirectory(const std::string& path) const {
    std::string full = resolveForWrite(path);
    // With a trailing slash lstat would follow a link to its target, and the check below could not
    // refuse it. A lone "/" is kept so that the next line can refuse it.
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    if (full.empty() || full == "/") return false;
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // FTW_DEPTH visits the contents before their directory, which must be empty to be removed;
    // FTW_PHYS reports links without following them. A failure stops the walk, and what was
    // removed by then stays removed.
    if (::nftw(full.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0) {
        log(LogLevel::Warning, "Files: cannot remove all of " + full + ": " + errnoText(errno));
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> Files::readBytesBeneath(const std::string& root,
                                                                 const std::string& relative) const {
    if (hasZeroByte(relative)) return std::nullopt;
    const auto [dir, name] = splitLeaf(relative);
    // Used only in messages; root and relative are joined without adding a slash.
    const std::string shown = root + relative;
    FdCloser parent{openDirectoryBeneath(root, dir, false, 0)};
    // The name is empty when relative is "" or only slashes. A last component of ".." needs no
    // test here: it opens a directory, which readWholeFd refuses.
    if (parent.fd < 0 || name.empty()) {
        if (parent.fd < 0) warnOpenFailure(shown, errno);
        return std::nullopt;
    }
    // The view is not zero-terminated at its end: for "a/f/" the name is "f", but the text behind
    // it runs on. The copy gives openat a proper string.
    const int fd = ::openat(parent.fd, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        warnOpenFailure(shown, errno);
        return std::nullopt;
    }
    return readWholeFd<std::vector<std::uint8_t>>(fd, shown);
}

bool Files::writeBytesAtomicallyBeneath(const std::string& root, const std::string& relative,
                                        const void* data, std::size_t size, bool ownerOnly) const {
    const std::string shown = root + relative;
    const auto [dir, name] = splitLeaf(relative);
    // splitLeaf ignores a trailing slash, so "a/f/" has to be refused separately. back() needs a
    // non-empty string, which the name.empty() test before it ensures.
    if (hasZeroByte(relative) || name.empty() || name == "." || name == ".." || relative.back() == '/') {
        log(LogLevel::Error, "Files: cannot write a file at " + shown);
        return false;
    }
    FdCloser parent{openDirectoryBeneath(root, dir, false, 0)};
    if (parent.fd < 0) {
        log(LogLevel::Error, "Files: cannot open the directory of " + shown + ": " + errnoText(errno));
        return false;
    }
    return writeAtomicallyAt(parent.fd, std::string(name), shown, data, size, ownerOnly);
}

bool Files::removeFileBeneath(const std::string& root, const std::string& relative) const {
    if (hasZeroByte(relative)) return false;
    const auto [dir, name] = splitLeaf(relative);
    if (name.empty() || name == "." || name == "..") return false;
    FdCloser parent{openDirectoryBeneath(root, dir, false, 0)};
    if (parent.fd < 0) return false;
    const std::string leaf(name);
    struct stat st;
    // Examines the entry itself, so a link to a directory goes on to be removed while a real
    // directory is refused.
    if (::fstatat(parent.fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
        return false;
    // A link is removed itself; what it points to is left alone.
    if (::unlinkat(parent.fd, leaf.c_str(), 0) == 0) return true;
    log(LogLevel::Warning, "Files: cannot remove " + root + relative + ": " + errnoText(errno));
    return false;
}

bool Files::createDirectoriesBeneath(const std::string& root, const std::string& relative,
                                     unsigned mode) const {
    if (hasZeroByte(relative)) return false;
    // The walk creates what is missing, and the descriptor it returns serves only as proof of
    // success. The mode, less the umask, applies to new directories; existing ones keep theirs.
    FdCloser dir{openDirectoryBeneath(root, relative, true, static_cast<mode_t>(mode))};
    if (dir.fd < 0) {
        log(LogLevel::Warning, "Files: cannot create " + root + relative + ": " + errnoText(errno));
        return false;
    }
    return true;
}

std::optional<Files::EntryKind> Files::entryKindBeneath(const std::string& root,
                                                        const std::string& relative) const {
    if (hasZeroByte(relative)) return std::nullopt;
    const auto [dir, name] = splitLeaf(relative);
    FdCloser parent{openDirectoryBeneath(root, dir, false, 0)};
    if (parent.fd < 0) return std::nullopt;
    // For "" or "." the open parent is the entry itself: "a/." splits into "a" and ".", and "a"
    // has just been opened as a directory.
    if (name.empty() || name == ".") return EntryKind::Directory;
    struct stat st;
    if (name == ".." || ::fstatat(parent.fd, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (S_ISREG(st.st_mode)) return EntryKind::RegularFile;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    return EntryKind::Any;
}

std::vector<std::string> Files::listDirectoryBeneath(const std::string& root, const std::string& relative,
                                                     EntryKind kind) const {
    if (hasZeroByte(relative)) return {};
    const int fd = openDirectoryBeneath(root, relative, false, 0);
    if (fd < 0) return {};
    // On success the stream owns the descriptor and closedir releases it, so it is closed by hand
    // only when fdopendir fails.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return {};
    }
    return listOpenDirectory(dir, kind);
}

// Lists only the first match of the lookup; directories of the same name in several roots are not
// merged.
std::vector<std::string> Files::listDirectory(const std::string& path, EntryKind kind) const {
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return {};
    DIR* dir = ::opendir(full.c_str());
    if (dir == nullptr) return {};
    return listOpenDirectory(dir, kind);
}

}  // namespace engine
