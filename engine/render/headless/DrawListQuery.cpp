/*
 * Picks commands out of a recorded draw list by name, text or placeholder texture, and measures
 * where they land. The returned pointers refer into the list passed in, so they are good only
 * while that list lives unchanged.
 */
#include "engine/render/headless/DrawListQuery.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {}  // namespace

Rect DrawListQuery::bounds(const QuadCommand& quad) {
    return quad.transform.applyToRect(quad.rect);
}

// The text's local box starts at the origin and spans the layout's size; the transform then places
// it.
Rect DrawListQuery::bounds(const TextCommand& text) {
    return text.transform.applyToRect(Rect({0, 0}, text.layout.size));
}

std::vector<const QuadCommand*> DrawListQuery::quadsNamed(const DrawList& list, std::string_view name) {
    std::vector<const QuadCommand*> out;
    for (const DrawCommand& command : list.commands) {
        if (const auto* q = std::get_if<QuadCommand>(&command); q && q->name == name) out.push_back(q);
    }
    return out;
}

const QuadCommand* DrawListQuery::firstQuadNamed(const DrawList& list, std::string_view name) {
    for (const DrawCommand& command : list.commands) {
        if (const auto* q = std::get_if<QuadCommand>(&command); q && q->name == name) return q;
    }
    return nullptr;
}

std::string DrawListQuery::textOf(const TextCommand& text) {
    std::string out;
    for (std::size_t i = 0; i < text.layout.lines.size(); ++i) {
        // The break goes between lines, so one line gets none and an empty layout gives an empty
        // string.
        if (i) out += '\n';
        out += text.layout.lines[i].text;
    }
    return out;
}

std::vector<const TextCommand*> DrawListQuery::textsContaining(const DrawList& list, std::string_view part) {
    std::vector<const TextCommand*> out;
    for (const DrawCommand& command : list.commands) {
        const auto* t = std::get_if<TextCommand>(&command);
        // Lines are joined first, so a phrase split over two lines matches only with '\n' at the
        // split.
        if (t && textOf(*t).find(part) != std::string::npos) out.push_back(t);
    }
    return out;
}

std::vector<const QuadCommand*> DrawListQuery::placeholders(const DrawList& list) {
    std::vector<const QuadCommand*> out;
    for (const DrawCommand& command : list.commands) {
        const auto* q = std::get_if<QuadCommand>(&command);
        // A quad with no texture at all is a plain coloured one and does not count.
        if (q && q->texture && q->texture->isPlaceholder()) out.push_back(q);
    }
    return out;
}

}  // namespace engine
