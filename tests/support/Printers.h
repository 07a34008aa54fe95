#pragma once

#include <ostream>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

// GoogleTest printers for the engine's value types, found by argument-dependent lookup: a failing
// comparison prints "Vec2(3, 4)" rather than the object's bytes. Every test gets them through the
// shared test main's compile options.
namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "Vec2(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << "Size(" << s.width << ", " << s.height << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height
        << ")";
}
inline void PrintTo(const Color3B& c, std::ostream* os) {
    *os << "Color3B(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "Color4B(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << v.getDescription();
}

}  // namespace engine
