#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Shapes drawn in code: dots, rectangles, polygons, circles and thick segments, kept as coloured triangles
// in the node's own space and drawn as one command. The node's opacity scales every vertex alpha; its
// colour tints them. Shapes stay until clear().
class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    // A filled circle of `segments` sides (at least 3).
    void drawDot(const Vec2& centre, float radius, const Color4B& color, int segments = 24);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    // The outline of a rectangle, `width` points thick, inside its edges (filled when that is thicker
    // than half the rectangle).
    void drawRect(const Vec2& origin, const Vec2& destination, float width, const Color4B& color);
    // A convex polygon, filled (fan from the first point). Fewer than 3 points draw nothing.
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4B& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    // A segment `radius` points either side of the line from `from` to `to`, with square ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color);
    // A ring between two radii.
    void drawRing(const Vec2& centre, float innerRadius, float outerRadius, const Color4B& color,
                  int segments = 32);
    void clear();

    void setBlendMode(BlendMode mode) { mBlend = mode; }
    // Kept as given; drawn with its nearest blend mode.
    void setBlendFunc(const BlendFunc& func) {
        mBlendFunc = func;
        mBlend = func.toBlendMode();
    }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }
    BlendMode getBlendMode() const { return mBlend; }
    // Triangles so far, three vertices each.
    std::size_t getTriangleCount() const { return mVertices.size() / 3; }

    void draw(DrawContext& context, const AffineTransform& transform) override;

    DrawNode() = default;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);

    std::vector<Vec2> mVertices;
    std::vector<Color4B> mColors;
    BlendMode mBlend = BlendMode::Alpha;
    BlendFunc mBlendFunc;
};

}  // namespace engine
