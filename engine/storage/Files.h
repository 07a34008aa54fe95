#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's file facility: the writable directory, packaged-resource lookup and whole-file reads and
// writes. Writes that matter go through a temporary file and a rename, so a crash leaves the old file.
//
// Paths: reads, existence checks and listings look a relative name up through fullPathForFilename (the
// resource roots, then the writable directory) and refuse one with a ".." component, which would escape
// its root. Writes, removals and directory creation take a path as the system does (relative to the
// working directory); callers place files in the writable directory with getWritablePath(). Any path
// holding a zero byte is refused: the system would see a shorter one.
class Files {
public:
    static Files& getInstance();

    // Directory the game may write (ends with '/'). Unless set, it is $FENWARO_WRITABLE_DIR, else
    // $XDG_DATA_HOME/fenwaro, else ~/.local/share/fenwaro. Created (owner-only) on first use.
    std::string getWritablePath() const;
    // An empty path goes back to the default above.
    void setWritablePath(const std::string& path);

    // Roots searched for packaged resources, in order (each ends with '/'). Unless set, the
    // ':'-separated list in $FENWARO_RESOURCE_DIRS.
    void setResourceRoots(std::vector<std::string> roots);
    std::vector<std::string> getResourceRoots() const;
    // Absolute paths are returned as they are; relative names are looked up in the resource roots and
    // then in the writable directory. Empty when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    // True when `path` stays below any root it is joined to: not absolute, no ".." component, no zero
    // byte. Names from downloaded lists are checked with it. The empty path is the root itself.
    static bool isSafeRelativePath(std::string_view path);

    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // The whole file; nullopt when it is missing, not a regular file or cannot be read.
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) const;
    std::optional<std::string> readString(const std::string& path) const;
    // Atomic: write to a temporary file beside `path`, fsync, rename over it. Owner-only (0600) when
    // asked, else 0666 less the umask. The parent directory must exist. False (and the old file intact)
    // on any error.
    [[nodiscard]] bool writeBytesAtomically(const std::string& path, const void* data, std::size_t size,
                                            bool ownerOnly = true) const;
    [[nodiscard]] bool writeStringAtomically(const std::string& path, const std::string& text,
                                             bool ownerOnly = true) const;
    // True when a file (not a directory) was removed.
    bool removeFile(const std::string& path) const;
    // Creates every missing directory along the path; true when it is a directory at the end.
    bool createDirectories(const std::string& path, unsigned mode = 0755) const;
    // Removes the directory and everything below it; symbolic links are removed, never followed.
    bool removeDirectory(const std::string& path) const;

    enum class EntryKind { Any, RegularFile, Directory };
    // Names (not paths) of the entries of a directory, without "." and "..", sorted. A kind filter
    // looks at the entry itself, not at what a symbolic link points to. The working directory is left
    // alone. Empty when the directory cannot be read.
    std::vector<std::string> listDirectory(const std::string& path, EntryKind kind = EntryKind::Any) const;

    // The same operations on `relative` below the directory `root`, never following a symbolic link
    // below `root`: each component is opened on its own without following links, so a link planted
    // inside (by a tampered download or another program) cannot lead a read, write, removal or listing
    // outside. A link met on the way fails the operation; a link as the last component is itself the
    // entry (a write or removal replaces or removes the link, not what it points to). `root` itself is
    // trusted as given. A ".." component is refused.
    std::optional<std::vector<std::uint8_t>> readBytesBeneath(const std::string& root,
                                                              const std::string& relative) const;
    [[nodiscard]] bool writeBytesAtomicallyBeneath(const std::string& root, const std::string& relative,
                                                   const void* data, std::size_t size,
                                                   bool ownerOnly = true) const;
    bool removeFileBeneath(const std::string& root, const std::string& relative) const;
    bool createDirectoriesBeneath(const std::string& root, const std::string& relative,
                                  unsigned mode = 0755) const;
    // What the entry is (Any for neither a file nor a directory: a link, for instance); nothing when
    // it is missing or cannot be reached.
    std::optional<EntryKind> entryKindBeneath(const std::string& root, const std::string& relative) const;
    std::vector<std::string> listDirectoryBeneath(const std::string& root, const std::string& relative,
                                                  EntryKind kind = EntryKind::Any) const;

private:
    Files();
    // The path a write, removal or creation acts on; empty when refused.
    std::string resolveForWrite(const std::string& path) const;
    std::string writableRoot() const;

    mutable std::mutex mMutex;
    mutable std::string mWritablePath;  // resolved lazily; empty until then
    mutable bool mWritableCreated = false;
    std::vector<std::string> mResourceRoots;
};

}  // namespace engine
