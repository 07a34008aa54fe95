#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Node;
struct DrawContext;

// Cutting draw commands down to a part of the screen, for nodes that show only part of what they hold
// (scroll views, gauges) and for nine-slice pieces. The renderers have no scissor, so the geometry itself
// is cut: quads keep their texture region in step, triangles are clipped as polygons, and text (which
// cannot be cut inside a glyph) keeps the lines that touch the rectangle and drops the others.
namespace drawclip {

// The region of a texture that shows the part [u0, u1] x [v0, v1] of an upright picture (fractions, u to
// the right, v down from the top), for a region `texRect` stored upright or turned clockwise.
Rect subTextureRect(const Rect& texRect, bool rotated, float u0, float u1, float v0, float v1);

// Cuts `command` to `clip` (design space). False when nothing of it is left.
bool clip(DrawCommand& command, const Rect& clip);

// Visits through `visitor` into a context of its own, then adds what is left inside `clip` (design space)
// to `context` at `globalZ`, in the order the visit produced it.
void visitClipped(DrawContext& context, const Rect& clip, float globalZ,
                  const std::function<void(DrawContext&)>& visitor);

}  // namespace drawclip

// A node that shows its descendants only inside an area (a scroll view). Controls ask their ancestors
// of this kind before claiming a touch, so a button scrolled out of sight cannot be pressed.
class TouchClipArea {
public:
    virtual bool acceptsTouchAt(const Vec2& worldPoint) const = 0;

    // False when some ancestor of `node` that clips leaves `worldPoint` out.
    static bool reachable(const Node* node, const Vec2& worldPoint);
    // The node and all its ancestors are visible.
    static bool shownWithAncestors(const Node* node);
    // A touch there lands on the node: shown, inside its content rectangle, and reachable.
    static bool touchableAt(const Node* node, const Vec2& worldPoint);

protected:
    ~TouchClipArea() = default;
};

}  // namespace engine
