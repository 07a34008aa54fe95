/*
 * Cuts recorded draw commands to a rectangle and answers whether a touch can reach a node through
 * its clipping ancestors. visitClipped records a visit into a private context, passes each command
 * through clip and forwards the survivors. clip edits a command in place: an upright quad stays a
 * quad with a smaller rectangle and texture region, a turned one is rebuilt as triangles, and text
 * loses whole lines. The touch tests at the end share no state with the cutting; they walk up the
 * parent chain.
 */
#include "engine/scene/DrawClip.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace engine::drawclip {

namespace {

bool inside(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// Overlap with positive area; touching edges do not count.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet give a zero size, never a negative one; clip relies on that to
    // drop the quad.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect wholeRegion(const QuadCommand& q) {
    // An empty region on a textured quad stands for the whole texture, so it must be resolved
    // before fractions of it are taken.
    if (q.texture && (q.texRect.size.width <= 0 || q.texRect.size.height <= 0))
        return Rect({0, 0}, q.texture->getContentSize());
    return q.texRect;
}

struct Vertex {
    Vec2 p;
    Color4B c;
    Vec2 uv;
};

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // Adding 0.5 before the cast rounds to nearest: halfway from 0 to 255 is 127.5 and becomes
        // 128.
        return static_cast<std::uint8_t>(std::clamp(x + (float(y) - float(x)) * t + 0.5f, 0.0f, 255.0f));
    };
    return {a.p + (b.p - a.p) * t,
            {mix(a.c.r, b.c.r), mix(a.c.g, b.c.g), mix(a.c.b, b.c.b), mix(a.c.a, b.c.a)},
            a.uv + (b.uv - a.uv) * t};
}

// Sutherland-Hodgman against one edge: keeps the side where `distance` is not negative.
template <class Distance>
std::vector<Vertex> clipEdge(const std::vector<Vertex>& in, Distance distance) {
    std::vector<Vertex> out;
    out.reserve(in.size() + 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vertex& a = in[i];
        // The index wraps so the last corner is joined to the first, closing the polygon.
        const Vertex& b = in[(i + 1) % in.size()];
        const float da = distance(a.p), db = distance(b.p);
        if (da >= 0) out.push_back(a);
        // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1 the crossing
        // lies at t = 0.75 from a to b.
        if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
    }
    return out;
}

// Returns false when no triangle is left. A list wholly inside is left untouched; otherwise the
// vertices are rewritten in world space, with colours and texture coordinates interpolated at the
// cuts.
bool clipTriangles(TrianglesCommand& t, const Rect& clip) {
    // Rounds down to whole triangles: 7 vertices count as 6.
    const std::size_t n = t.vertices.size() / 3 * 3;
    // Texture coordinates are used only if there is one for every vertex counted; otherwise the
    // cut list carries none.
    const bool textured = t.texCoords.size() >= n;
    bool allInside = true;
    std::vector<Vec2> world(n);
    for (std::size_t i = 0; i < n; ++i) {
        world[i] = t.transform.apply(t.vertices[i]);
        allInside = allInside && clip.containsPoint(world[i]);
    }
    if (allInside) return n > 0;

    std::vector<Vec2> vertices;
    std::vector<Color4B> colors;
    std::vector<Vec2> uvs;
    for (std::size_t i = 0; i < n; i += 3) {
        std::vector<Vertex> poly;
        for (std::size_t k = i; k < i + 3; ++k)
            poly.push_back({world[k], k < t.colors.size() ? t.colors[k] : Color4B(),
                            textured ? t.texCoords[k] : Vec2()});
        // Each pass cuts the result of the one before, so after four edges a triangle has at most
        // seven corners, or none if it lay outside.
        poly = clipEdge(poly, [&](Vec2 p) { return p.x - clip.minX(); });
        poly = clipEdge(poly, [&](Vec2 p) { return clip.maxX() - p.x; });
        poly = clipEdge(poly, [&](Vec2 p) { return p.y - clip.minY(); });
        poly = clipEdge(poly, [&](Vec2 p) { return clip.maxY() - p.y; });
        // The cut polygon is convex, so a fan from its first corner fills it: five corners give
        // three triangles, and fewer than three give none.
        for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
            for (const Vertex* v : {&poly[0], &poly[k], &poly[k + 1]}) {
                vertices.push_back(v->p);
                colors.push_back(v->c);
                if (textured) uvs.push_back(v->uv);
            }
        }
    }
    if (vertices.empty()) return false;
    // The vertices are already in world space; keeping the old transform would apply it twice.
    t.transform = AffineTransform::identity();
    t.vertices = std::move(vertices);
    t.colors = std::move(colors);
    t.texCoords = std::move(uvs);
    return true;
}

// A turned or sheared quad that is partly outside becomes two triangles that can be cut as polygons.
TrianglesCommand toTriangles(const QuadCommand& q) {
    // The corners stay in the quad's local space and the transform is carried along, because
    // clipTriangles applies it itself.
    TrianglesCommand t;
    t.transform = q.transform;
    t.texture = q.texture;
    t.blend = q.blend;
    const Rect& r = q.rect;
    // Corners of the upright picture: top-left, top-right, bottom-left, bottom-right.
    const Vec2 corners[4] = {
        {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}, {r.minX(), r.minY()}, {r.maxX(), r.minY()}};
    std::array<Vec2, 4> uv{};
    if (q.texture) {
        const Size texSize = q.texture->getContentSize();
        // At least 1, so a texture of zero size does not cause a division by zero.
        const float W = std::max(texSize.width, 1.0f), H = std::max(texSize.height, 1.0f);
        const Rect tr = wholeRegion(q);
        if (!q.rotated) {
            const float l = tr.minX() / W, rt = tr.maxX() / W, tp = tr.minY() / H, b = tr.maxY() / H;
            uv = {Vec2(l, tp), Vec2(rt, tp), Vec2(l, b), Vec2(rt, b)};
        } else {
            // The region's size is that of the upright picture, so a turned one of 40 by 20 takes
            // up 20 across and 40 down in the texture. Width and height therefore trade places
            // here, and the picture's top-left corner is found at the stored top-right.
            const float l = tr.origin.x / W, rt = (tr.origin.x + tr.size.height) / W;
            const float tp = tr.origin.y / H, b = (tr.origin.y + tr.size.width) / H;
            uv = {Vec2(rt, tp), Vec2(rt, b), Vec2(l, tp), Vec2(l, b)};
        }
        // Flips swap corners of the upright picture, so they work the same for turned and unturned
        // regions.
        if (q.flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
        if (q.flipY) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
    }
    // Top-left, top-right, bottom-left, then bottom-left, top-right, bottom-right: two triangles
    // sharing a diagonal.
    for (int k : {0, 1, 2, 2, 1, 3}) {
        t.vertices.push_back(corners[k]);
        t.colors.push_back(q.color);
        if (q.texture) t.texCoords.push_back(uv[k]);
    }
    return t;
}

}  // namespace

Rect subTextureRect(const Rect& texRect, bool rotated, float u0, float u1, float v0, float v1) {
    const float w = texRect.size.width, h = texRect.size.height;
    const float x = w * u0, width = w * (u1 - u0);
    const float y = h * v0, height = h * (v1 - v0);
    // For a region at (10, 20) of 100 by 50, u from 0.25 to 0.75 and v from 0 to 0.5 give (35, 20)
    // with size 50 by 25. In the turned case the size is still returned upright, so the result can
    // be cut again with the same flag.
    if (!rotated) return {texRect.origin.x + x, texRect.origin.y + y, width, height};
    // Turned clockwise: the picture's u runs down the stored region and its v runs right to left.
    return {texRect.origin.x + h - y - height, texRect.origin.y + x, width, height};
}

bool clip(DrawCommand& command, const Rect& clipRect) {
    if (auto* q = std::get_if<QuadCommand>(&command)) {
        const Rect bounds = q->transform.applyToRect(q->rect);
        if (!overlaps(bounds, clipRect)) return false;
        if (inside(clipRect, bounds)) return true;
        const AffineTransform& t = q->transform;
        // Cutting the rectangle itself works only while its sides stay parallel to the clip's. A
        // zero scale is sent this way too, since the inverse used below would not exist.
        if (t.b != 0 || t.c != 0 || t.a == 0 || t.d == 0) {
            TrianglesCommand tri = toTriangles(*q);
            if (!clipTriangles(tri, clipRect)) return false;
            // This replaces the quad held in the variant, so `q` and `t` must not be used
            // afterwards.
            command = std::move(tri);
            return true;
        }
        // The clip is brought into the quad's own space, so the transform can stay as it is and
        // only the rectangle shrinks.
        const Rect localClip = t.inverted().applyToRect(clipRect);
        const Rect r = q->rect;
        const Rect n = intersection(r, localClip);
        if (n.size.width <= 0 || n.size.height <= 0 || r.size.width <= 0 || r.size.height <= 0) return false;
        float u0 = (n.minX() - r.minX()) / r.size.width, u1 = (n.maxX() - r.minX()) / r.size.width;
        // Rectangle y grows upward but v runs down from the top: for y from 0 to 50 with 30 to 50
        // kept, v goes from 0 to 0.4.
        float v0 = (r.maxY() - n.maxY()) / r.size.height, v1 = (r.maxY() - n.minY()) / r.size.height;
        // A flipped picture shows its right part on the left, so 0 to 0.25 becomes 0.75 to 1. The
        // pair holds both results before either variable is overwritten.
        if (q->flipX) std::tie(u0, u1) = std::pair(1 - u1, 1 - u0);
        if (q->flipY) std::tie(v0, v1) = std::pair(1 - v1, 1 - v0);
        if (q->texture) q->texRect = subTextureRect(wholeRegion(*q), q->rotated, u0, u1, v0, v1);
        q->rect = n;
        return true;
    }
    if (auto* t = std::get_if<TrianglesCommand>(&command)) return clipTriangles(*t, clipRect);
    if (auto* text = std::get_if<TextCommand>(&command)) {
        const TextLayout& layout = text->layout;
        const float top = layout.size.height, lh = layout.lineHeight;
        bool any = false;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            TextLine& line = text->layout.lines[i];
            const Rect box(line.x, top - static_cast<float>(i + 1) * lh, line.width, lh);
            if (!line.text.empty() && overlaps(text->transform.applyToRect(box), clipRect)) {
                any = true;
            } else {
                // Kept as an empty line so the lines below stay where they were.
                line.text.clear();
                line.width = 0;
            }
        }
        return any;
    }
    // Other kinds of command are not cut and are kept as they are.
    return true;
}

void visitClipped(DrawContext& context, const Rect& clipRect, float globalZ,
                  const std::function<void(DrawContext&)>& visitor) {
    DrawContext inner;
    // The private context starts with its own default, so without this copy a fade in progress
    // would not reach the clipped content.
    inner.opacityMultiplier = context.opacityMultiplier;
    visitor(inner);
    DrawList list;
    // Sorts by the global Z values used inside the visit. Afterwards they no longer count:
    // everything is added at the one `globalZ`, which lets the outer stable sort keep this order.
    inner.finish(list);
    for (DrawCommand& command : list.commands)
        if (clip(command, clipRect)) context.add(globalZ, std::move(command));
}

}  // namespace engine::drawclip

namespace engine {

bool TouchClipArea::reachable(const Node* node, const Vec2& worldPoint) {
    // Starts at the parent, so a node that is itself a clip area does not test its own.
    // TouchClipArea is not derived from Node, hence the dynamic_cast across to it.
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (const auto* area = dynamic_cast<const TouchClipArea*>(n);
            area && !area->acceptsTouchAt(worldPoint))
            return false;
    return true;
}

bool TouchClipArea::shownWithAncestors(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

bool TouchClipArea::touchableAt(const Node* node, const Vec2& worldPoint) {
    // Also turns away a null node, which the lines below would dereference.
    if (!shownWithAncestors(node)) return false;
    const Vec2 p = node->convertToNodeSpace(worldPoint);
    const Size s = node->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height && reachable(node, worldPoint);
}

}  // namespace engine
