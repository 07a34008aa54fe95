#pragma once

#include <string>

#include "engine/storage/Files.h"
#include "engine/testing/TestWorld.h"

namespace fwtest {

// The test's own writable directory (every test has one; see engine/testing/TestWorld) as the engine's
// writable path, with no resource roots, so a name resolves only there. The world's reset puts both
// back after the test.
class FilesSandbox {
public:
    FilesSandbox() : mPath(engine::Files::getInstance().getWritablePath()) {
        engine::Files::getInstance().setResourceRoots({});
    }
    FilesSandbox(const FilesSandbox&) = delete;
    FilesSandbox& operator=(const FilesSandbox&) = delete;

    // Ends with '/'.
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + name; }
    const FilesSandbox& dir() const { return *this; }

private:
    std::string mPath;
};

}  // namespace fwtest
