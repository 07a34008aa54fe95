#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The engine's file facility: the writable directory, packaged-resource lookup and whole-file reads and
// writes. Writes that matter go through a temporary file and a rename, so a crash leaves the old file.
class Files {
public:
    static Files& getInstance();

    // Directory the game may write (ends with '/'). Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Roots searched for packaged resources, in order (each ends with '/').
    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getResourceRoots() const;
    // Absolute paths are returned as they are; relative names are looked up in the resource roots and
    // then in the writable directory. Empty when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;

    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) const;
    std::optional<std::string> readString(const std::string& path) const;
    // Atomic: write to a temporary file beside `path`, flush, rename over it. Owner-only permissions.
    [[nodiscard]] bool writeBytesAtomically(const std::string& path, const void* data, std::size_t size,
                                            bool ownerOnly = true) const;
    [[nodiscard]] bool writeStringAtomically(const std::string& path, const std::string& text,
                                             bool ownerOnly = true) const;
    bool removeFile(const std::string& path) const;
    // Creates every missing directory along the path.
    bool createDirectories(const std::string& path) const;
    bool removeDirectory(const std::string& path) const;
    // Names (not paths) of the entries of a directory, without "." and "..", sorted.
    std::vector<std::string> listDirectory(const std::string& path) const;

private:
    Files();
    std::string mWritablePath;
    std::vector<std::string> mResourceRoots;
};

}  // namespace engine
