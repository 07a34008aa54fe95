/*
 * Draws short command lists with an offscreen SdlRenderer and checks the outcome by reading single
 * pixels back. Tests build a DrawList in design units, hand it to draw, and then compare px at
 * points worked out from the half-scale mapping; px is meaningful only after a draw. The fixture
 * makes a new 360 x 640 renderer for each test, and tests that need another surface or lifetime
 * create their own. The texture tests also depend on draining the autorelease pool, because
 * uploads are dropped when the last reference to a texture goes.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "tests/engine/render/RenderTestSupport.h"

using engine::AffineTransform;
using engine::Color4B;
using engine::DrawList;
using engine::FrameInfo;
using engine::QuadCommand;
using engine::Rect;
using engine::RefPtr;
using engine::SdlRenderer;
using engine::Texture;

namespace {

constexpr Color4B kClear{0, 0, 40, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

// 720 x 1280 design space on a 360 x 640 surface: design (x, y) is pixel (x / 2, 640 - y / 2).
FrameInfo halfScale() {
    // visibleSize and visibleOrigin keep their defaults, and the pixel numbers in the tests rely
    // on these giving the 720 x 1280 design space with its origin at (0, 0).
    FrameInfo frame;
    frame.framePixels = {360, 640};
    frame.clearColor = kClear;
    return frame;
}

// An identity matrix with a translation, so a quad keeps its size and only moves.
AffineTransform at(float x, float y) {
    return {1, 0, 0, 1, x, y};
}

QuadCommand solidQuad(Rect rect, Color4B color, AffineTransform t = {}) {
    QuadCommand q;
    q.transform = t;
    q.rect = rect;
    q.color = color;
    return q;
}

std::string str(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRenderer = SdlRenderer::createOffscreen(360, 640);
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // mRenderer without a null check.
        ASSERT_NE(mRenderer, nullptr);
    }
    void draw(const DrawList& list, const FrameInfo& frame = halfScale()) { mRenderer->present(list, frame); }
    Color4B px(int x, int y) const { return mRenderer->pixelAt(x, y); }

    std::unique_ptr<SdlRenderer> mRenderer;
};

// An upright 40 x 20 picture in four colours: red top-left, green top-right, blue bottom-left, white
// bottom-right, stored at (8, 16) of a yellow 64 x 64 sheet, either upright or turned clockwise.
RefPtr<Texture> quadrantSheet(bool rotated) {
    // Yellow is none of the four picture colours, so a sample taken outside the picture shows up
    // as a mismatch.
    auto pixels = rendertest::solid(64, 64, 255, 255, 0);
    // Takes upright picture coordinates with v counted downwards: (25, 3) is right of 20 and above
    // 10, so green.
    auto colourAt = [](int u, int v) {
        return u < 20 ? (v < 10 ? kRed : kBlue) : (v < 10 ? kGreen : kWhite);
    };
    // The stored cell swaps its sides when turned: 20 wide and 40 high, still starting at (8, 16).
    // Stored pixel (19, 0) then takes colourAt(0, 0), so the red top-left corner of the picture
    // ends up at the top right of the cell.
    const int w = rotated ? 20 : 40, h = rotated ? 40 : 20;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Turned clockwise, upright (u, v) is stored at (19 - v, u).
            const Color4B c = rotated ? colourAt(y, 19 - x) : colourAt(x, y);
            // Row offset first, then column, then four bytes a pixel: the cell's first pixel is at
            // (16 * 64 + 8) * 4 = 4128.
            std::uint8_t* p = &pixels[((16 + y) * 64 + 8 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return Texture::createWithPixels(64, 64, std::move(pixels), rotated ? "turned" : "upright");
}

}  // namespace

TEST_F(SdlRendererTest, SolidQuadLandsWhereTheTransformPutsIt) {
    DrawList list;
    list.commands.push_back(solidQuad(Rect(0, 0, 200, 200), kRed, at(100, 100)));
    draw(list);
    // Design 100..300 on both axes is pixels 50..150 across and 490..590 down.
    EXPECT_EQ(px(100, 540), kRed);
    // Pixel (55, 585) is design (110, 110), just inside the bottom-left corner.
    EXPECT_EQ(px(55, 585), kRed);
    // The four background probes lie beyond the left, top, right and bottom edges in turn, so a
    // quad that is too large or shifted fails at least one of them.
    EXPECT_EQ(px(45, 540), kClear);
    EXPECT_EQ(px(100, 480), kClear);
    EXPECT_EQ(px(155, 540), kClear);
    EXPECT_EQ(px(100, 595), kClear);
}

TEST_F(SdlRendererTest, VisibleOriginAndAspectFollowTheFixedHeightPolicy) {
    auto square = SdlRenderer::createOffscreen(640, 640);
    ASSERT_NE(square, nullptr);
    FrameInfo frame;
    // The view is 1280 design units wide from x = -280, drawn at half scale, so pixel x is (design
    // x + 280) / 2. The quad's edges at 0 and 720 fall on pixels 140 and 500, and the probes sit 5
    // pixels to either side of each.
    frame.visibleSize = {1280, 1280};
    frame.visibleOrigin = {-280, 0};
    frame.framePixels = {640, 640};
    frame.clearColor = kClear;
    DrawList list;
    list.commands.push_back(solidQuad(Rect(0, 0, 720, 1280), kRed));
    square->present(list, frame);
    EXPECT_EQ(square->pixelAt(135, 320), kClear);
    EXPECT_EQ(square->pixelAt(145, 320), kRed);
    EXPECT_EQ(square->pixelAt(495, 320), kRed);
    EXPECT_EQ(square->pixelAt(505, 320), kClear);
}

TEST_F(SdlRendererTest, TextureRegionRotationAndFlips) {
    struct Case {
        bool rotated, flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // The first three rows pair an upright and a turned sheet with the same expected colours,
    // because the way a picture is stored must not show on screen. flipX swaps the columns, flipY
    // swaps the rows, and the last row does both on a turned sheet.
    const Case cases[] = {
        {false, false, false, kRed, kGreen, kBlue, kWhite}, {true, false, false, kRed, kGreen, kBlue, kWhite},
        {false, true, false, kGreen, kRed, kWhite, kBlue},  {true, true, false, kGreen, kRed, kWhite, kBlue},
        {false, false, true, kBlue, kWhite, kRed, kGreen},  {true, false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, true, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        RefPtr<Texture> sheet = quadrantSheet(c.rotated);
        QuadCommand q;
        q.transform = at(100, 600);
        q.rect = Rect(0, 0, 400, 200);  // pixels 50..250 across, 240..340 down
        q.texture = sheet;
        // The region keeps the upright size of 40 x 20 even when the turned cell covers 20 x 40
        // sheet pixels; the rotated flag tells the renderer to swap the sides.
        q.texRect = Rect(8, 16, 40, 20);
        q.rotated = c.rotated;
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        DrawList list;
        list.commands.push_back(q);
        draw(list);
        const std::string label = std::string(c.rotated ? "rotated" : "upright") + (c.flipX ? " flipX" : "") +
                                  (c.flipY ? " flipY" : "");
        // Each quadrant covers 100 x 50 pixels, and these probes are at the centres, far from the
        // lines where two colours meet.
        EXPECT_EQ(px(100, 265), c.topLeft) << label << " got " << str(px(100, 265));
        EXPECT_EQ(px(200, 265), c.topRight) << label << " got " << str(px(200, 265));
        EXPECT_EQ(px(100, 315), c.bottomLeft) << label << " got " << str(px(100, 315));
        EXPECT_EQ(px(200, 315), c.bottomRight) << label << " got " << str(px(200, 315));
        // One picture pixel is drawn 5 screen pixels wide, so (52, 242) falls in the very first
        // one, next to the yellow of the sheet.
        EXPECT_EQ(px(52, 242), c.topLeft) << label << ": no sheet yellow bleeds in at the corner";
    }
}

TEST_F(SdlRendererTest, TintOpacityAndBlendModes) {
    DrawList list;
    list.commands.push_back(solidQuad(Rect(0, 0, 720, 1280), kRed));
    // Green added to the red below gives (255, 255, 0), where normal blending would have left
    // plain green.
    QuadCommand add = solidQuad(Rect(0, 0, 200, 200), kGreen, at(0, 0));
    add.blend = engine::BlendMode::Additive;
    list.commands.push_back(add);
    // Alpha 128 keeps 127/255 of the red below and adds 128 of blue, giving about (127, 0, 128).
    // The checks allow 3 either way for rounding.
    list.commands.push_back(solidQuad(Rect(0, 0, 200, 200), Color4B(0, 0, 255, 128), at(400, 0)));
    RefPtr<Texture> white = Texture::createWithPixels(4, 4, rendertest::solid(4, 4, 255, 255, 255), "white");
    // The texture's white multiplied by the quad colour is the quad colour itself, so the probe at
    // design (100, 700) must read exactly cyan.
    QuadCommand tinted = solidQuad(Rect(0, 0, 200, 200), Color4B(0, 255, 255, 255), at(0, 600));
    tinted.texture = white;
    tinted.texRect = Rect(0, 0, 4, 4);
    list.commands.push_back(tinted);
    draw(list);
    EXPECT_EQ(px(50, 590), kYellow) << "additive red + green, got " << str(px(50, 590));
    const Color4B half = px(250, 590);
    EXPECT_NEAR(half.r, 127, 3) << str(half);
    EXPECT_NEAR(half.b, 128, 3) << str(half);
    EXPECT_EQ(px(50, 290), Color4B(0, 255, 255, 255))
        << "a white texture takes the tint, got " << str(px(50, 290));
}

// The guide darkens the screen with black at half opacity and draws its spotlights in white with
// Brighten, which doubles what is below back to its own brightness; elsewhere the screen stays dark.
TEST_F(SdlRendererTest, BrightenDoublesWhatIsBelow) {
    DrawList list;
    list.commands.push_back(solidQuad(Rect(0, 0, 720, 1280), Color4B(200, 100, 60, 255)));
    // Black at alpha 128 leaves 127/255 of each channel: 200, 100 and 60 become about 99, 49 and
    // 29.
    list.commands.push_back(solidQuad(Rect(0, 0, 720, 1280), Color4B(0, 0, 0, 128)));
    engine::TrianglesCommand spot;
    spot.transform = at(0, 0);
    // Two triangles sharing a diagonal form the 200 x 200 spotlight, and each of the six vertices
    // needs its own entry in colors.
    spot.vertices = {{0, 0}, {200, 0}, {200, 200}, {0, 0}, {200, 200}, {0, 200}};
    spot.colors.assign(6, Color4B(255, 255, 255, 255));
    spot.blend = engine::BlendMode::Brighten;
    list.commands.push_back(spot);
    draw(list);
    // Design (100, 100) is inside the spotlight and reads double the darkened values, about 198,
    // 98 and 58. Design (600, 100) is outside and stays at about 99.
    const Color4B lit = px(50, 590), dark = px(300, 590);
    EXPECT_NEAR(lit.r, 198, 4) << str(lit);
    EXPECT_NEAR(lit.g, 98, 4) << str(lit);
    EXPECT_NEAR(lit.b, 58, 4) << str(lit);
    EXPECT_NEAR(dark.r, 99, 3) << str(dark);
}

TEST_F(SdlRendererTest, PlaceholderDrawsABorderedBoxWithItsName) {
    // A placeholder has a size and a colour but no picture, so the renderer has to draw the box,
    // border and name by itself.
    RefPtr<Texture> missing = Texture::createPlaceholder("pane_common_009.png", {200, 100});
    QuadCommand q;
    q.transform = at(300, 300);
    q.rect = Rect(0, 0, 200, 100);  // pixels 150..250 across, 440..490 down
    q.texture = missing;
    q.texRect = Rect(0, 0, 200, 100);
    q.name = "pane_common_009.png";
    DrawList list;
    list.commands.push_back(q);
    draw(list);
    const Color4B fill = missing->getPlaceholderColor();
    // Four pixels in from the corner is past the border and still clear of the name.
    EXPECT_EQ(px(154, 444), fill) << str(px(154, 444));
    // The first column of the box belongs to the border. Comparing channel sums requires a darker
    // shade without fixing which one.
    const Color4B border = px(150, 465);
    EXPECT_LT(border.r + border.g + border.b, fill.r + fill.g + fill.b) << "the border is darker";
    EXPECT_EQ(px(145, 465), kClear);
    int ink = 0;
    // Scans 90 x 30 pixels in the middle of the box, leaving out the border, and counts whatever
    // differs from the fill; the low limit keeps the test independent of exact glyph shapes.
    for (int y = 450; y < 480; ++y) {
        for (int x = 155; x < 245; ++x)
            ink += px(x, y) != fill;
    }
    EXPECT_GT(ink, 30) << "the name is written on the box";
}

TEST_F(SdlRendererTest, TextIsDrawnWithOutlineAndShadow) {
    engine::TextCommand text;
    // The layout is made for the same font file and size that the command carries, so change them
    // together.
    text.layout = engine::FontService::getInstance().layout("Hello", "fonts/mplus-1c-heavy.ttf", 60);
    text.fontFile = "fonts/mplus-1c-heavy.ttf";
    text.fontSize = 60;
    text.transform = at(100, 1000);
    // Fill, outline and shadow each get a pure colour of their own so that their pixels can be
    // counted separately.
    text.color = kRed;
    text.outlineSize = 4;
    text.outlineColor = kBlue;
    text.shadow = true;
    // In design units with y upwards this is 20 pixels right and 20 pixels down.
    text.shadowOffset = {40, -40};
    text.shadowColor = Color4B(0, 255, 0, 255);
    DrawList list;
    list.commands.push_back(text);
    draw(list);
    // The layout box is design (100, 1000) upwards; look a little around it for the outline and shadow.
    int red = 0, blue = 0, green = 0, other = 0;
    // The text starts at pixel x = 50 and its bottom is at y = 140. The scan begins 10 pixels to
    // the left and above, and reaches 30 past the right edge and 40 below, which takes in the
    // outline and the shifted shadow.
    const int x0 = 40, x1 = 40 + static_cast<int>(text.layout.size.width / 2) + 40;
    const int y0 = 640 - 500 - static_cast<int>(text.layout.size.height / 2) - 10, y1 = 640 - 500 + 40;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The fill must match exactly, while outline and shadow allow some mixing with their
            // neighbours. Blends that fit no group land in other and do not count towards a part.
            const Color4B c = px(x, y);
            if (c == kRed) {
                ++red;
            } else if (c.b > 200 && c.r < 50 && c.g < 50) {
                ++blue;
            } else if (c.g > 200 && c.r < 50 && c.b < 50) {
                ++green;
            } else if (c != kClear) {
                ++other;
            }
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_GT(green, 50);
    // Nothing outside the box and its shadow.
    EXPECT_EQ(px(x1 + 20, y0 + 10), kClear);
}

TEST_F(SdlRendererTest, TrianglesWithVertexColours) {
    engine::TrianglesCommand tri;
    // In local coordinates the hypotenuse is x + y = 400. The first probe is local (60, 60) with
    // sum 120, inside; the second is local (380, 300) with sum 680, outside.
    tri.vertices = {{0, 0}, {400, 0}, {0, 400}};
    tri.colors = {kBlue, kBlue, kBlue};
    tri.transform = at(100, 100);
    DrawList list;
    list.commands.push_back(tri);
    draw(list);
    EXPECT_EQ(px(80, 560), kBlue);    // design (160, 160)
    EXPECT_EQ(px(240, 440), kClear);  // design (480, 400): beyond the hypotenuse
}

TEST_F(SdlRendererTest, TexturesUploadOnceAndDropWhenDestroyed) {
    RefPtr<Texture> a = Texture::createWithPixels(2, 2, rendertest::solid(2, 2, 255, 0, 0), "a");
    RefPtr<Texture> b = Texture::createWithPixels(2, 2, rendertest::solid(2, 2, 0, 255, 0), "b");
    // Takes away the pool's references, leaving a and b as the owners, so that clearing them later
    // really destroys the textures.
    engine::AutoreleasePool::getInstance().drain();
    {
        // The list has a block of its own so that its commands are gone before the textures are
        // released.
        DrawList list;
        // Three quads in two frames make six uses of two textures, yet the count must be 2.
        for (Texture* t : {a.get(), a.get(), b.get()}) {
            QuadCommand q = solidQuad(Rect(0, 0, 100, 100), kWhite);
            q.texture = t;
            q.texRect = Rect(0, 0, 2, 2);
            list.commands.push_back(q);
        }
        draw(list);
        draw(list);
        EXPECT_EQ(mRenderer->uploadedTextureCount(), 2u);
    }
    // The count falls as soon as the texture is destroyed, with no further present in between.
    a = nullptr;
    EXPECT_EQ(mRenderer->uploadedTextureCount(), 1u);
    b = nullptr;
    EXPECT_EQ(mRenderer->uploadedTextureCount(), 0u);
    {
        auto other = SdlRenderer::createOffscreen(8, 8);
        RefPtr<Texture> c = Texture::createWithPixels(1, 1, rendertest::solid(1, 1, 0, 0, 0), "c");
        DrawList list;
        QuadCommand q = solidQuad(Rect(0, 0, 10, 10), kWhite);
        q.texture = c;
        list.commands.push_back(q);
        other->present(list, halfScale());
        other.reset();  // a destroyed renderer's hook must not run when the texture goes
    }
    // The pool's reference to c goes here, after other is gone.
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(SdlRendererTest, ScreenshotIsTheDrawnFrame) {
    rendertest::ResourceDir dir;
    DrawList list;
    list.commands.push_back(solidQuad(Rect(0, 0, 300, 300), kRed, at(50, 50)));
    draw(list);
    // The path lies in the temporary directory, so the picture is removed along with it.
    const std::string path = dir.path() + "frame.png";
    ASSERT_TRUE(mRenderer->saveScreenshot(path));
    auto bytes = engine::Files::getInstance().readBytes(path);
    ASSERT_TRUE(bytes);
    auto image = engine::Image::decode(bytes->data(), bytes->size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 360);
    EXPECT_EQ(image->height, 640);
    // PNG is lossless, so the decoded bytes must equal the renderer's own pixels exactly, in the
    // same row order.
    EXPECT_EQ(image->rgba, mRenderer->readPixels());
}

// Zero, negative and oversized dimensions give a null pointer, so a caller has to check the result
// before using it.
TEST(SdlRendererOffscreen, RefusesSillySizes) {
    EXPECT_EQ(SdlRenderer::createOffscreen(0, 10), nullptr);
    EXPECT_EQ(SdlRenderer::createOffscreen(10, -1), nullptr);
    EXPECT_EQ(SdlRenderer::createOffscreen(100000, 10), nullptr);
}
