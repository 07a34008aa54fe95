/*
 * Draws a bitmap font at run time: strokesFor turns a glyph code into line segments, and
 * addQuestFontArt shades each pixel by its distance to the nearest one. The glyphs stand in one
 * row, from code 11 in cell 0 to code 36 in cell 25, and the same loop writes the matching BMFont
 * text, so picture and description agree. Both are then cached, the configuration under the name
 * QuestNumericLabel opens.
 */
#include "game/scenes/quest/widgets/QuestFontArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/storage/Files.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace Fenwaro::Scenes::Quest {

namespace {

constexpr int kCellW = 26;
constexpr int kCellH = 38;
constexpr int kFirstCode = 11;
constexpr int kLastCode = 36;
constexpr const char* kPage = "fonts/quest_font.png";

struct Segment {
    float x0, y0, x1, y1;  // in cell units: x 0..1, y 0..1 upwards
};

// Seven segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
constexpr std::array<Segment, 7> kSegments{{
    {0.28f, 0.88f, 0.72f, 0.88f},
    {0.76f, 0.84f, 0.76f, 0.54f},
    {0.76f, 0.46f, 0.76f, 0.16f},
    {0.28f, 0.12f, 0.72f, 0.12f},
    {0.24f, 0.46f, 0.24f, 0.16f},
    {0.24f, 0.84f, 0.24f, 0.54f},
    {0.28f, 0.50f, 0.72f, 0.50f},
}};
// Lit segments per digit, bit 0 = a.
constexpr std::array<int, 10> kDigits{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Projects the point onto the stroke and clamps to its ends, which gives round caps. Heights are
// scaled by 38/26, so the result is in cell widths and upright and level strokes come out equally
// thick. A stroke of zero length, as in code 25, measures as a dot.
float distanceToSegment(float px, float py, const Segment& s) {
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(px - (s.x0 + t * dx), (py - (s.y0 + t * dy)) * (kCellH / float(kCellW)));
}

// The strokes of one glyph code.
std::vector<Segment> strokesFor(int code) {
    std::vector<Segment> out;
    auto digit = [&](int d) {
        for (int i = 0; i < 7; ++i) {
            if (kDigits[static_cast<std::size_t>(d)] & (1 << i))
                out.push_back(kSegments[static_cast<std::size_t>(i)]);
        }
    };
    // Code 30 is digit 3, whose mask 0x4F lights a, b, c, d and g. Codes 11 and 22 match no line
    // here and return no strokes.
    if (code >= 27 && code <= 36) digit(code - 27);
    if (code >= 12 && code <= 21) digit(code - 12);
    if (code == 23) out = {{0.26f, 0.5f, 0.74f, 0.5f}, {0.5f, 0.3f, 0.5f, 0.7f}};
    if (code == 24) out = {{0.28f, 0.5f, 0.72f, 0.5f}};
    if (code == 25) out = {{0.5f, 0.12f, 0.5f, 0.12f}};
    if (code == 26) out = {{0.3f, 0.1f, 0.7f, 0.9f}};
    return out;
}

}  // namespace

void addQuestFontArt() {
    const std::string fnt = QuestNumericLabel::kFontFile;
    if (engine::Files::getInstance().isFileExist(fnt)) return;
    constexpr int count = kLastCode - kFirstCode + 1;
    constexpr int width = kCellW * count;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * kCellH * 4), 0);
    // The 38s repeat kCellH as text, so a new cell height must be entered here too.
    std::string text =
        "info face=\"quest\" size=38\ncommon lineHeight=38 base=32 scaleW=" + std::to_string(width) +
        " scaleH=38 pages=1\npage id=0 file=\"quest_font.png\"\n";
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        const int cell = code - kFirstCode;
        // Type 1's numerals are heavier; its code 11 and type 0's 22 are blanks.
        const float stroke = code <= 21 ? 0.075f : 0.06f;
        const auto strokes = strokesFor(code);
        for (int y = 0; y < kCellH; ++y) {
            for (int x = 0; x < kCellW; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / kCellW;
                // Picture rows run downwards but segments are given upwards, so v is flipped: row
                // 0 gives about 0.99.
                const float v = 1 - (static_cast<float>(y) + 0.5f) / kCellH;
                // Farther than any stroke can be, so a glyph without strokes stays transparent.
                float d = 10;
                for (const Segment& s : strokes)
                    d = std::min(d, distanceToSegment(u, v, s));
                // A soft edge about 0.8 pixel wide: 1 from 0.015 inside the stroke's edge, 0.5 on
                // it, 0 from 0.015 outside.
                const float fill = std::clamp((stroke - d) / 0.03f + 0.5f, 0.0f, 1.0f);
                // The same edge 0.07 farther out, used as alpha, so the band between the two edges
                // is opaque black.
                const float rim = std::clamp((stroke + 0.07f - d) / 0.03f + 0.5f, 0.0f, 1.0f);
                const float grey = fill;  // white core, black rim
                const std::size_t i = static_cast<std::size_t>((y * width + cell * kCellW + x) * 4);
                const auto byte = [](float f) { return static_cast<std::uint8_t>(f * 255 + 0.5f); };
                pixels[i] = pixels[i + 1] = pixels[i + 2] = byte(grey);
                pixels[i + 3] = byte(rim);
            }
        }
        // The advance of 20 is less than the cell's 26, so neighbouring cells overlap by 6 pixels
        // of mostly empty margin.
        text += "char id=" + std::to_string(code) + " x=" + std::to_string(cell * kCellW) +
                " y=0 width=" + std::to_string(kCellW) + " height=" + std::to_string(kCellH) +
                " xoffset=0 yoffset=0 xadvance=" + std::to_string(kCellW - 6) + " page=0\n";
    }
    engine::Texture* page = engine::Texture::createWithPixels(width, kCellH, std::move(pixels), kPage);
    engine::BMFontConfiguration* config = engine::BMFontConfiguration::createWithText(text, fnt);
    // Neither half is registered without the other.
    if (!page || !config) return;
    engine::TextureCache::getInstance().addTexture(kPage, page);
    engine::BMFontConfiguration::addToCache(fnt, config);
}

}  // namespace Fenwaro::Scenes::Quest
