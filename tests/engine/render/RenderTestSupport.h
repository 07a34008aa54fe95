#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/storage/Files.h"

namespace rendertest {

// A fresh directory used as the only resource root, removed afterwards.
class ResourceDir {
public:
    ResourceDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fw-render-XXXXXX").string();
        mPath = ::mkdtemp(pattern.data());
        mPath += '/';
        mOldRoots = engine::Files::getInstance().getResourceRoots();
        engine::Files::getInstance().setResourceRoots({mPath});
    }
    ~ResourceDir() {
        engine::Files::getInstance().setResourceRoots(mOldRoots);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& path() const { return mPath; }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(mPath + name).parent_path());
        std::ofstream(mPath + name, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::string mPath;
    std::vector<std::string> mOldRoots;
};

// RGBA pixels of one colour.
inline std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                       std::uint8_t a = 255) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4)
        px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
    return px;
}

inline std::vector<std::uint8_t> pngOf(int w, int h, const std::vector<std::uint8_t>& rgba) {
    return engine::Image::encodePng(w, h, rgba.data());
}

// Collects log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, std::string_view line) { mLines.emplace_back(line); });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    const std::vector<std::string>& lines() const { return mLines; }
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : mLines)
            n += l.find(part) != std::string::npos;
        return n;
    }

private:
    std::vector<std::string> mLines;
};

}  // namespace rendertest
