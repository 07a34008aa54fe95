/*
 * Decodes PNG files, shrinks each by averaging blocks of pixels, and writes them as a grid into
 * one PNG. add() keeps just the shrunken tiles in memory, in the order of the calls, and save()
 * works out the cell size and the grid from them when it is called. Saving leaves the tiles alone,
 * so more can be added and the sheet saved again.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/FileContents.h"

namespace openingtest {

// Screenshots laid out in rows on one picture, each shrunk by a whole factor, so a person can look a
// whole flow over at once.
class ScreenSheet {
public:
    // Both values are used as divisors, so they must be at least 1.
    ScreenSheet(int columns, int shrink) : mColumns(columns), mShrink(shrink) {}

    // Adds the PNG at `path`; false when it cannot be read.
    bool add(const std::string& path) {
        const std::string bytes = fwtest::readFile(path);
        auto image = engine::Image::decode(bytes.data(), bytes.size());
        // A file that does not decode leaves the tiles as they were, so the numbering by size()
        // has no holes.
        if (!image) return false;
        mTiles.push_back(shrunk(*image));
        return true;
    }

    std::size_t size() const { return mTiles.size(); }

    bool save(const std::string& path) const {
        if (mTiles.empty()) return false;
        // Cells take the largest width and height found, so tiles of mixed sizes fit; a smaller
        // one sits at its cell's top left.
        int tileW = 0, tileH = 0;
        for (const engine::Image& t : mTiles)
            tileW = std::max(tileW, t.width), tileH = std::max(tileH, t.height);
        // Fewer tiles than columns narrow the sheet. The rows round up: 10 tiles in 4 columns give
        // (10 + 3) / 4 = 3.
        const int columns = std::min<int>(mColumns, static_cast<int>(mTiles.size()));
        const int rows = (static_cast<int>(mTiles.size()) + mColumns - 1) / mColumns;
        const int w = columns * (tileW + kGap) + kGap, h = rows * (tileH + kGap) + kGap;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0x60);
        for (std::size_t i = 0; i < mTiles.size(); ++i) {
            const engine::Image& t = mTiles[i];
            // With 4 columns, tile 5 lands in column 1 of row 1, both counted from 0.
            const int x0 = kGap + static_cast<int>(i % mColumns) * (tileW + kGap);
            const int y0 = kGap + static_cast<int>(i / mColumns) * (tileH + kGap);
            // Rows are copied singly because a row of the sheet is w pixels long and a tile's only
            // t.width.
            for (int y = 0; y < t.height; ++y)
                std::copy_n(&t.rgba[static_cast<std::size_t>(y * t.width) * 4],
                            static_cast<std::size_t>(t.width) * 4,
                            &rgba[(static_cast<std::size_t>(y0 + y) * w + x0) * 4]);
        }
        return engine::Image::savePng(path, w, h, rgba.data());
    }

private:
    static constexpr int kGap = 12;

    // The mean of each shrink x shrink block, opaque.
    engine::Image shrunk(const engine::Image& in) const {
        engine::Image out;
        // Whole division drops the pixels left over at the right and bottom: 721 wide by 2 gives
        // 360, and the last column is not read.
        out.width = in.width / mShrink;
        out.height = in.height / mShrink;
        out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    // An int holds the sum because several bytes added together pass 255.
                    int sum = 0;
                    for (int dy = 0; dy < mShrink; ++dy)
                        for (int dx = 0; dx < mShrink; ++dx)
                            sum += in.rgba[(static_cast<std::size_t>(y * mShrink + dy) * in.width +
                                            x * mShrink + dx) *
                                               4 +
                                           c];
                    out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                        c == 3 ? 255 : static_cast<std::uint8_t>(sum / (mShrink * mShrink));
                }
        return out;
    }

    int mColumns;
    int mShrink;
    std::vector<engine::Image> mTiles;
};

}  // namespace openingtest
