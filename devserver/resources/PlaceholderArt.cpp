/*
 * Draws simple pictures in memory with a small RGBA canvas and returns them as encoded image
 * bytes. The shapes are blended pixel by pixel with soft edges, and later shapes cover earlier
 * ones, so the drawing order decides what is seen. One creature routine serves both the full
 * pictures and the atlas icons, scaled by the side of the square it is given. The atlas picture
 * and its description compute the cell from the id separately, and the two formulas have to stay
 * the same.
 */
#include "devserver/resources/PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/render/Image.h"

#ifdef FW_HAVE_JPEG
#include <jpeglib.h>
#endif

namespace devserver::placeholder {

namespace {

// Channels are int rather than bytes so that scaling and gradients can go outside 0..255 or below
// the starting value before they are narrowed.
struct Rgb {
    int r, g, b;
};

// Fire, water, earth, light, darkness; anything else is grey.
Rgb elementColour(int element) {
    static const Rgb colours[] = {
        {226, 74, 52}, {58, 128, 226}, {78, 178, 72}, {238, 212, 86}, {146, 82, 190}};
    return element >= 0 && element < 5 ? colours[element] : Rgb{150, 150, 150};
}

Rgb scaled(Rgb c, double f) {
    // The clamp matters for factors above 1: red 226 scaled by 1.15 gives 260, which would wrap to
    // 4 as a byte, and is held at 255.
    auto ch = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// An RGBA picture with four bytes a pixel, rows from the top, and alpha not multiplied into the
// colours. It starts as transparent black, so whatever is not drawn stays transparent in the PNG.
class Canvas {
public:
    Canvas(int width, int height)
        : mWidth(width), mHeight(height), mPixels(std::size_t(width) * height * 4) {}

    // Blends a colour over a pixel with a coverage of 0..1.
    void blend(int x, int y, Rgb c, double coverage) {
        // Shapes may reach past the border: their loops run over a whole bounding box and rely on
        // this test to drop the pixels outside.
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0) return;
        std::uint8_t* p = &mPixels[(std::size_t(y) * mWidth + x) * 4];
        if (coverage >= 1) {
            p[0] = static_cast<std::uint8_t>(c.r), p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b), p[3] = 255;
            return;
        }
        const double a = std::min(coverage, 1.0);
        const double under = p[3] / 255.0;
        // Coverage is above 0 here, so out is too and the division in mix is defined. Half
        // coverage over a transparent pixel gives out 0.5, the full source colour and alpha 128;
        // over an opaque pixel it gives an even mix and alpha 255.
        const double out = a + under * (1 - a);
        auto mix = [&](std::uint8_t dst, int src) {
            return static_cast<std::uint8_t>(std::lround((src * a + dst * under * (1 - a)) / out));
        };
        p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b);
        p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
    }

    // An ellipse with a soft one-pixel edge.
    void ellipse(double cx, double cy, double rx, double ry, Rgb c) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y) {
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                // Roughly the distance from the edge in pixels, negative inside. With both radii
                // 10, a pixel centre 10 away gets coverage 0.5, one at 9.5 gets 1 and one at 10.5
                // gets 0. On a long ellipse the soft edge is wider at the far ends.
                const double d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
                blend(x, y, c, 0.5 - d);
            }
        }
    }

    // A triangle pointing up from a base centred at (cx, baseY).
    void spike(double cx, double baseY, double halfWidth, double height, Rgb c) {
        for (int y = int(baseY - height); y <= int(baseY); ++y) {
            const double t = (baseY - (y + 0.5)) / height;  // 0 at the base, 1 at the tip
            // Above the tip t passes 1 and half turns negative, which leaves little or no coverage
            // there, so the rounded row range needs no exact end.
            const double half = halfWidth * (1 - t);
            for (int x = int(cx - halfWidth) - 1; x <= int(cx + halfWidth) + 1; ++x)
                blend(x, y, c, half - std::abs(x + 0.5 - cx) + 0.5);
        }
    }

    void fillRect(int x0, int y0, int w, int h, Rgb top, Rgb bottom) {
        for (int y = y0; y < y0 + h; ++y) {
            // Runs from 0 on the first row to 1 on the last; a single row takes the top colour
            // instead of dividing by zero.
            const double t = h > 1 ? double(y - y0) / (h - 1) : 0;
            const Rgb c{int(top.r + (bottom.r - top.r) * t), int(top.g + (bottom.g - top.g) * t),
                        int(top.b + (bottom.b - top.b) * t)};
            for (int x = x0; x < x0 + w; ++x)
                blend(x, y, c, 1);
        }
    }

    std::string png() const {
        const auto bytes = engine::Image::encodePng(mWidth, mHeight, mPixels.data());
        return {bytes.begin(), bytes.end()};
    }

    std::string jpeg() const;

private:
    int mWidth, mHeight;
    std::vector<std::uint8_t> mPixels;
};

#ifdef FW_HAVE_JPEG
// Alpha is dropped, not blended, so this suits a canvas that has been filled completely, as
// dungeonBackground does first.
std::string Canvas::jpeg() const {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the memory itself and may move it while it grows.
    // The pointer and size are final after jpeg_finish_compress, and the caller has to free the
    // buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(mWidth);
    info.image_height = static_cast<JDIMENSION>(mHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before this call, and the quality
    // after it, since this call would reset it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(mWidth) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* src = &mPixels[std::size_t(info.next_scanline) * mWidth * 4];
        for (int x = 0; x < mWidth; ++x)
            std::copy_n(src + x * 4, 3, &row[std::size_t(x) * 3]);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}
#else
std::string Canvas::jpeg() const {
    return png();  // the game detects the format from the bytes
}
#endif

// A creature silhouette in the square (x0, y0, side): body, head, horns by id, eyes.
void drawCreature(Canvas& canvas, double x0, double y0, double side, int id, int element) {
    const Rgb colour = elementColour(element);
    const Rgb dark = scaled(colour, 0.55);
    const double cx = x0 + side / 2;
    // Two to four horns: id 1 has three, id 2 four and id 3 two. They are centred on cx, so three
    // stand at -0.11, 0 and 0.11 of the side.
    const int horns = 2 + id % 3;
    const double headY = y0 + side * 0.38, headR = side * 0.2;
    for (int i = 0; i < horns; ++i) {
        const double hx = cx + (i - (horns - 1) / 2.0) * side * 0.11;
        // Heights cycle through 0.16, 0.19 and 0.22 of the side, so neighbouring horns differ. The
        // horns come first so that the head covers most of their bases.
        canvas.spike(hx, headY - headR * 0.6, side * 0.05, side * (0.16 + 0.03 * ((id + i) % 3)), dark);
    }
    // The dark ellipse is 1.5 pixels larger than the coloured one drawn over it, which leaves an
    // outline. The head is done the same way.
    canvas.ellipse(cx, y0 + side * 0.68, side * 0.33 + 1.5, side * 0.25 + 1.5, dark);
    canvas.ellipse(cx, y0 + side * 0.68, side * 0.33, side * 0.25, colour);
    canvas.ellipse(cx, headY, headR + 1.5, headR + 1.5, dark);
    canvas.ellipse(cx, headY, headR, headR, scaled(colour, 1.15));
    for (int eye : {-1, 1}) {
        canvas.ellipse(cx + eye * headR * 0.42, headY, headR * 0.18, headR * 0.24, {255, 255, 255});
        canvas.ellipse(cx + eye * headR * 0.42, headY + headR * 0.05, headR * 0.09, headR * 0.12,
                       {30, 30, 40});
    }
}

}  // namespace

std::string creaturePicture(int id, int element, int side) {
    Canvas canvas(side, side);
    drawCreature(canvas, 0, 0, side, id, element);
    return canvas.png();
}

std::string iconAtlas(const std::vector<int>& ids, const std::vector<int>& elements) {
    Canvas canvas(kIconSide * 10, kIconSide * 10);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Ids start at 1, and a zero or negative id would give a position off the grid. Id 23 is
        // cell 22, in column 2 and row 2, at (200, 200); id 101 is back at cell 0, so ids of
        // different hundreds must not share an atlas.
        const int cell = (ids[i] - 1) % 100;
        const int x = (cell % 10) * kIconSide, y = (cell / 10) * kIconSide;
        const Rgb colour = elementColour(i < elements.size() ? elements[i] : -1);
        // The inset leaves four transparent pixels between neighbouring icons. An id without a
        // matching element is drawn grey.
        canvas.fillRect(x + 2, y + 2, kIconSide - 4, kIconSide - 4, scaled(colour, 0.9),
                        scaled(colour, 0.45));
        drawCreature(canvas, x + 6, y + 6, kIconSide - 12, ids[i], i < elements.size() ? elements[i] : -1);
    }
    return canvas.png();
}

std::string iconAtlasPlist(const std::vector<int>& ids, const std::string& imageName,
                           std::string (*frameName)(int id)) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "    <key>frames</key>\n    <dict>\n";
    char rect[96];
    for (int id : ids) {
        const int cell = (id - 1) % 100;
        std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", (cell % 10) * kIconSide,
                      (cell / 10) * kIconSide, kIconSide, kIconSide);
        out += "        <key>" + frameName(id) + "</key>\n        <dict>\n";
        out += std::string("            <key>frame</key><string>") + rect + "</string>\n";
        // The frames are whole cells, neither trimmed nor turned, so the offset is zero and the
        // source size equals the frame size.
        out += "            <key>offset</key><string>{0,0}</string>\n";
        out += "            <key>rotated</key><false/>\n";
        out += "            <key>sourceSize</key><string>{" + std::to_string(kIconSide) + "," +
               std::to_string(kIconSide) + "}</string>\n        </dict>\n";
    }
    const std::string side = std::to_string(kIconSide * 10);
    out +=
        "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        "        <key>format</key><integer>2</integer>\n"
        "        <key>size</key><string>{" +
        side + "," + side +
        "}</string>\n"
        "        <key>textureFileName</key><string>" +
        imageName + "</string>\n    </dict>\n</dict>\n</plist>\n";
    return out;
}

std::string dungeonBackground(int id) {
    constexpr int kWidth = 720, kHeight = 1280;
    Canvas canvas(kWidth, kHeight);
    const Rgb sky = elementColour(id % 5);
    canvas.fillRect(0, 0, kWidth, kHeight, scaled(sky, 0.35), scaled(sky, 0.9));
    // Three ranges of hills, darker towards the front.
    for (int range = 0; range < 3; ++range) {
        const Rgb hill = scaled(sky, 0.6 - 0.15 * range);
        // The bases lie at 704, 896 and 1088, and the two waves move a crest by at most 130, so
        // each range starts inside the picture. Ranges are filled down to the bottom, and the
        // nearer ones, drawn later, cover the farther ones.
        const double base = kHeight * (0.55 + 0.15 * range);
        for (int x = 0; x < kWidth; ++x) {
            const double top = base - 90 * std::sin((x + 97.0 * id * (range + 1)) / (70.0 + 25 * range)) -
                               40 * std::sin(x / 23.0 + id);
            for (int y = std::max(0, static_cast<int>(top)); y < kHeight; ++y)
                canvas.blend(x, y, hill, 1);
        }
    }
    return canvas.jpeg();
}

}  // namespace devserver::placeholder
