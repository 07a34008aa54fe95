/*
 * Checks that pixels survive PNG encoding and decoding unchanged, and that damaged or oversized
 * input gives no image but a reason. Pixels are RGBA, four bytes each, row after row. The PNG
 * tests make small pictures in memory, encode them and, where needed, alter the bytes before
 * decoding, so they need no picture files. JPEG is decoded from an embedded array, because there
 * it is the loss in colour that has to be allowed for.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

using engine::Image;

namespace {

// The channels follow different rules, so swapped channels, rows or columns show up in a
// comparison. Pixel x = 2, y = 1 becomes 80, 60, 2, 195. In the 8 x 8 picture the products pass
// 255 and wrap: 7 * 40 = 280 is stored as 24.
std::vector<std::uint8_t> gradient(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The cast comes before the multiplication, so the offset is computed in size_t and
            // not in int.
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 40), p[1] = static_cast<std::uint8_t>(y * 60);
            p[2] = static_cast<std::uint8_t>(x * y), p[3] = static_cast<std::uint8_t>(255 - x * 30);
        }
    }
    return px;
}

}  // namespace

TEST(Image, PngRoundTripKeepsEveryPixelAndStraightAlpha) {
    const auto px = gradient(5, 3);
    const auto png = Image::encodePng(5, 3, px.data());
    ASSERT_FALSE(png.empty());
    std::string error;
    auto image = Image::decode(png.data(), png.size(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    // Alpha falls from 255 to 135 across the row. Multiplying the colours by it and dividing again
    // would round some of them, so exact equality needs straight alpha throughout.
    EXPECT_EQ(image->rgba, px);
}

TEST(Image, SavePngWritesADecodableFileAndReplacesTheOldOne) {
    rendertest::ResourceDir dir;
    const std::string path = dir.path() + "shot.png";
    // An existing file under the same name makes the save replace something. The bytes read back
    // afterwards must be the picture alone.
    dir.write("shot.png", std::string("old contents"));
    const auto px = gradient(4, 4);
    ASSERT_TRUE(Image::savePng(path, 4, 4, px.data()));
    auto bytes = engine::Files::getInstance().readBytes(path);
    ASSERT_TRUE(bytes);
    auto image = Image::decode(bytes->data(), bytes->size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, px);
    EXPECT_FALSE(Image::savePng(dir.path() + "no/such/dir/x.png", 0, 4, px.data())) << "bad size";
}

TEST(Image, CorruptOrTruncatedDataFailsWithAReason) {
    const auto px = gradient(8, 8);
    const auto png = Image::encodePng(8, 8, px.data());
    auto flipped = png;
    flipped[png.size() / 2] ^= 0x5A;  // inside the image data: the CRC no longer matches
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The cuts fall in different parts of the format. The signature is 8 bytes; 20 bytes end after
    // the width field in the header. The end chunk takes 12 bytes, so removing 14 also takes two
    // bytes from the checksum of the chunk before it.
    const Case cases[] = {
        {"empty", {}},
        {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"header cut", std::vector<std::uint8_t>(png.begin(), png.begin() + 20)},
        {"data cut", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"last data chunk cut", std::vector<std::uint8_t>(png.begin(), png.end() - 14)},
        {"flipped byte", flipped},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that a message from an earlier one cannot pass for this
        // one's reason.
        std::string error;
        EXPECT_FALSE(Image::decode(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Image, TrailingBytesAfterThePngAreIgnored) {
    // Decrypted pictures keep their unencrypted tail after the end chunk.
    const auto px = gradient(3, 2);
    auto png = Image::encodePng(3, 2, px.data());
    // The decoder has to stop at the end chunk instead of expecting it to close the buffer.
    png.insert(png.end(), {1, 2, 3, 4, 5});
    auto image = Image::decode(png.data(), png.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, px);
}

TEST(Image, HugeDeclaredSizeIsRefusedBeforeAllocating) {
    auto png = Image::encodePng(1, 1, rendertest::solid(1, 1, 0, 0, 0).data());
    // IHDR width and height (bytes 16..23) set to 60000 x 60000, with the chunk CRC fixed up so that only
    // the size limit can refuse it.
    for (int i : {16, 20})
        png[i] = 0, png[i + 1] = 0, png[i + 2] = 0xEA, png[i + 3] = 0x60;
    std::uint32_t crc = 0xFFFFFFFFu;
    // The checksum covers the chunk type and its data but not the length: 4 + 13 bytes, at
    // positions 12 to 28.
    for (int i = 12; i < 29; ++i) {
        crc ^= png[i];
        // The subtraction gives a mask of ones when the lowest bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // The checksum follows the data at positions 29 to 32, highest byte first.
    for (int k = 0; k < 4; ++k)
        png[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    std::string error;
    EXPECT_FALSE(Image::decode(png.data(), png.size(), &error));
    // The text of the error tells the size limit apart from other reasons for refusing the data.
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

// A 16 x 8 baseline JPEG: the left half (200, 40, 30), the right half (20, 40, 220).
const std::uint8_t kJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03,
    0x03, 0x04, 0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0a, 0x07, 0x07, 0x06, 0x08,
    0x0c, 0x0a, 0x0c, 0x0c, 0x0b, 0x0a, 0x0b, 0x0b, 0x0d, 0x0e, 0x12, 0x10, 0x0d, 0x0e, 0x11, 0x0e, 0x0b,
    0x0b, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0c, 0x0f, 0x17, 0x18, 0x16, 0x14, 0x18,
    0x12, 0x14, 0x15, 0x14, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x03, 0x04, 0x04, 0x05, 0x04, 0x05, 0x09, 0x05,
    0x05, 0x09, 0x14, 0x0d, 0x0b, 0x0d, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x10, 0x03, 0x01, 0x22,
    0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xff, 0xc4, 0x00, 0x14,
    0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xff, 0xc4, 0x00, 0x14, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xff, 0xc4, 0x00, 0x19, 0x11, 0x00, 0x02, 0x03, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x44, 0x83, 0xc3, 0x45, 0xff,
    0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x89, 0x25, 0x20, 0x51,
    0x47, 0x74, 0xaa, 0xd4, 0x4b, 0x70, 0x40, 0xb7, 0x33, 0xff, 0xd9,
};

TEST(Image, JpegDecodesAndTruncationIsAnError) {
    if (!Image::jpegSupported()) GTEST_SKIP() << "built without libjpeg";
    std::string error;
    auto image = Image::decode(kJpeg, sizeof kJpeg, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 16);
    ASSERT_EQ(image->height, 8);
    // Row 4 of a picture 16 wide, columns 2 and 13: both points lie well away from the colour edge
    // between columns 7 and 8, where JPEG blurs. The first offset is (64 + 2) * 4 = 264.
    const std::uint8_t* left = &image->rgba[(4 * 16 + 2) * 4];
    const std::uint8_t* right = &image->rgba[(4 * 16 + 13) * 4];
    // JPEG is lossy, so the colours are compared with a tolerance.
    EXPECT_NEAR(left[0], 200, 12);
    EXPECT_NEAR(left[2], 30, 12);
    EXPECT_NEAR(right[0], 20, 12);
    EXPECT_NEAR(right[2], 220, 12);
    // JPEG carries no alpha, so the decoder has to fill in an opaque value.
    EXPECT_EQ(left[3], 255);
    // Missing data at the end must give no image, not a partly filled one.
    EXPECT_FALSE(Image::decode(kJpeg, sizeof kJpeg - 60, &error));
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
    EXPECT_FALSE(Image::decode(kJpeg, 40, &error));
}
