/*
 * Checks how a nine-part sprite cuts its picture into cells and stretches them to a preferred
 * size. One parameterised test renders a picture of nine colours and compares pixels, for an
 * upright and a turned atlas frame. The geometry tests read the quad commands instead and cover
 * sizes below the caps, trimmed frames and missing art.
 */
#include "engine/scene/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTestSupport.h"

using engine::Color4B;
using engine::QuadCommand;
using engine::Rect;
using engine::Scale9Sprite;
using scenetest::designRect;

namespace {

// Nine distinct colours, one per cell of a 30 x 20 picture cut at x 10 and 20, y 5 and 15 (from the top).
constexpr Color4B kCells[9] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                               {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255},
                               {128, 0, 0, 255},   {0, 128, 0, 255},   {0, 0, 128, 255}};

// Takes picture coordinates with v running down, so row 0 of kCells is the top row.
Color4B upright(int u, int v) {
    const int col = u < 10 ? 0 : u < 20 ? 1 : 2;
    const int row = v < 5 ? 0 : v < 15 ? 1 : 2;
    return kCells[row * 3 + col];
}

struct Scale9SpriteTest : scenetest::SceneFixture, ::testing::TestWithParam<bool> {};

// Each cell of the picture must land in its own cell of the stretched sprite, whether the frame is stored
// upright or turned in its atlas.
TEST_P(Scale9SpriteTest, CellsLandWhereTheyBelongOnScreen) {
    const bool rotated = GetParam();
    // The turned picture is stored a quarter turn clockwise: atlas pixel (x, y) holds picture
    // pixel (y, 19 - x), so the picture's top left (0, 0) sits at atlas (19, 0).
    engine::SpriteFrame* frame =
        rotated ? scenetest::makeFrame(
                      "cells_rot.png", 20, 30, [](int x, int y) { return upright(y, 19 - x); }, true)
                : scenetest::makeFrame("cells.png", 30, 20, [](int x, int y) { return upright(x, y); });
    // Keeps neighbouring colours from mixing when the cells are enlarged, since the comparison
    // below is exact.
    frame->getTexture()->setAntiAliasEnabled(false);
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 5, 10, 10));
    ASSERT_EQ(s->getContentSize(), engine::Size(30, 20));
    // The caps keep their 10 and 5 points, so the middle cell grows from 10 x 10 to 70 x 50.
    s->setPreferredSize({90, 60});
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    scene->addChild(s);
    app.step();

    EXPECT_EQ(commands<QuadCommand>().size(), 9u);
    auto out = render();
    ASSERT_TRUE(out);
    const float xs[3] = {105, 145, 185};        // centres of the 10, 70 and 10 point columns
    const float ys[3] = {157.5f, 130, 102.5f};  // top, middle and bottom rows
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(out->pixelAt(int(xs[col]), int(1280 - ys[row])), kCells[row * 3 + col])
                << "row " << row << " col " << col;
}

// Bool() runs the test with false, the upright frame, and with true, the turned one.
INSTANTIATE_TEST_SUITE_P(UprightAndTurned, Scale9SpriteTest, ::testing::Bool());

struct Scale9GeometryTest : scenetest::SceneFixture, ::testing::Test {};

TEST_F(Scale9GeometryTest, CapsShrinkInProportionWhenThePreferredSizeIsSmaller) {
    engine::SpriteFrame* frame =
        scenetest::makeFrame("small.png", 30, 20, [](int, int) { return Color4B(); });
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 5, 10, 10));
    // Caps of 10 + 10 by 5 + 5 must fit into 10 x 5, so both directions are halved and the four
    // corners measure 5 x 2.5.
    s->setPreferredSize({10, 5});
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    app.step();
    const auto quads = commands<QuadCommand>();
    ASSERT_EQ(quads.size(), 4u) << "no centre column or row is left";
    for (const QuadCommand* q : quads) {
        EXPECT_FLOAT_EQ(designRect(*q).size.width, 5);
        EXPECT_FLOAT_EQ(designRect(*q).size.height, 2.5f);
    }
}

TEST_F(Scale9GeometryTest, TrimmedFrameDrawsOnlyWhereItsPixelsAre) {
    // 40 x 40 picture whose 20 x 20 opaque middle is all the atlas keeps: exactly the centre cell.
    engine::SpriteFrame* frame = scenetest::makeFrame(
        "trimmed.png", 20, 20, [](int, int) { return Color4B(); }, false, Rect(0, 0, 20, 20), {40, 40});
    // The insets match the opaque middle, so the eight outer cells hold no pixels and must not be
    // drawn. At 80 x 80 the caps stay 10 wide and the centre becomes 60 x 60.
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 20, 20));
    EXPECT_EQ(s->getContentSize(), engine::Size(40, 40));
    s->setPreferredSize({80, 80});
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    app.step();
    const auto quads = commands<QuadCommand>();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(designRect(*quads[0]), Rect(10, 10, 60, 60));
    EXPECT_EQ(quads[0]->texRect, Rect(0, 0, 20, 20));
}

TEST_F(Scale9GeometryTest, MissingArtIsOnePlaceholderOfThePreferredSize) {
    // The quad carries the missing frame's name, by which it is found below. It fills the whole
    // preferred size without being cut by the insets.
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("no_such_frame.png", Rect(5, 5, 5, 5));
    s->setPreferredSize({200, 120});
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    app.step();
    const auto quads = app.quadsNamed("no_such_frame.png");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(designRect(*quads[0]), Rect(0, 0, 200, 120));
}

}  // namespace
