/*
 * Draws substitute art for the status screen by computing each pixel's colour and coverage from
 * coordinates centred on the frame. registerStatusStandIns hands one such function per frame name
 * to the engine, and the helpers above it supply the shapes and soft edges.
 */
#include "game/scenes/status/StatusStandIns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Status {

namespace {

using Rgba = engine::ShadeColor;

// By frame number: 008 human, 009 mononoke, 010 animal, 011 material.
struct RaceBadge {
    const char* frame;
    Rgba color;
};
constexpr RaceBadge kRaceBadges[] = {
    {"icon_small_008.png", {0.93f, 0.66f, 0.47f, 1}},
    {"icon_small_009.png", {0.55f, 0.36f, 0.72f, 1}},
    {"icon_small_010.png", {0.48f, 0.70f, 0.32f, 1}},
    {"icon_small_011.png", {0.60f, 0.60f, 0.64f, 1}},
};

// Turns a signed distance, negative inside, into coverage across a band 0.04 wide: -0.02 gives 1,
// 0 gives 0.5 and 0.02 gives 0.
float smoothInside(float distance) {
    return std::clamp(0.5f - distance / 0.04f, 0.0f, 1.0f);
}

// Signed distance to a five-pointed star of outer radius 1, approximated in polar form.
float starDistance(float u, float v) {
    const float angle = std::atan2(u, v);
    // One sector is 72 degrees. Adding ten of them below keeps the fmod argument positive, since
    // atan2 can return down to minus pi.
    const float sector = 2 * std::numbers::pi_v<float> / 5;
    const float t = std::fabs(std::fmod(angle + 10 * sector, sector) - sector / 2) / (sector / 2);
    // On a sector's border t is 1 and the radius 0.95, a tip; halfway between borders t is 0 and
    // the radius 0.45, a notch.
    const float radius = 0.45f + 0.5f * t * t;
    return std::hypot(u, v) - radius;
}

}  // namespace

void registerStatusStandIns() {
    engine::addGeneratedFrame("status_star.png", 40, 40, [](float u, float v) -> Rgba {
        const float d = starDistance(u, v);
        const float a = smoothInside(d);
        const float shine = 0.8f + 0.2f * v;
        return {1.0f * shine, 0.82f * shine, 0.25f * shine, a};
    });
    engine::addGeneratedFrame("status_button.png", 64, 64, [](float u, float v) -> Rgba {
        const float edge = std::max(std::fabs(u), std::fabs(v));
        const float a = smoothInside(edge - 0.96f);
        // Brighter towards positive v, with a darker rim beyond 0.82.
        const float light = 0.55f + 0.25f * v - (edge > 0.82f ? 0.2f : 0.0f);
        return {0.25f * light + 0.2f, 0.45f * light + 0.1f, 0.85f * light, a};
    });
    for (const auto& [frame, color] : kRaceBadges) {
        engine::addGeneratedFrame(frame, 28, 28, [c = color](float u, float v) -> Rgba {
            const float r = std::hypot(u, v);
            // The rim is brightened by a quarter, which can exceed 1 (0.93 becomes about 1.16),
            // hence the clamps below.
            const float ring = r > 0.72f ? 1.25f : 1.0f - 0.2f * v;
            return {std::min(1.0f, c.r * ring), std::min(1.0f, c.g * ring), std::min(1.0f, c.b * ring),
                    engine::discCoverage(r, 0.95f)};
        });
    }
}

}  // namespace Fenwaro::Scenes::Status
