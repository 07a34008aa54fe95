/*
 * Draw commands are cut to a rectangle on the CPU, and these tests check what is left of each
 * kind. An upright quad stays a quad with a smaller rect and a matching piece of texture, a turned
 * one becomes triangles, and text loses the lines that don't show. The clip function changes the
 * command in place and returns false when nothing remains.
 */
#include "engine/scene/DrawClip.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AffineTransform;
using engine::DrawCommand;
using engine::QuadCommand;
using engine::Rect;
using engine::TextCommand;
using engine::TrianglesCommand;
using engine::Vec2;
namespace drawclip = engine::drawclip;

namespace {

void expectNear(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

// A 100 by 50 quad showing the region at (10, 20) of a 256 by 256 texture. When rotated, the
// region is stored on its side and covers x 10..60 and y 20..120, while texRect keeps the size of
// the upright picture.
QuadCommand texturedQuad(bool rotated, bool flipX, bool flipY) {
    QuadCommand q;
    q.rect = Rect(0, 0, 100, 50);
    q.texture = engine::Texture::createWithPixels(256, 256, std::vector<std::uint8_t>(256 * 256 * 4), "clip");
    q.texRect = Rect(10, 20, 100, 50);
    q.rotated = rotated;
    q.flipX = flipX;
    q.flipY = flipY;
    return q;
}

TEST(DrawClipTest, CutQuadsKeepTheirPictureInStep) {
    struct Case {
        const char* what;
        bool rotated, flipX, flipY;
        Rect clip, rect, texRect;
    };
    // The right half of the node, then its top fifth.
    const Case cases[] = {
        {"upright", false, false, false, {50, -10, 100, 100}, {50, 0, 50, 50}, {60, 20, 50, 50}},
        {"mirrored", false, true, false, {50, -10, 100, 100}, {50, 0, 50, 50}, {10, 20, 50, 50}},
        {"top", false, false, false, {-10, 40, 200, 100}, {0, 40, 100, 10}, {10, 20, 100, 10}},
        {"top, upside down", false, false, true, {-10, 40, 200, 100}, {0, 40, 100, 10}, {10, 60, 100, 10}},
        // Turned clockwise: the picture's right half is stored in the region's lower half, its top along
        // the region's right edge.
        {"turned, right half", true, false, false, {50, -10, 100, 100}, {50, 0, 50, 50}, {10, 70, 50, 50}},
        {"turned, top", true, false, false, {-10, 40, 200, 100}, {0, 40, 100, 10}, {50, 20, 100, 10}},
    };
    for (const Case& c : cases) {
        DrawCommand command = texturedQuad(c.rotated, c.flipX, c.flipY);
        ASSERT_TRUE(drawclip::clip(command, c.clip)) << c.what;
        const auto& q = std::get<QuadCommand>(command);
        expectNear(q.rect, c.rect, c.what);
        expectNear(q.texRect, c.texRect, c.what);
    }
    DrawCommand outside = texturedQuad(false, false, false);
    // The quad ends at x 100 and the clip starts at 200.
    EXPECT_FALSE(drawclip::clip(outside, Rect(200, 0, 10, 10)));
    DrawCommand inside = texturedQuad(false, false, false);
    ASSERT_TRUE(drawclip::clip(inside, Rect(-1, -1, 300, 300)));
    EXPECT_EQ(std::get<QuadCommand>(inside).texRect, Rect(10, 20, 100, 50)) << "untouched when wholly inside";
}

TEST(DrawClipTest, TurnedQuadsAreCutAsPolygons) {
    QuadCommand q = texturedQuad(false, false, false);
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    // Turned clockwise by half a radian about the corner at (100, 100). The clip's edges no longer
    // run along the node's axes, so what remains can't be described by a rect.
    q.transform = AffineTransform{c, -s, s, c, 100, 100};
    DrawCommand command = q;
    const Rect clip(100, 60, 60, 60);
    ASSERT_TRUE(drawclip::clip(command, clip));
    // The variant now holds another type: the quad was replaced, not edited.
    const auto* t = std::get_if<TrianglesCommand>(&command);
    ASSERT_NE(t, nullptr);
    ASSERT_GE(t->vertices.size(), 3u);
    // A plain triangle list, three vertices each, with one texture coordinate per vertex.
    EXPECT_EQ(t->vertices.size() % 3, 0u);
    EXPECT_EQ(t->texCoords.size(), t->vertices.size());
    for (const Vec2& v : t->vertices) {
        // Vertices stay in the node's space, so they go through the transform before they are
        // compared with the clip.
        const Vec2 p = t->transform.apply(v);
        // Grown by 0.001 on each side, since rounding can put a cut vertex just past the edge.
        EXPECT_TRUE(Rect(clip.origin.x - 1e-3f, clip.origin.y - 1e-3f, clip.size.width + 2e-3f,
                         clip.size.height + 2e-3f)
                        .containsPoint(p))
            << p.x << "," << p.y;
    }
    for (const Vec2& uv : t->texCoords) {
        // Texture coordinates are fractions of the 256 pixel width, and cutting must not reach
        // outside the region's x 10..110.
        EXPECT_GE(uv.x, 10 / 256.0f - 1e-4f);
        EXPECT_LE(uv.x, 110 / 256.0f + 1e-4f);
    }
}

TEST(DrawClipTest, TextKeepsTheLinesThatShowInTheirPlaces) {
    TextCommand text;
    text.layout.lineHeight = 20;
    text.layout.size = {100, 60};
    // Lines fill the 60 point height from the top, 20 each: "one" has y 40..60, "two" 20..40 and
    // "three" 0..20.
    text.layout.lines = {{"one", 0, 50}, {"two", 0, 50}, {"three", 0, 80}};
    DrawCommand command = text;
    // Shows y 22..38: only the middle line's box (20..40).
    ASSERT_TRUE(drawclip::clip(command, Rect(0, 22, 100, 16)));
    const auto& lines = std::get<TextCommand>(command).layout.lines;
    // Hidden lines are emptied but kept. Removing "one" would move "two" up into its place.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_EQ(lines[1].text, "two");
    EXPECT_EQ(lines[2].text, "");
    DrawCommand gone = text;
    // The text ends at y 60, below the clip's y 100..120.
    EXPECT_FALSE(drawclip::clip(gone, Rect(0, 100, 100, 20)));
}

}  // namespace
