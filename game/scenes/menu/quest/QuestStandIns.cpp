#include "game/scenes/menu/quest/QuestStandIns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using engine::ShadeColor;

constexpr float kPi = 3.14159265f;

ShadeColor scaled(ShadeColor c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A plate of `fill` with an `edge` rim `rim` px wide and corners of radius `corner` px, lit from above.
void plate(const std::string& name, int w, int h, ShadeColor fill, ShadeColor edge, float rim = 5,
           float corner = 14) {
    const float hw = static_cast<float>(w) / 2, hh = static_cast<float>(h) / 2;
    engine::addGeneratedFrame(name, w, h, [=](float u, float v) {
        // Distance in pixels inside the rounded outline.
        const float qx = std::max(std::fabs(u) * hw - (hw - corner), 0.0f);
        const float qy = std::max(std::fabs(v) * hh - (hh - corner), 0.0f);
        const float inside = corner - std::hypot(qx, qy);
        const float straight = std::min((1 - std::fabs(u)) * hw, (1 - std::fabs(v)) * hh);
        const float depth = std::min(inside, straight + corner);
        ShadeColor c =
            depth < rim ? scaled(edge, 0.8f + 0.2f * (depth / rim)) : scaled(fill, 0.9f + 0.12f * v);
        c.a *= std::clamp(depth / 1.5f, 0.0f, 1.0f);
        return c;
    });
}

// A 5 x 7 letter, rows from the top, bit 4 the left column.
using Glyph = std::array<std::uint8_t, 7>;

bool lit(const Glyph& g, int col, int row) {
    return col >= 0 && col < 5 && row >= 0 && row < 7 &&
           ((g[static_cast<std::size_t>(row)] >> (4 - col)) & 1);
}

// A letter in gold, outlined in brown, on a round badge of `badge`.
void letterBadge(const std::string& name, const Glyph& g, ShadeColor badge) {
    engine::addGeneratedFrame(name, 80, 80, [g, badge](float u, float v) {
        const float gx = (u + 0.5f) * 5, gy = (0.7f - v) / 1.4f * 7;
        const int col = static_cast<int>(std::floor(gx)), row = static_cast<int>(std::floor(gy));
        if (lit(g, col, row)) return ShadeColor{1, 0.82f + 0.15f * v, 0.3f, 1};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!lit(g, col + dx, row + dy)) continue;
                const float ex = std::max(
                    {static_cast<float>(col + dx) - gx, gx - static_cast<float>(col + dx + 1), 0.0f});
                const float ey = std::max(
                    {static_cast<float>(row + dy) - gy, gy - static_cast<float>(row + dy + 1), 0.0f});
                if (std::hypot(ex, ey) < 0.22f) return ShadeColor{0.3f, 0.12f, 0.05f, 1};
            }
        const float r = std::hypot(u, v);
        const ShadeColor c = r > 0.86f ? ShadeColor{1, 0.85f, 0.4f, 1} : scaled(badge, 1 - 0.35f * r);
        return ShadeColor{c.r, c.g, c.b, engine::discCoverage(r, 0.97f)};
    });
}

// A five-pointed star in gold: each point's edges run from its tip to the inner corners beside it.
void star(const std::string& name, int side) {
    engine::addGeneratedFrame(name, side, side, [](float u, float v) {
        constexpr float kTip = 0.95f, kInner = 0.4f, kHalf = kPi / 5;
        const float sector = std::fmod(std::atan2(v, u) - kPi / 2 + 4 * kPi, 2 * kHalf);
        const float a = kHalf - std::fabs(sector - kHalf);  // the angle from the nearest tip
        const float ix = kInner * std::cos(kHalf) - kTip, iy = kInner * std::sin(kHalf);
        const float reach = kTip * iy / (std::cos(a) * iy - std::sin(a) * ix);
        const float light = 1.05f - 0.3f * std::hypot(u + 0.3f, v - 0.3f);
        return ShadeColor{1 * light, 0.8f * light, 0.2f * light,
                          std::clamp((reach - std::hypot(u, v)) * 40, 0.0f, 1.0f)};
    });
}

// The creature stone: a cut gem in blue.
void gem(const std::string& name, int side) {
    engine::addGeneratedFrame(name, side, side, [](float u, float v) {
        const float d = std::fabs(u) * 0.9f + std::fabs(v - 0.05f);
        const float facet = u < 0 ? (v > 0.05f ? 1.15f : 0.85f) : (v > 0.05f ? 0.95f : 0.65f);
        const bool table = std::fabs(u) < 0.25f && std::fabs(v - 0.05f) < 0.25f - std::fabs(u) * 0.2f;
        return ShadeColor{0.35f * facet, 0.65f * facet, (table ? 1.1f : 1.0f) * facet,
                          std::clamp((0.85f - d) * 30, 0.0f, 1.0f)};
    });
}

// A present: a box with a gold ribbon and bow.
void present(const std::string& name, int side) {
    engine::addGeneratedFrame(name, side, side, [](float u, float v) {
        const bool bow = std::hypot(std::fabs(u) - 0.2f, v - 0.68f) < 0.17f;
        const bool lid = std::fabs(u) < 0.8f && v > 0.3f && v < 0.52f;
        const bool body = std::fabs(u) < 0.68f && v > -0.85f && v <= 0.3f;
        const bool ribbon = std::fabs(u) < 0.1f && (lid || body);
        if (bow || ribbon) return ShadeColor{1, 0.85f, 0.3f, 1};
        if (lid) return ShadeColor{0.95f, 0.4f, 0.55f, 1};
        if (body) return ShadeColor{0.8f, 0.28f, 0.42f, 1};
        return ShadeColor{0, 0, 0, 0};
    });
}

// Two heads and shoulders on an orange ribbon: the helper's place.
void helperTab(const std::string& name) {
    engine::addGeneratedFrame(name, 120, 40, [](float u, float v) {
        const float x = u * 3;  // the same scale as v across the ribbon
        for (const float cx : {-0.42f, 0.42f}) {
            const bool head = std::hypot(x - cx, v - 0.32f) < 0.26f;
            const bool body = std::hypot((x - cx) * 1.1f, v + 0.85f) < 0.62f && v < -0.08f;
            if (head || body) return ShadeColor{1, 0.97f, 0.88f, 1};
        }
        const float end = 0.92f - 0.06f * (1 - std::fabs(v));
        const ShadeColor c =
            std::fabs(v) > 0.8f ? ShadeColor{0.6f, 0.3f, 0.08f, 1} : ShadeColor{0.95f, 0.55f, 0.15f, 1};
        return ShadeColor{c.r, c.g, c.b, std::fabs(u) < end ? 1.0f : 0.0f};
    });
}

}  // namespace

void registerQuestPageStandIns() {
    const ShadeColor navy{0.13f, 0.16f, 0.32f, 0.96f}, gold{0.88f, 0.72f, 0.35f, 1};
    // The party page: the icon row, the boss's and the helper's skill blocks, the helper's tab.
    plate("pane_quest_party_003.png", 700, 140, {0.1f, 0.12f, 0.22f, 0.95f}, gold);
    plate("pane_quest_party_004.png", 680, 110, navy, {0.55f, 0.6f, 0.8f, 1}, 4);
    plate("pane_quest_party_005.png", 680, 110, {0.12f, 0.26f, 0.22f, 0.96f}, {0.5f, 0.8f, 0.6f, 1}, 4);
    helperTab("pane_quest_party_006.png");
    plate("btn_008_normal.png", 160, 56, {0.95f, 0.75f, 0.3f, 1}, {0.6f, 0.4f, 0.15f, 1}, 4, 12);

    // The result: the names on a red banner, the gains on navy, a green gauge and a gold coin.
    // Both are stretched as nine slices, so small pictures do.
    plate("pane_quest_clear_001.png", 96, 96, {0.55f, 0.12f, 0.12f, 0.96f}, gold, 6, 18);
    plate("pane_quest_clear_002.png", 96, 96, navy, gold, 6, 18);
    engine::addGeneratedFrame("gauge_003.png", 300, 24, [](float, float v) {
        const float shine = v > 0.4f ? 0.25f : 0.0f;
        return ShadeColor{0.25f + shine, 0.8f + 0.1f * v + shine * 0.5f, 0.3f + shine, 1};
    });
    engine::addGeneratedFrame("icon_small_002.png", 28, 28, [](float u, float v) {
        const float r = std::hypot(u, v);
        const float light = (r > 0.7f ? 0.8f : 1.0f) * (1 - 0.25f * std::hypot(u + 0.3f, v - 0.3f));
        return ShadeColor{1 * light, 0.82f * light, 0.25f * light, engine::discCoverage(r, 0.9f)};
    });

    // "LEVEL" and an arrow up, on red badges.
    const Glyph l{0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}, e{0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f},
        vee{0x11, 0x11, 0x11, 0x11, 0x0a, 0x0a, 0x04}, up{0x04, 0x0e, 0x15, 0x04, 0x04, 0x04, 0x04};
    const Glyph letters[] = {l, e, vee, e, l, up};
    for (int i = 0; i < 6; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "item_lvup_%02d.png", i + 1);
        letterBadge(frame, letters[i], {0.8f, 0.15f, 0.15f, 1});
    }
    // The first clear: stars around the stone and its present.
    star("item_clear_01.png", 100);
    gem("item_clear_02.png", 100);
    present("item_clear_03.png", 100);
    star("item_clear_04.png", 100);
}

}  // namespace Fenwaro::Scenes::Menu
