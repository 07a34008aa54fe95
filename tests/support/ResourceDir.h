#pragma once

#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "tests/support/TempDir.h"

namespace fwtest {

// A temporary directory that is the only resource root while the object lives, for packaged files a
// test writes itself (layouts, atlases, fonts).
class ResourceDir {
public:
    ResourceDir() : mSaved(engine::Files::getInstance().getResourceRoots()) {
        engine::Files::getInstance().setResourceRoots({mDir.path()});
    }
    ~ResourceDir() { engine::Files::getInstance().setResourceRoots(mSaved); }
    ResourceDir(const ResourceDir&) = delete;
    ResourceDir& operator=(const ResourceDir&) = delete;

    // Writes `text` at `relativePath`, making its directories; false on failure.
    bool write(const std::string& relativePath, const std::string& text) const {
        auto& files = engine::Files::getInstance();
        const std::string path = mDir / relativePath;
        const auto slash = path.rfind('/');
        return files.createDirectories(path.substr(0, slash)) &&
               files.writeStringAtomically(path, text, false);
    }
    const std::string& path() const { return mDir.path(); }

private:
    TempDir mDir{"fw-res"};
    std::vector<std::string> mSaved;
};

}  // namespace fwtest
