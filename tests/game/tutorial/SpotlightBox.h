#pragma once

#include <algorithm>
#include <variant>

#include "engine/render/Renderer.h"

namespace tutorial_test {

// Where the guide's spotlights lie on screen in `frame`: the world box around every lit shape, or an
// empty rect when none is drawn.
inline engine::Rect spotlightBox(const engine::DrawList& frame) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& command : frame.commands) {
        const auto* triangles = std::get_if<engine::TrianglesCommand>(&command);
        if (!triangles || triangles->blend != engine::BlendMode::Brighten) continue;
        for (const engine::Vec2& local : triangles->vertices) {
            const engine::Vec2 v = triangles->transform.apply(local);
            x0 = any ? std::min(x0, v.x) : v.x;
            y0 = any ? std::min(y0, v.y) : v.y;
            x1 = any ? std::max(x1, v.x) : v.x;
            y1 = any ? std::max(y1, v.y) : v.y;
            any = true;
        }
    }
    return any ? engine::Rect{x0, y0, x1 - x0, y1 - y0} : engine::Rect{};
}

}  // namespace tutorial_test
