/*
 * A small bitmap font is written to a resource directory, and labels made with it are checked
 * glyph by glyph against positions computed from its numbers. Glyphs appear as quads named after
 * the font file. When the font or its picture can't be loaded, the label draws through a text
 * command instead, so the tests look for that kind of command and count the log lines. The parser
 * is also fed text directly, without files, to check its error messages.
 */
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include "engine/render/headless/DrawListQuery.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"

using engine::BMFontConfiguration;
using engine::LabelBMFont;
using engine::QuadCommand;
using engine::Rect;
using engine::TextCommand;
using scenetest::designRect;

namespace {

// Three visible glyphs side by side, A, B and the question mark, and a space that has only an
// advance. The one kerning pair pulls B 2 closer to a preceding A.
const char* const kFont =
    "info face=\"Test Face\" size=20 bold=0 italic=0 padding=0,0,0,0\n"
    "common lineHeight=16 base=13 scaleW=32 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"test.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
    "char id=63 x=18 y=0 width=6 height=12 xoffset=0 yoffset=2 xadvance=7 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

struct LabelBMFontTest : scenetest::SceneFixture, ::testing::Test {
    rendertest::ResourceDir res;
    fwtest::LogCapture log;

    void SetUp() override {
        res.write("fonts/test.fnt", std::string(kFont));
        // The font names its page just "test.png"; it is looked up beside the font file. The size
        // matches the font's scaleW and scaleH.
        res.write("fonts/test.png", rendertest::pngOf(32, 16, rendertest::solid(32, 16, 255, 255, 255)));
    }

    // With the anchor in the corner and no position set, design coordinates equal the label's own,
    // so glyph rects can be compared directly.
    LabelBMFont* place(LabelBMFont* label) {
        label->setAnchorPoint({0, 0});
        scene->addChild(label);
        app.step();
        return label;
    }
};

TEST_F(LabelBMFontTest, GlyphsFollowOffsetsAdvancesAndKerning) {
    LabelBMFont* label = place(LabelBMFont::create("AB", "fonts/test.fnt"));
    EXPECT_FALSE(label->isUsingFallback());
    // A advances 12, the kerning takes 2 back and B advances 9: 19 wide and one line of 16 high.
    EXPECT_EQ(label->getContentSize(), engine::Size(12 - 2 + 9, 16));
    const auto quads = app.quadsNamed("fonts/test.fnt");
    ASSERT_EQ(quads.size(), 2u);
    // Offsets count down from the top of the line while y runs up, so y = 16 - 2 - 12 = 2.
    EXPECT_EQ(designRect(*quads[0]), Rect(1, 2, 10, 12));
    EXPECT_EQ(quads[0]->texRect, Rect(0, 0, 10, 12));
    EXPECT_EQ(designRect(*quads[1]), Rect(10, 2, 8, 12)) << "pulled 2 points left by the kerning pair";
    EXPECT_EQ(quads[1]->texRect, Rect(10, 0, 8, 12));
}

TEST_F(LabelBMFontTest, LinesStackAndAlignInsideTheWidestLine) {
    LabelBMFont* label = place(LabelBMFont::create("A\nB?", "fonts/test.fnt", 0, engine::TextHAlign::Right));
    // "B?" is the widest line with 9 + 7 = 16. "A" is 12 wide, so right alignment moves it by 4.
    EXPECT_EQ(label->getContentSize(), engine::Size(16, 32));
    const auto quads = app.quadsNamed("fonts/test.fnt");
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(designRect(*quads[0]), Rect(4 + 1, 18, 10, 12)) << "first line at the top, pushed right";
    EXPECT_EQ(designRect(*quads[1]), Rect(0, 2, 8, 12));
}

TEST_F(LabelBMFontTest, MissingCharactersShowAsTheQuestionMarkAndWidthWrapsAtSpaces) {
    LabelBMFont* label = place(LabelBMFont::create("AZ A", "fonts/test.fnt", 25));
    const auto quads = app.quadsNamed("fonts/test.fnt");
    // The space has no picture and yields no quad.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1]->texRect, Rect(18, 0, 6, 12)) << "Z is drawn as ?";
    // The width is the 25 that was asked for, not that of the longest line.
    EXPECT_EQ(label->getContentSize(), engine::Size(25, 32))
        << "\"AZ A\" is 36 wide: wrapped after the space";
    // The A after the break starts at its own xoffset of 1, so the space before it takes no room
    // on the new line.
    EXPECT_FLOAT_EQ(designRect(*quads[2]).origin.x, 1);
}

TEST_F(LabelBMFontTest, MissingFontOrPageFallsBackToTrueTypeLoggedOnce) {
    // Both names have 8 characters. The result is a valid font whose picture doesn't exist, so it
    // fails later than a font file that is absent.
    res.write("fonts/nopage.fnt",
              std::string(kFont).replace(std::string(kFont).find("test.png"), 8, "gone.png"));
    for (const char* fnt : {"fonts/missing.fnt", "fonts/nopage.fnt"}) {
        LabelBMFont* a = place(LabelBMFont::create("123", fnt));
        // A second label for the same font repeats the failure, which is what the log counts below
        // depend on.
        LabelBMFont* b = place(LabelBMFont::create("45", fnt));
        // Changing the string after the fallback must reach the text that is drawn, so "456" is
        // searched for, not "45".
        b->setString("456");
        app.step();
        EXPECT_TRUE(a->isUsingFallback()) << fnt;
        EXPECT_GT(b->getContentSize().width, 0) << fnt;
        EXPECT_TRUE(app.quadsNamed(fnt).empty()) << fnt;
        bool drawn = false;
        for (const TextCommand* t : commands<TextCommand>())
            drawn = drawn || engine::DrawListQuery::textOf(*t) == "456";
        EXPECT_TRUE(drawn) << fnt;
        // Without the removal, the next round could find this round's "456" and pass wrongly.
        a->removeFromParent();
        b->removeFromParent();
    }
    EXPECT_EQ(log.count("bitmap font fonts/missing.fnt"), 1);
    EXPECT_EQ(log.count("has no picture fonts/gone.png"), 1);
}

TEST(BMFontConfigurationTest, MalformedFilesAreRefusedWithTheReason) {
    const std::string common = "common lineHeight=16 base=13\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    struct Case {
        std::string text, reason;
    };
    // Each reason is a piece of the expected message. The character id 1114112 is hexadecimal
    // 110000, one past the last Unicode code point, and page=1 points past the only declared page,
    // 0.
    const Case cases[] = {
        {"", "line height"},
        {page + "char id=65 width=1 height=1\n", "line height"},
        {common + "char id=65 width=1 height=1\n", "no page"},
        {"common lineHeight=abc\n" + page, "lineHeight"},
        {common + page + "char id=65 width=-3 height=1\n", "negative"},
        {common + page + "char id=65 width=3 height=1 page=1\n", "undeclared page"},
        {common + page + "char id=1114112 width=3 height=1\n", "char id"},
        {common + "page id=999 file=\"p.png\"\n", "page"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BMFontConfiguration::createWithText(c.text, "f.fnt", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    // The text breaks off in the middle of the second char line, yet the font must load and keep
    // the complete glyph before it. The first char line also leaves out its offsets, advance and
    // page, which are optional.
    auto* ok = BMFontConfiguration::createWithText(
        common + page + "char id=65 x=1 y=2 width=3 height=4\n" + "char id=66 x=1 y=2 width=3 he",
        "dir/f.fnt", &error);
    ASSERT_NE(ok, nullptr) << error;
    // Page names get the directory of the font's own path in front.
    EXPECT_EQ(ok->getPages(), std::vector<std::string>{"dir/p.png"});
    ASSERT_NE(ok->glyph(U'A'), nullptr);
    EXPECT_EQ(ok->glyph(U'A')->rect, Rect(1, 2, 3, 4));
}

}  // namespace
