#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: RGBA8, straight alpha, rows top to bottom. The codec behind the texture cache and the
// screenshots: PNG in both directions (libpng), JPEG decoding where the build has libjpeg.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Format detected from the bytes. On failure returns nothing and, when given, fills `error` with why
    // (unknown format, corrupt or truncated data, too large).
    static std::optional<Image> decode(const void* data, std::size_t size, std::string* error = nullptr);

    // PNG bytes of an RGBA8 buffer; empty when the size and the buffer disagree.
    static std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba);
    // Writes a PNG atomically (temporary file beside `path`, then rename).
    [[nodiscard]] static bool savePng(const std::string& path, int width, int height,
                                      const std::uint8_t* rgba);

    static bool jpegSupported();

    // Larger pictures are refused before anything is allocated.
    static constexpr long long kMaxPixels = 8192LL * 8192LL;
};

}  // namespace engine
