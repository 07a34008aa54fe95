/*
 * Gives a test a directory of its own, created in the constructor and deleted with its contents in
 * the destructor.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fwtest {

// A fresh directory under the system's temporary directory, removed afterwards. Paths end in '/'.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "fw-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp fills in the X characters in place, so pattern holds the real name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        mPath = pattern + "/";
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing, as a destructor needs.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    std::filesystem::path dir() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + name; }

private:
    std::string mPath;
};

}  // namespace fwtest
