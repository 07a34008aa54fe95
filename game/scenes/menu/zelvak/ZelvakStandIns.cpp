/*
 * Registers plain drawn panels under the image names the creature pages use. One helper paints a
 * panel from a shading function, and each call gives it a name, a size in pixels and a fill
 * colour.
 */
#include "game/scenes/menu/zelvak/ZelvakStandIns.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Menu {

namespace {

// A rounded dark pane with a light rim, lighter towards its top.
void pane(const char* name, int w, int h, engine::ShadeColor fill) {
    // The shading works in coordinates from -1 to 1, so the full width counts as 2 units and 8 / w
    // comes to 4 pixels. At w = 700 the rim begins where |u| passes about 0.989; dividing by w and
    // h separately keeps it equally thick on long and short sides.
    const float rimU = 8.0f / static_cast<float>(w), rimV = 8.0f / static_cast<float>(h);
    engine::addGeneratedFrame(name, w, h, [=](float u, float v) {
        const float edge = std::max((std::fabs(u) - (1 - rimU)) / rimU, (std::fabs(v) - (1 - rimV)) / rimV);
        const float shade = 0.85f + 0.15f * v;
        if (edge > 0) return engine::ShadeColor{0.9f, 0.8f, 0.5f, 1};
        return engine::ShadeColor{fill.r * shade, fill.g * shade, fill.b * shade, fill.a};
    });
}

}  // namespace

void registerZelvakPageStandIns() {
    pane("pane_zelvik_001.png", 700, 380, {0.20f, 0.24f, 0.40f, 0.95f});
    pane("pane_zelvik_002.png", 700, 230, {0.22f, 0.20f, 0.34f, 0.95f});
    pane("pane_zelvik_003.png", 700, 420, {0.20f, 0.24f, 0.40f, 0.95f});
    pane("pane_zelvik_004.png", 700, 330, {0.26f, 0.22f, 0.38f, 0.95f});
    pane("pane_zelvik_005.png", 720, 250, {0.16f, 0.18f, 0.30f, 0.95f});
    pane("pane_zelvik_006.png", 700, 150, {0.22f, 0.20f, 0.34f, 0.95f});
    pane("pane_zelvik_007.png", 200, 60, {0.92f, 0.90f, 0.82f, 1});
    pane("pane_zelvik_008.png", 660, 130, {0.12f, 0.12f, 0.20f, 0.9f});
    pane("pane_zelvik_009.png", 660, 130, {0.12f, 0.12f, 0.20f, 0.9f});
    pane("pane_zelvik_010.png", 300, 24, {0.1f, 0.1f, 0.1f, 1});
}

}  // namespace Fenwaro::Scenes::Menu
