/*
 * Checks font lookup, line breaking and alignment by comparing measured values with one another
 * instead of with fixed pixel widths, so that small differences in font metrics do not matter. A
 * layout call takes text, font name and size, optionally a width and an alignment, and gives the
 * lines, the size of the box and the line height. With a width of 0 or none, lines end just at
 * newlines and the box takes the width of the widest one. The tests share one FontService, and
 * with it the font mappings and the cache.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include "engine/render/Utf8.h"

using engine::FontService;
using engine::TextHAlign;
using engine::TextLayout;

namespace {

// A name as used by the game's resources. resolveFontPath() turns it into the path of an installed
// face.
const char* kGameFont = "fonts/mplus-1c-heavy.ttf";

// sanitize() replaces malformed bytes, so text that comes back unchanged was valid.
bool validUtf8(const std::string& s) {
    return engine::utf8::sanitize(s) == s;
}

// Puts back what was dropped at the breaks, a space for Latin text and nothing where words or CJK
// text are cut. Equality with the input then shows that no character was lost, doubled or moved.
std::string joined(const TextLayout& layout, const char* sep) {
    std::string out;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (i) out += sep;
        out += layout.lines[i].text;
    }
    return out;
}

}  // namespace

TEST(FontService, GameFontMapsToTheHeaviestInstalledMPlusFace) {
    FontService& fonts = FontService::getInstance();
    const std::string path = fonts.resolveFontPath(kGameFont);
    // This holds only on a machine where that face is installed at this path.
    EXPECT_EQ(path, "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf");
    EXPECT_EQ(fonts.resolveFontPath("res/fonts/MPLUS-1c-heavy.ttf"), fonts.resolveFontPath("unknown.ttf"))
        << "unknown names fall back to the default face";
    EXPECT_EQ(fonts.resolveFontPath("x/mplus-1c-heavy.fnt"), path);
}

TEST(FontService, UnwrappedTextIsOneLinePerParagraph) {
    FontService& fonts = FontService::getInstance();
    const TextLayout one = fonts.layout("Hello world", kGameFont, 32);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, 100);
    EXPECT_FLOAT_EQ(one.size.width, one.lines[0].width);
    EXPECT_FLOAT_EQ(one.size.width, fonts.measureWidth("Hello world", kGameFont, 32));
    EXPECT_FLOAT_EQ(one.size.height, one.lineHeight);
    EXPECT_GE(one.lineHeight, 32);
    EXPECT_FLOAT_EQ(one.lineHeight, fonts.lineHeight(kGameFont, 32));

    const TextLayout three = fonts.layout("first\n\nthird", kGameFont, 32);
    ASSERT_EQ(three.lines.size(), 3u);
    EXPECT_EQ(three.lines[1].text, "");
    // The empty paragraph between the two newlines takes up a full line height, although it has no
    // width.
    EXPECT_FLOAT_EQ(three.size.height, 3 * three.lineHeight);
    EXPECT_FLOAT_EQ(three.size.width, std::max(three.lines[0].width, three.lines[2].width));
}

TEST(FontService, EmptyTextHasNoLines) {
    const TextLayout empty = FontService::getInstance().layout("", kGameFont, 24, 300);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_FLOAT_EQ(empty.size.height, 0);
    // A given width is kept as the width of the box even when there is no line in it.
    EXPECT_FLOAT_EQ(empty.size.width, 300);
    EXPECT_GT(empty.lineHeight, 0) << "an empty label still knows its line height";
}

TEST(FontService, LatinWrapsAtSpacesWithinTheWidth) {
    FontService& fonts = FontService::getInstance();
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    for (float width : {120.0f, 250.0f, 400.0f}) {
        const TextLayout layout = fonts.layout(text, kGameFont, 28, width);
        EXPECT_GT(layout.lines.size(), 1u) << width;
        for (const auto& line : layout.lines) {
            EXPECT_LE(line.width, width) << "\"" << line.text << "\" at " << width;
            EXPECT_FALSE(line.text.empty());
            EXPECT_NE(line.text.front(), ' ');
            EXPECT_NE(line.text.back(), ' ');
        }
        // Joining with one space gives the original text only if each break replaced exactly one
        // space.
        EXPECT_EQ(joined(layout, " "), text) << "only the spaces at breaks are dropped";
        EXPECT_FLOAT_EQ(layout.size.width, width);
        EXPECT_FLOAT_EQ(layout.size.height, layout.lineHeight * layout.lines.size());
    }
}

TEST(FontService, WordLongerThanTheWidthIsCutAtACharacter) {
    const TextLayout layout =
        FontService::getInstance().layout("abcdefghijklmnopqrstuvwxyz", kGameFont, 30, 100);
    ASSERT_GT(layout.lines.size(), 2u);
    // The text has no spaces, so the breaks fall inside the word. Joining without a separator also
    // shows that no hyphen was added.
    EXPECT_EQ(joined(layout, ""), "abcdefghijklmnopqrstuvwxyz");
    for (const auto& line : layout.lines)
        EXPECT_LE(line.width, 100);
}

TEST(FontService, CjkWrapsBetweenAnyCharactersAndNeverSplitsASequence) {
    FontService& fonts = FontService::getInstance();
    const std::string text = "通信に失敗しました。電波の良い所で再度お試しください。";
    const TextLayout layout = fonts.layout(text, kGameFont, 32, 200);
    ASSERT_GT(layout.lines.size(), 2u);
    EXPECT_EQ(joined(layout, ""), text);
    for (const auto& line : layout.lines) {
        EXPECT_TRUE(validUtf8(line.text)) << line.text;
        EXPECT_LE(line.width, 200) << line.text;
        // rfind with position 0 can match only at the start, so this is a test for a prefix.
        EXPECT_NE(line.text.rfind("。", 0), 0u) << "a line may not start with a full stop: " << line.text;
    }
    // Every line but the last is full: it could not take one more character.
    for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        // A full-width character at size 32 is about 32 wide, so a full line normally ends above
        // 200 - 32 = 168. One more character may move down to keep a full stop from starting the
        // next line, which lowers the limit to 200 - 64 = 136.
        EXPECT_GT(layout.lines[i].width, 200 - 2 * 32) << layout.lines[i].text;
    }
}

TEST(FontService, MixedScriptAndNewlines) {
    const TextLayout layout =
        FontService::getInstance().layout("HP 1200\nスキル「ファイア」を使用できます", kGameFont, 30, 260);
    ASSERT_GE(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, "HP 1200");
    for (const auto& line : layout.lines) {
        EXPECT_NE(line.text.rfind("」", 0), 0u) << line.text;
        // A closing bracket may not start a line and an opening one may not end it. The bracket
        // takes three bytes in UTF-8, hence the comparison of the last three; the check for an
        // empty line must come first.
        EXPECT_TRUE(line.text.empty() || line.text.compare(line.text.size() - 3, 3, "「") != 0) << line.text;
    }
}

TEST(FontService, AlignmentPlacesLinesInTheBox) {
    FontService& fonts = FontService::getInstance();
    const auto left = fonts.layout("ab\nabcdef", kGameFont, 30, 0, TextHAlign::Left);
    const auto centre = fonts.layout("ab\nabcdef", kGameFont, 30, 0, TextHAlign::Center);
    const auto right = fonts.layout("ab\nabcdef", kGameFont, 30, 400, TextHAlign::Right);
    EXPECT_FLOAT_EQ(left.lines[0].x, 0);
    // Half of the unused width goes to the left. In a box 100 wide, a line of 30 would start at
    // 35.
    EXPECT_FLOAT_EQ(centre.lines[0].x, (centre.size.width - centre.lines[0].width) / 2);
    EXPECT_FLOAT_EQ(centre.lines[1].x, 0) << "the widest line fills an unwrapped box";
    EXPECT_FLOAT_EQ(right.lines[1].x, 400 - right.lines[1].width);
}

TEST(FontService, SameInputGivesSameMetrics) {
    FontService& fonts = FontService::getInstance();
    const std::string text = "同じ文章は同じ形になる wrap me please";
    const TextLayout a = fonts.layout(text, kGameFont, 26, 180);
    // Without this the second layout could come from the cache and the comparison would prove
    // nothing. The name mapped is not the one under test.
    fonts.mapFont("other.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");  // clears the cache
    const TextLayout b = fonts.layout(text, kGameFont, 26, 180);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].text, b.lines[i].text);
        EXPECT_FLOAT_EQ(a.lines[i].width, b.lines[i].width);
    }
    EXPECT_EQ(a.size, b.size);
}

TEST(FontService, MalformedUtf8IsReplacedNotSplit) {
    // A lone lead byte at the end and a stray continuation byte in the middle.
    const std::string text = std::string("ab\x80") + "あいうえお" + "\xE3";
    // The narrow width puts few characters on a line, so breaks come close to the damaged bytes.
    const TextLayout layout = FontService::getInstance().layout(text, kGameFont, 30, 60);
    ASSERT_FALSE(layout.lines.empty());
    for (const auto& line : layout.lines)
        EXPECT_TRUE(validUtf8(line.text)) << line.text;
}

TEST(FontService, FractionalAndSillySizesStayFinite) {
    FontService& fonts = FontService::getInstance();
    // 20.5 is half of 41, so the widths should have that ratio too. The tolerance leaves room for
    // rounding: 20 / 41 is still 0.488.
    EXPECT_NEAR(fonts.measureWidth("WWWW", kGameFont, 20.5f) / fonts.measureWidth("WWWW", kGameFont, 41), 0.5,
                0.05);
    for (float size : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 100000.0f}) {
        // At a size of 100000 not even one letter would fit into 50, yet the layout has to end and
        // give lines. Zero, negative and NaN sizes must do so as well.
        const TextLayout layout = fonts.layout("abc", kGameFont, size, 50);
        EXPECT_TRUE(std::isfinite(layout.size.height)) << size;
        EXPECT_FALSE(layout.lines.empty()) << size;
    }
}
