/*
 * Small value types for 2D layout: points, sizes, rectangles and the affine transforms that map
 * them between coordinate spaces. A Rect is an origin plus a Size, and its edges are computed on
 * demand. Transforms are combined with operator*, undone with inverted(), and applied to points or
 * to whole rectangles. Equality is exact on the floats, so computed results seldom suit ==.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Points in design space, y up.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked; callers must rule out zero.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    // Greater than minX() only for a positive width; with a negative one no point lies inside the
    // rectangle.
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr bool containsPoint(Vec2 p) const {
        // All four edges belong to the rectangle, so a point shared by two adjoining rectangles is
        // inside both.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Tests for a gap on either axis. Touching edges count as an overlap: (0, 0, 10, 10)
        // intersects (10, 0, 5, 5).
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The axis-aligned bounds of `r` once transformed (clip boxes, bounding boxes, what a test sees).
    constexpr Rect applyToRect(const Rect& r) const {
        // All four corners are needed because a rotation can make any of them the extreme one. A
        // quarter turn (a=0, b=1, c=-1, d=0) takes (0, 0, 2, 1) to the corners (0, 0), (0, 2),
        // (-1, 0) and (-1, 2), so the bounds are (-1, 0, 1, 2).
        const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& p : corners) {
            x0 = p.x < x0 ? p.x : x0;
            x1 = p.x > x1 ? p.x : x1;
            y0 = p.y < y0 ? p.y : y0;
            y1 = p.y > y1 ? p.y : y1;
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    // this applied after `inner`: result(p) = this(inner(p)).
    constexpr AffineTransform operator*(const AffineTransform& inner) const {
        // Order matters: scaling by 2 after moving by 3 in x gives tx = 2*3 = 6, so x=1 goes to 8;
        // the other way round it goes to 5.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    AffineTransform inverted() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the identity comes back instead, so
        // the caller gets no sign of it.
        if (det == 0) return {};
        const float id = 1.0f / det;
        // The translation is undone in the inverse's own scale: for scale 2 and tx 6, det is 4 and
        // the new tx is -12/4 = -3, so 8 maps back to 8*0.5 - 3 = 1.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }

    constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
