/*
 * Draws three small rounded panes from a shading function and registers them under frame names,
 * after the shared icon pictures.
 */
#include "game/scenes/quest/party/PartyStandIns.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GeneratedFrame.h"
#include "game/scenes/common/IconStandIns.h"

namespace Fenwaro::Scenes::Quest {

namespace {
using Rgba = engine::ShadeColor;

// Coverage of a rounded box of half-size (w, h) in the picture's -1..1 coordinates.
float roundedBox(float u, float v, float w, float h, float r) {
    // Zero within the straight part of the box, so only the corners are measured as round.
    const float qx = std::max(std::abs(u) - (w - r), 0.0f);
    const float qy = std::max(std::abs(v) - (h - r), 0.0f);
    const float d = std::hypot(qx, qy) - r;
    // Fades the edge over 0.05, one pixel of a 40-pixel picture: full at d = -0.025, half at 0,
    // none at 0.025.
    return std::clamp(0.5f - d * 20, 0.0f, 1.0f);
}

engine::ShadeFunction pane(Rgba fill, Rgba rim) {
    return [fill, rim](float u, float v) {
        const float outer = roundedBox(u, v, 0.98f, 0.98f, 0.35f);
        const float inner = roundedBox(u, v, 0.82f, 0.82f, 0.3f);
        // Runs evenly from 1.1 at v = -1 to 0.6 at v = 1, and affects the fill but not the rim.
        const float shade = 1.1f - 0.25f * (v + 1);
        Rgba c = inner > 0.5f ? Rgba{fill.r * shade, fill.g * shade, fill.b * shade, 1} : rim;
        c.a = outer;
        return c;
    };
}
}  // namespace

void registerPartyStandIns() {
    registerZelvakIconStandIns();
    engine::addGeneratedFrame("pane_turn.png", 40, 40, pane({0.16f, 0.2f, 0.32f, 1}, {0.7f, 0.72f, 0.8f, 1}));
    engine::addGeneratedFrame("pane_turn_go.png", 40, 40, pane({0.85f, 0.55f, 0.1f, 1}, {1, 0.95f, 0.6f, 1}));
    engine::addGeneratedFrame("pane_attack.png", 84, 30,
                              pane({0.1f, 0.1f, 0.12f, 1}, {0.45f, 0.45f, 0.5f, 1}));
}

}  // namespace Fenwaro::Scenes::Quest
