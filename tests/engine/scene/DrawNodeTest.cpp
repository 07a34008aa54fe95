/*
 * Shapes are added to a draw node, a frame is run, and the triangle commands in that frame are
 * inspected. This covers how shapes are merged, how the node's position, tint, opacity and global
 * Z reach the output, and which shapes produce nothing. The last test reads the node's own
 * triangle count and needs no frame.
 */
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

using engine::Color4B;
using engine::DrawNode;
using engine::TrianglesCommand;
using engine::Vec2;

// The widgets draw their backdrops with it; the checks here are what they rely on.
struct DrawNodeTest : ::testing::Test {
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // The pointers lead into the app's last frame, so ask again after each step().
    std::vector<const TrianglesCommand*> triangles() const {
        std::vector<const TrianglesCommand*> out;
        for (const auto& c : app.lastFrame().commands)
            if (const auto* t = std::get_if<TrianglesCommand>(&c)) out.push_back(t);
        return out;
    }
};

TEST_F(DrawNodeTest, ShapesBecomeOneCommandInTheNodesSpace) {
    DrawNode* node = DrawNode::create();
    node->setPosition(100, 200);
    node->drawSolidRect({0, 0}, {10, 20}, {255, 0, 0, 255});
    node->drawDot({5, 5}, 3, {0, 255, 0, 128}, 8);
    scene->addChild(node);
    app.step();
    const auto cmds = triangles();
    ASSERT_EQ(cmds.size(), 1u);
    // Two triangles for the rectangle and one for each of the dot's 8 segments, with three
    // vertices apiece: 30.
    EXPECT_EQ(cmds[0]->vertices.size(), (2 + 8) * 3u);
    EXPECT_EQ(cmds[0]->colors.size(), cmds[0]->vertices.size());
    // The vertices keep the node's own coordinates; the transform adds its position, (100, 200).
    EXPECT_EQ(cmds[0]->transform.apply({10, 20}), Vec2(110, 220));
    // Shapes are appended in the order they were drawn, so the last colour is the dot's.
    EXPECT_EQ(cmds[0]->colors.back(), (Color4B{0, 255, 0, 128}));
}

TEST_F(DrawNodeTest, OpacityTintAndGlobalZApply) {
    DrawNode* node = DrawNode::create();
    node->drawTriangle({0, 0}, {1, 0}, {0, 1}, {200, 100, 50, 255});
    node->setOpacity(128);
    // Tint multiplies each channel: 200 and 50 are kept by 255, and 100 becomes 0. The opacity of
    // 128 likewise scales the alpha of 255 to 128.
    node->setColor({255, 0, 255});
    node->setGlobalZOrder(3);
    engine::DrawNode* front = DrawNode::create();
    front->drawSolidRect({0, 0}, {1, 1}, {1, 2, 3, 255});
    scene->addChild(node);
    scene->addChild(front);
    app.step();
    const auto cmds = triangles();
    ASSERT_EQ(cmds.size(), 2u);
    // Raised above the later sibling by its global Z.
    EXPECT_EQ(cmds[1]->colors[0], (Color4B{200, 0, 50, 128}));
    node->setOpacity(0);
    app.step();
    // A fully transparent node sends no command at all, which leaves the sibling's.
    EXPECT_EQ(triangles().size(), 1u);
}

TEST_F(DrawNodeTest, DegenerateShapesDrawNothing) {
    DrawNode* node = DrawNode::create();
    // Three shapes without area: a segment of no length, a polygon of two points and a ring whose
    // two radii are equal.
    node->drawSegment({1, 1}, {1, 1}, 2, {255, 255, 255, 255});
    node->drawSolidPoly({{0, 0}, {1, 1}}, {255, 255, 255, 255});
    node->drawRing({0, 0}, 5, 5, {255, 255, 255, 255});
    EXPECT_EQ(node->getTriangleCount(), 0u);
    // An outline thicker than half the rectangle fills it, without overlapping bars.
    node->drawRect({0, 0}, {10, 4}, 50, {255, 255, 255, 255});
    // One solid rectangle is two triangles; four separate bars would need more.
    EXPECT_EQ(node->getTriangleCount(), 2u);
    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
}

}  // namespace
