/*
 * Registers frames that are computed instead of loaded, under names such as "pane_id_001.png" that
 * the friend pages ask for. Each frame is a function from a point (u, v) to a colour with alpha;
 * the panels and buttons share one such function and differ in size and colours, while the two
 * icons have their own.
 */
#include "game/scenes/menu/friend/FriendStandIns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using engine::ShadeColor;

// A rounded panel of `fill` with a border of `edge`.
void panel(const std::string& name, int w, int h, ShadeColor fill, ShadeColor edge) {
    // d is the larger distance from the centre along either axis, so equal values form rectangles.
    // Beyond 0.9 the edge colour is used, and alpha falls from 1 at 0.97 to 0 at 0.99; d = 0.98
    // gives one half.
    engine::addGeneratedFrame(name, w, h, [fill, edge](float u, float v) {
        const float d = std::max(std::fabs(u), std::fabs(v));
        const float inside = std::clamp((0.99f - d) / 0.02f, 0.0f, 1.0f);
        const ShadeColor c = d > 0.9f ? edge : fill;
        // Brightness changes along v, from 0.75 at v = -1 through 0.9 at v = 0 to 1.05 at v = 1.
        // Alpha is left out of it.
        const float shade = 1.05f - 0.15f * (1 - v);
        return ShadeColor{c.r * shade, c.g * shade, c.b * shade, c.a * inside};
    });
}

}  // namespace

void registerFriendStandIns() {
    const ShadeColor navy{0.15f, 0.18f, 0.33f, 0.95f}, gold{0.85f, 0.75f, 0.45f, 1};
    panel("pane_common_009.png", 96, 96, navy, gold);
    panel("pane_common_010.png", 120, 48, {0.75f, 0.35f, 0.2f, 1}, gold);
    panel("pane_id_001.png", 120, 48, {0.95f, 0.93f, 0.85f, 1}, gold);
    panel("pane_id_002.png", 120, 48, {0.3f, 0.36f, 0.55f, 1}, gold);
    panel("pane_frined_001.png", 160, 48, {0.2f, 0.24f, 0.4f, 1}, {0.1f, 0.12f, 0.2f, 1});
    panel("btn_006_normal.png", 100, 40, {0.35f, 0.6f, 0.85f, 1}, {0.12f, 0.25f, 0.45f, 1});
    panel("btn_007_normal.png", 100, 40, {0.4f, 0.7f, 0.4f, 1}, {0.15f, 0.35f, 0.15f, 1});
    panel("btn_008_normal.png", 100, 40, {0.9f, 0.55f, 0.25f, 1}, {0.45f, 0.25f, 0.1f, 1});
    engine::addGeneratedFrame("icon_shin.png", 40, 40, [](float u, float v) {
        return ShadeColor{1, 0.85f, 0.2f, engine::discCoverage(std::hypot(u, v), 0.9f)};
    });
    engine::addGeneratedFrame("icon_small_message.png", 24, 20, [](float u, float v) {
        // The first two tests draw the outline of the envelope and the third its flap, two
        // slanting lines along v = 1 - |u|. The point (0.5, 0.5) is on a line and white; the
        // centre (0, 0) is transparent.
        const bool border =
            std::fabs(u) > 0.8f || std::fabs(v) > 0.75f || std::fabs(v - (1 - std::fabs(u))) < 0.15f;
        return ShadeColor{1, 1, 1, border ? 1.0f : 0.0f};
    });
}

}  // namespace Fenwaro::Scenes::Menu
