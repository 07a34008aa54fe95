/*
 * Builds shapes out of coloured triangles and emits them as a single command. Each drawing method
 * adds to the same vertex and colour arrays through addTriangle, so later shapes follow earlier
 * ones in the list. draw copies the arrays without emptying them, so the shapes reappear at each
 * visit until clear is called.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/DrawContext.h"

namespace engine {

DrawNode* DrawNode::create() {
    return createWithInit<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    mVertices.insert(mVertices.end(), {a, b, c});
    // One colour per vertex keeps both arrays the same length, as they are matched by index when
    // drawn.
    mColors.insert(mColors.end(), {color, color, color});
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4B& color, int segments) {
    drawRing(centre, 0, radius, color, segments);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color) {
    const Vec2 b(destination.x, origin.y);
    const Vec2 d(origin.x, destination.y);
    addTriangle(origin, b, destination, color);
    addTriangle(origin, destination, d, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, float width, const Color4B& color) {
    const float x0 = std::min(origin.x, destination.x), x1 = std::max(origin.x, destination.x);
    const float y0 = std::min(origin.y, destination.y), y1 = std::max(origin.y, destination.y);
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(width > 0) || !(x1 > x0) || !(y1 > y0)) return;
    // An outline at least half as thick as the rectangle is the whole rectangle.
    if (2 * width >= x1 - x0 || 2 * width >= y1 - y0) {
        drawSolidRect({x0, y0}, {x1, y1}, color);
        return;
    }
    const float w = width;
    // The bottom and top strips take the full width and the side strips fit between them, so no
    // corner is covered twice; with a translucent colour an overlap would show darker.
    drawSolidRect({x0, y0}, {x1, y0 + w}, color);
    drawSolidRect({x0, y1 - w}, {x1, y1}, color);
    drawSolidRect({x0, y0 + w}, {x0 + w, y1 - w}, color);
    drawSolidRect({x1 - w, y0 + w}, {x1, y1 - w}, color);
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4B& color) {
    // A fan from the first point, which fills convex outlines; n points give n - 2 triangles, and
    // fewer than three add nothing.
    for (std::size_t i = 2; i < points.size(); ++i)
        addTriangle(points[0], points[i - 1], points[i], color);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    addTriangle(a, b, c, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color) {
    const Vec2 d = to - from;
    const float len = d.length();
    // A zero length has no direction and would divide by zero below.
    if (!(len > 0) || !(radius > 0)) return;
    // Perpendicular to the segment and `radius` long: from (0, 0) to (10, 0) with radius 2 it is
    // (0, 2), giving a bar 4 thick with flat ends.
    const Vec2 n = Vec2(-d.y, d.x) * (radius / len);
    drawSolidPoly({from + n, from - n, to - n, to + n}, color);
}

void DrawNode::drawRing(const Vec2& centre, float innerRadius, float outerRadius, const Color4B& color,
                        int segments) {
    // Fewer than three segments would enclose no area.
    segments = std::max(segments, 3);
    const float inner = std::max(innerRadius, 0.0f);
    if (!(outerRadius > inner)) return;
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const Vec2 u0(std::cos(a0), std::sin(a0)), u1(std::cos(a1), std::sin(a1));
        const Vec2 o0 = centre + u0 * outerRadius, o1 = centre + u1 * outerRadius;
        // Without a hole both inner points fall on the centre, so one triangle per segment is
        // enough; a ring needs two.
        if (inner == 0) {
            addTriangle(centre, o0, o1, color);
        } else {
            const Vec2 i0 = centre + u0 * inner, i1 = centre + u1 * inner;
            addTriangle(i0, o0, o1, color);
            addTriangle(i0, o1, i1, color);
        }
    }
}

void DrawNode::clear() {
    mVertices.clear();
    mColors.clear();
}

void DrawNode::draw(DrawContext& context, const AffineTransform& transform) {
    if (mVertices.empty()) return;
    const std::uint8_t alpha = combineOpacity(getOpacity(), context.opacityMultiplier);
    // Nothing would be visible, so the copying below is skipped.
    if (alpha == 0) return;
    const Color3B tint = getColor();
    TrianglesCommand cmd;
    cmd.transform = transform;
    cmd.vertices = mVertices;
    cmd.colors.reserve(mColors.size());
    for (const Color4B& c : mColors) {
        // The products are computed as int, so they do not overflow a byte before the division:
        // 200 tinted by 128 gives 25600 / 255 = 100. The stored colours stay unchanged, so a new
        // tint or opacity applies at the next draw.
        cmd.colors.emplace_back(
            static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
            static_cast<std::uint8_t>(c.b * tint.b / 255), static_cast<std::uint8_t>(c.a * alpha / 255));
    }
    cmd.blend = mBlend;
    context.add(getGlobalZOrder(), std::move(cmd));
}

}  // namespace engine
