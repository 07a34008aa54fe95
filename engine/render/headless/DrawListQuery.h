#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// Lookups over a recorded frame (HeadlessRenderer::lastFrame), so tests can say what is on screen in design
// space without walking the variant by hand.
struct DrawListQuery {
    // Axis-aligned bounds in design space.
    static Rect bounds(const QuadCommand& quad);
    static Rect bounds(const TextCommand& text);

    // Quads whose name is exactly `name`, in draw order.
    static std::vector<const QuadCommand*> quadsNamed(const DrawList& list, std::string_view name);
    static const QuadCommand* firstQuadNamed(const DrawList& list, std::string_view name);
    // Texts whose lines, joined by '\n', contain `part` (everything when empty).
    static std::vector<const TextCommand*> textsContaining(const DrawList& list, std::string_view part);
    static std::string textOf(const TextCommand& text);
    // Quads drawn with a placeholder texture: art that is missing.
    static std::vector<const QuadCommand*> placeholders(const DrawList& list);
};

}  // namespace engine
