/*
 * Supplies render tests with files and pixels. A usual chain is solid for the RGBA bytes, pngOf to
 * encode them and ResourceDir::write to store them, after which the engine can load the file by
 * its name relative to the root.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/storage/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace rendertest {

// A fresh directory used as the only resource root (the test world puts the roots back).
class ResourceDir {
public:
    ResourceDir() { engine::Files::getInstance().setResourceRoots({mDir.path()}); }
    const std::string& path() const { return mDir.path(); }

    // The name is appended to path() without a separator, so path() has to end in one. Parent
    // directories are made first because an ofstream does not create them.
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path() + name).parent_path());
        std::ofstream(path() + name, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }

private:
    // Initialised before the constructor body runs, so its path is ready when the roots are set.
    fwtest::TempDir mDir{"fw-render"};
};

// RGBA pixels of one colour.
inline std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                       std::uint8_t a = 255) {
    // The cast comes first so the product is computed in size_t; 3 x 2 pixels give 24 bytes.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4)
        px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
    return px;
}

inline std::vector<std::uint8_t> pngOf(int w, int h, const std::vector<std::uint8_t>& rgba) {
    return engine::Image::encodePng(w, h, rgba.data());
}

}  // namespace rendertest
