/*
 * Draws simple pictures for the menu's frame in code and registers them under the names the layout
 * asks for. Each picture is a function of u and v, which run from -1 to 1 across the width and up
 * the height, and gives the colour of that point. Small helpers cover framed plates, shaded discs
 * and folded cloth, and the other shapes are written in place. Registration has to come before the
 * layout is built, because the sprites there look their pictures up by name.
 */
#include "game/scenes/menu/scene/MenuSceneStandIns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/GeneratedFrame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using engine::ShadeColor;

// A pane with a lighter rim 4 px wide and a soft vertical shade.
void pane(const std::string& name, int w, int h, ShadeColor c, ShadeColor rim) {
    // Half sizes turn u and v into pixels, so the rim is equally wide on both axes: at u = 0.99 a
    // 720 px pane is 0.01 * 360 = 3.6 px from its side, still rim.
    const float hw = static_cast<float>(w) / 2;
    const float hh = static_cast<float>(h) / 2;
    engine::addGeneratedFrame(name, w, h, [=](float u, float v) {
        const float inside = std::min((1 - std::fabs(u)) * hw, (1 - std::fabs(v)) * hh);
        const ShadeColor base = inside < 4 ? rim : c;
        // Runs from 0.7 at the bottom to 1 at the top.
        const float shade = 0.85f + 0.15f * v;
        return ShadeColor{base.r * shade, base.g * shade, base.b * shade,
                          base.a * std::clamp(inside / 1.5f, 0.0f, 1.0f)};
    });
}

// Brightest at (-0.3, 0.3), up and to the left, while the coverage is measured from the centre and
// rounds the outline.
void disc(const std::string& name, int side, ShadeColor c) {
    engine::addGeneratedFrame(name, side, side, [c](float u, float v) {
        const float light = 1 - 0.3f * std::hypot(u + 0.3f, v - 0.3f);
        return ShadeColor{c.r * light, c.g * light, c.b * light,
                          c.a * engine::discCoverage(std::hypot(u, v), 0.9f)};
    });
}

// Folds of cloth across the width.
ShadeColor cloth(float u, float v, float folds) {
    // The cosine repeats every 2 / folds and u spans 2, so `folds` is the number of waves: 12 on a
    // 720 px width are 60 px each.
    const float fold = 0.75f + 0.25f * std::cos(u * folds * 3.14159f);
    return ShadeColor{0.42f * fold, 0.1f * fold, 0.16f * fold + 0.02f * v, 1};
}

}  // namespace

void registerMenuSceneStandIns() {
    const ShadeColor navy{0.2f, 0.24f, 0.45f, 1};
    const ShadeColor gold{0.85f, 0.7f, 0.35f, 1};
    pane("pane_main_001.png", 720, 148, navy, gold);
    pane("pane_main_004.png", 720, 100, {0.3f, 0.22f, 0.15f, 1}, gold);
    engine::addGeneratedFrame("pane_main_005.png", 720, 24, [](float, float v) {
        return ShadeColor{0, 0, 0, std::clamp(0.5f + 0.5f * v, 0.0f, 1.0f)};
    });
    pane("pane_main_006.png", 962, 182, navy, gold);
    pane("pane_main_007.png", 480, 70, {0.96f, 0.92f, 0.8f, 1}, gold);
    engine::addGeneratedFrame("pane_main_008_top.png", 720, 260, [](float u, float v) {
        // A valance with a scalloped hem.
        const float hem = -0.7f + 0.15f * std::fabs(std::sin(u * 6 * 3.14159f));
        const ShadeColor c = cloth(u, v, 12);
        // Points below the hem are cut away; the hem swings between -0.7 and -0.55 in 12 arcs.
        return ShadeColor{c.r * 1.2f, c.g * 1.2f, c.b * 1.2f, v > hem ? 1.0f : 0.0f};
    });
    // The layout loads this one by path, not by frame name, so it goes into the texture cache
    // under that path.
    if (!engine::TextureCache::getInstance().getTextureForKey("texture/bg/pane_main_008_half.png")) {
        // The stage behind the pages: a dim wall, lighter toward the middle of the screen. Half height:
        // a full-height picture drawn at 1:1 brings down the desktop's software renderer.
        engine::SpriteFrame* backdrop =
            engine::addGeneratedFrame("generated:pane_main_008_half", 360, 640, [](float u, float v) {
                // Lightest at the right edge, which the layout puts on the screen's middle before
                // mirroring the picture for the other half.
                const float light = 0.35f + 0.25f * (u + 1) / 2 - 0.05f * std::fabs(v);
                return ShadeColor{light * 0.55f, light * 0.5f, light * 0.7f, 1};
            });
        if (backdrop)
            engine::TextureCache::getInstance().addTexture("texture/bg/pane_main_008_half.png",
                                                           backdrop->getTexture());
    }
    engine::addGeneratedFrame("pane_main_009.png", 120, 1088, [](float u, float v) {
        ShadeColor c = cloth(u, v, 3);
        // Fades out over the outer 6 px of each side.
        c.a = std::clamp((1 - std::fabs(u)) / 0.1f, 0.0f, 1.0f);
        return c;
    });
    engine::addGeneratedFrame("navi_001.png", 720, 34, [](float, float v) {
        return ShadeColor{0.08f, 0.08f, 0.12f, 0.85f - 0.1f * std::fabs(v)};
    });
    pane("btn_001_normal.png", 84, 80, {0.95f, 0.85f, 0.5f, 1}, {0.6f, 0.45f, 0.2f, 1});
    pane("btn_002_normal.png", 110, 70, {0.7f, 0.85f, 0.95f, 1}, {0.3f, 0.45f, 0.6f, 1});
    pane("btn_008_normal.png", 160, 56, {0.95f, 0.75f, 0.3f, 1}, {0.6f, 0.4f, 0.15f, 1});
    pane("pane_common_009.png", 111, 131, {0.97f, 0.95f, 0.88f, 1}, {0.55f, 0.4f, 0.25f, 1});
    pane("pane_common_010.png", 400, 56, {0.45f, 0.3f, 0.2f, 1}, gold);
    disc("icon_small_001.png", 28, {0.55f, 0.85f, 1, 1});
    disc("icon_small_002.png", 28, {1, 0.82f, 0.25f, 1});
    const ShadeColor elements[] = {{0.95f, 0.3f, 0.2f, 1},
                                   {0.25f, 0.5f, 0.95f, 1},
                                   {0.3f, 0.8f, 0.3f, 1},
                                   {1, 0.95f, 0.5f, 1},
                                   {0.55f, 0.3f, 0.7f, 1}};
    // Gives icon_small_003 to icon_small_007, in the order of attribute ids 0 to 4 in
    // getElementIconFrameName.
    for (int i = 0; i < 5; ++i)
        disc("icon_small_00" + std::to_string(3 + i) + ".png", 28, elements[i]);
    engine::addGeneratedFrame("transparent1x1.png", 1, 1, [](float, float) {
        return ShadeColor{0, 0, 0, 0};
    });
    // The two gauges are as large as the gauge nodes of the status bar.
    engine::addGeneratedFrame("gauge_001.png", 317, 16, [](float, float v) {
        return ShadeColor{0.3f, 0.75f + 0.2f * v, 1, 1};
    });
    engine::addGeneratedFrame("gauge_002.png", 424, 16, [](float, float v) {
        return ShadeColor{1, 0.6f + 0.2f * v, 0.2f, 1};
    });
}

}  // namespace Fenwaro::Scenes::Menu
