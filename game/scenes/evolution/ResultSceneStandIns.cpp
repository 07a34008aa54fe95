/*
 * Draws the pictures of the evolution and reinforce result scenes from formulas and registers them
 * as named frames. Each picture is a function from a point (u, v), both running from -1 to 1 with
 * v upward, to a colour and an alpha. Boxes and stars start as signed distances, negative inside,
 * which `inside` turns into soft-edged coverage.
 */
#include "game/scenes/evolution/ResultSceneStandIns.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Evolution {

namespace {

using Rgba = engine::ShadeColor;
using engine::addGeneratedFrame;
using engine::discCoverage;

struct Rgb {
    float r, g, b;
};

// Maps a signed distance to coverage across an edge `soft` wide, which must not be 0: at 0.04, a
// distance of -0.02 gives 1, 0 gives 0.5 and 0.02 gives 0.
float inside(float distance, float soft = 0.04f) {
    return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

// Signed distance to a rounded box of half sizes (w, h) and corner radius r, in the picture's -1..1 space.
float roundedBox(float u, float v, float w, float h, float r) {
    const float qx = std::fabs(u) - w + r;
    const float qy = std::fabs(v) - h + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Negative inside a five-pointed star with one tip upward. It compares the radius with an outline
// that varies by angle, so it is no true distance: t is 1 at a tip, where the outline lies at
// `outer`, and 0 midway between tips, where it lies at 0.45 of that.
float starDistance(float u, float v, float outer) {
    const float angle = std::atan2(u, v);
    const float sector = 2 * std::numbers::pi_v<float> / 5;
    // atan2 can be negative and fmod keeps the sign, so ten whole sectors (two turns) are added
    // first; the position within the sector stays the same.
    const float t = std::fabs(std::fmod(angle + 10 * sector, sector) - sector / 2) / (sector / 2);
    return std::hypot(u, v) - outer * (0.45f + 0.55f * t * t);
}

void backdrop() {
    addGeneratedFrame("evolution_back.png", 360, 360, [](float u, float v) -> Rgba {
        const float d = std::hypot(u, v);
        const float rays = 0.5f + 0.5f * std::cos(12 * std::atan2(v, u));
        // At d = 0.5 the final alpha is 0.4 on a ray (0.5 * 1 * 0.8) and 0.22 between rays (0.5 *
        // 0.55 * 0.8).
        const float glow = std::max(0.0f, 1 - d) * (0.55f + 0.45f * rays);
        return {0.55f, 0.35f, 0.9f, std::clamp(glow * 0.8f, 0.0f, 1.0f)};
    });
    addGeneratedFrame("evolution_floor.png", 520, 140, [](float u, float v) -> Rgba {
        const float d = std::hypot(u, v);
        const float ring = discCoverage(d, 0.98f, 0.06f) * (1 - discCoverage(d, 0.88f, 0.06f));
        const float fill = std::max(0.0f, 1 - d) * 0.6f;
        return {0.75f, 0.65f, 1.0f, std::clamp(ring + fill, 0.0f, 1.0f)};
    });
    addGeneratedFrame("evolution_slot.png", 124, 124, [](float u, float v) -> Rgba {
        const float d = roundedBox(u, v, 0.96f, 0.96f, 0.25f);
        // Adding 0.1 to the distance shrinks the box, so the product leaves a band just inside the
        // edge; the middle keeps an alpha of 0.25.
        const float rim = inside(d) * (1 - inside(d + 0.1f));
        return {0.85f, 0.8f, 1.0f, std::max(rim, inside(d) * 0.25f)};
    });
}

void reinforce() {
    addGeneratedFrame("reinforce_panel.png", 64, 64, [](float u, float v) -> Rgba {
        const float d = roundedBox(u, v, 0.98f, 0.98f, 0.4f);
        const float rim = inside(d) * (1 - inside(d + 0.12f));
        const float light = 0.2f + 0.06f * v;
        return {light + rim * 0.6f, light + rim * 0.5f, light * 1.6f + rim * 0.4f, inside(d) * 0.92f};
    });
    addGeneratedFrame("gauge_growup.png", 440, 28, [](float u, float v) -> Rgba {
        const float d = roundedBox(u, v, 1, 0.9f, 0.5f);
        const float k = 0.8f + 0.2f * v;
        return {0.35f * k, 0.95f * k, 0.45f * k, inside(d, 0.1f)};
    });
    addGeneratedFrame("reinforce_gauge_frame.png", 456, 40, [](float u, float v) -> Rgba {
        const float d = roundedBox(u, v, 1, 0.95f, 0.6f);
        const float rim = inside(d, 0.08f) * (1 - inside(d + 0.15f, 0.08f));
        return {0.9f, 0.9f, 1.0f, std::max(rim, inside(d) * 0.5f * 0.3f)};
    });
    addGeneratedFrame("reinforce_clear.png", 8, 8, [](float, float) -> Rgba { return {0, 0, 0, 0}; });
    // An upward arrow beside the gauge while the count runs.
    addGeneratedFrame("reinforce_exp_up.png", 48, 48, [](float u, float v) -> Rgba {
        const bool head = v > 0 && std::fabs(u) < 0.9f * (1 - v);
        const bool shaft = v <= 0 && v > -0.9f && std::fabs(u) < 0.35f;
        return {1.0f, 0.85f, 0.2f, head || shaft ? 1.0f : 0.0f};
    });
    const struct {
        const char* frame;
        Rgb color;
        int stars;
    } stages[] = {{"reinforce_success.png", {0.35f, 0.75f, 1.0f}, 3},
                  {"reinforce_great_success.png", {1.0f, 0.78f, 0.2f}, 5}};
    for (const auto& stage : stages) {
        addGeneratedFrame(
            stage.frame, 560, 160, [c = stage.color, n = stage.stars](float u, float v) -> Rgba {
                const float ribbon = inside(roundedBox(u, v, 0.98f, 0.5f, 0.3f), 0.05f);
                float star = 0;
                for (int i = 0; i < n; ++i) {
                    // Dividing by n - 1 puts the outer stars at -0.8 and 0.8 and needs at least
                    // two: 3 stand at -0.8, 0 and 0.8, while 5 are 0.4 apart.
                    const float x = -0.8f + 1.6f * static_cast<float>(i) / static_cast<float>(n - 1);
                    // u is scaled more than v because the picture is 560 by 160; equal factors
                    // would stretch the stars sideways.
                    star = std::max(star, inside(starDistance((u - x) * 4, (v - 0.62f) * 1.4f, 0.95f), 0.2f));
                }
                if (star > 0.5f) return {1.0f, 0.95f, 0.6f, star};
                const float k = 0.7f + 0.3f * v;
                return {c.r * k, c.g * k, c.b * k, ribbon};
            });
    }
}

}  // namespace

void registerResultSceneStandIns() {
    backdrop();
    reinforce();
}

}  // namespace Fenwaro::Scenes::Evolution
