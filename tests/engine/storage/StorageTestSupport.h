/*
 * Isolates storage tests from the machine and from each other with a temporary directory,
 * whole-file helpers, a log collector and a sandbox for the Files singleton. The collector and the
 * sandbox change process-wide state when built and undo it when destroyed, so they belong in a
 * local variable or a fixture member.
 */
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/Files.h"

namespace storage_test {

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fw-storage-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why it gets the string's writable
        // buffer.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        // The trailing slash lets operator/ join names by plain concatenation.
        mPath = pattern + "/";
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + name; }

private:
    std::string mPath;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back as
    // soon as this returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Copies raw bytes, NULs included; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline unsigned permissions(const std::string& path) {
    // Zeroed so that a failed stat yields 0.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Collects log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps a pointer to this object, so the object must stay where it is while
        // installed.
        engine::setLogSink([this](engine::LogLevel level, std::string_view m) {
            lines.emplace_back(m);
            levels.push_back(level);
        });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    bool contains(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
    std::vector<engine::LogLevel> levels;
};

// Points Files at a temporary writable directory and no resource roots, and puts everything back.
class FilesSandbox {
public:
    // The roots are saved in the initializer list, before the body clears them.
    FilesSandbox() : mSavedRoots(engine::Files::getInstance().getResourceRoots()) {
        engine::Files::getInstance().setWritablePath(mDir.path());
        engine::Files::getInstance().setResourceRoots({});
    }
    ~FilesSandbox() {
        engine::Files::getInstance().setWritablePath({});
        engine::Files::getInstance().setResourceRoots(mSavedRoots);
    }
    const TempDir& dir() const { return mDir; }

private:
    // Members are destroyed after the destructor body, so Files has already been pointed elsewhere
    // when the directory is deleted.
    TempDir mDir;
    std::vector<std::string> mSavedRoots;
};

}  // namespace storage_test
