/*
 * Registers generated pictures under the frame names that the menu widgets use. Each picture is a
 * function from a point (u, v), measured from a centre at (0, 0), to a colour with alpha. disc and
 * panel cover the repeated shapes, while the arrow and the flash have formulas of their own.
 */
#include "game/scenes/menu/widgets/MenuStandIns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using engine::ShadeColor;

// Alpha of a square reaching h from the centre, with a soft edge 0.04 wide: for h = 0.97 it is 1
// up to 0.93, 0.5 at 0.95 and 0 from 0.97 outwards.
float box(float u, float v, float h) {
    return std::clamp((h - std::max(std::fabs(u), std::fabs(v))) / 0.04f, 0.0f, 1.0f);
}

void disc(const std::string& name, int side, ShadeColor c) {
    engine::addGeneratedFrame(name, side, side, [c](float u, float v) {
        return ShadeColor{c.r, c.g, c.b, c.a * engine::discCoverage(std::hypot(u, v), 0.9f)};
    });
}

void panel(const std::string& name, int w, int h, ShadeColor c) {
    engine::addGeneratedFrame(name, w, h, [c](float u, float v) {
        // Brightness follows v: 1.1 at v = 1, 0.85 at 0 and 0.6 at -1. A colour channel above
        // about 0.9 would pass 1 at the bright end.
        const float shade = 1.1f - 0.25f * (1 - v);
        return ShadeColor{c.r * shade, c.g * shade, c.b * shade, c.a * box(u, v, 0.97f)};
    });
}

}  // namespace

void registerMenuWidgetStandIns() {
    // A right-pointing arrow head; the left arrow is this one mirrored.
    engine::addGeneratedFrame("btn_010_normal.png", 44, 80, [](float u, float v) {
        // The first factor cuts the slanted sides at u = 0.9 - 0.96|v|, which is 0.9 on the middle
        // line and -0.06 at v = ±1. The second cuts the straight back at u = -0.9.
        const float a = std::clamp((0.9f - u - 1.6f * std::fabs(v) * 0.6f) / 0.08f, 0.0f, 1.0f) *
                        std::clamp((u + 0.9f) / 0.08f, 0.0f, 1.0f);
        return ShadeColor{1.0f, 0.85f, 0.3f, a};
    });
    disc("navi_002.png", 18, {0.55f, 0.55f, 0.6f, 1});
    disc("navi_003.png", 22, {1, 1, 1, 1});
    panel("icon_menu_001.png", 114, 110, {0.25f, 0.3f, 0.45f, 1});
    panel("icon_menu_002.png", 104, 100, {0.4f, 0.55f, 0.85f, 1});
    engine::addGeneratedFrame("pgadd_icon_menu_flash.png", 24, 120, [](float u, float) {
        // A vertical streak: alpha is 1 at u = 0, 0.5 at ±0.5 and 0 at ±1, whatever v is.
        return ShadeColor{1, 1, 1, std::clamp(1 - std::fabs(u), 0.0f, 1.0f)};
    });
    const ShadeColor icons[] = {{0.95f, 0.6f, 0.3f, 1},  {0.4f, 0.8f, 0.4f, 1},   {0.9f, 0.35f, 0.35f, 1},
                                {0.95f, 0.85f, 0.3f, 1}, {0.75f, 0.45f, 0.9f, 1}, {0.35f, 0.75f, 0.9f, 1}};
    const char* names[] = {"icon_menu_home.png", "icon_menu_quest.png", "icon_menu_zelvak.png",
                           "icon_menu_shop.png", "icon_menu_gacha.png", "icon_menu_friend.png"};
    // Names and colours pair up by index, so both arrays need six entries in the same order.
    for (int i = 0; i < 6; ++i)
        disc(names[i], 64, icons[i]);
    disc("badge_001.png", 40, {0.9f, 0.2f, 0.2f, 1});
    panel("btn_003_normal.png", 680, 100, {0.85f, 0.8f, 0.65f, 1});
    panel("btn_004_normal.png", 680, 100, {0.65f, 0.8f, 0.9f, 1});
    panel("btn_005_normal.png", 680, 100, {0.9f, 0.7f, 0.75f, 1});
}

}  // namespace Fenwaro::Scenes::Menu
