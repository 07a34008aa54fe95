/*
 * Paints small pictures by formula. Each painter receives normalised coordinates, with (0, 0) at
 * the centre and v rising upwards, and returns a colour whose alpha is the shape's coverage. The
 * frames are registered under the file names that drawing code looks up, so registration has to
 * come before a node such as SwipeTimer asks for one.
 */
#include "game/scenes/quest/puzzle/PuzzleStandIns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using Rgba = engine::ShadeColor;
using engine::addGeneratedFrame;

// Soft-edged coverage of a disc of radius r (normalised units) at distance d.
float disc(float d, float r, float soft = 0.04f) {
    return engine::discCoverage(d, r, soft);
}

}  // namespace

void registerPuzzleStandIns() {
    struct Bead {
        const char* name;
        Rgba colour;
    };
    const Bead beads[] = {
        {"fire", {0.93f, 0.27f, 0.20f, 1}},   {"water", {0.20f, 0.50f, 0.95f, 1}},
        {"ground", {0.25f, 0.75f, 0.30f, 1}}, {"shine", {0.97f, 0.85f, 0.25f, 1}},
        {"dark", {0.62f, 0.30f, 0.85f, 1}},
    };
    for (const Bead& bead : beads) {
        const Rgba c = bead.colour;
        // The colour is captured by value, so the painter does not depend on the loop variable.
        addGeneratedFrame(std::string("item_bead_") + bead.name + "_02.png", 96, 96, [c](float u, float v) {
            const float d = std::sqrt(u * u + v * v);
            // Darkens with the square of the distance: full colour at the centre, about 0.59 of it
            // at the rim (1 - 0.45 · 0.96²), which makes a flat disc look round.
            const float shade = 1.0f - 0.45f * d * d;
            return Rgba{c.r * shade, c.g * shade, c.b * shade, disc(d, 0.96f)};
        });
        addGeneratedFrame(std::string("item_bead_") + bead.name + "_01.png", 96, 96, [](float u, float v) {
            // A gloss spot up and to the left.
            const float du = u + 0.32f, dv = v - 0.38f;
            // The unequal weights flatten the spot: a radius of 0.42 reaches about 0.33 sideways
            // but only 0.24 up and down.
            const float spot = disc(std::sqrt(du * du * 1.6f + dv * dv * 3.0f), 0.42f, 0.3f);
            return Rgba{1, 1, 1, 0.55f * spot};
        });
    }
    addGeneratedFrame("item_lifeheart.png", 34, 32, [](float u, float v) {
        // Two lobes over a point.
        const float l = disc(std::hypot(u + 0.45f, v - 0.35f), 0.5f, 0.1f);
        const float r = disc(std::hypot(u - 0.45f, v - 0.35f), 0.5f, 0.1f);
        const float t =
            std::clamp((v + 0.95f - std::fabs(u) * 1.05f) / 0.1f, 0.0f, 1.0f) * (v < 0.4f ? 1.0f : 0.0f);
        // Taking the largest coverage merges the overlapping shapes without a seam and keeps alpha
        // within 1.
        const float a = std::max({l, r, t});
        return Rgba{1.0f, 0.35f, 0.55f, a};
    });
    addGeneratedFrame("item_bead_stone.png", 96, 96, [](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        const float grain = 0.06f * std::sin(u * 23.0f) * std::cos(v * 19.0f);
        const float g = 0.55f - 0.2f * d + grain;
        return Rgba{g, g, g * 1.02f, disc(d, 0.96f)};
    });
    // The beam is white so its tint shows; 1 / 0.0075 points long so a length scale of 1 spans 133 points.
    addGeneratedFrame("eff_quest_trackbeam.png", 26, 133, [](float u, float) {
        // Only u matters, so the beam looks the same along its whole length and can be stretched.
        // Halfway to the edge alpha is 0.75² = 0.56.
        const float a = std::max(0.0f, 1 - u * u);
        return Rgba{1, 1, 1, a * a};
    });
    addGeneratedFrame("pgadd_item_bead_white_circle.png", 110, 110, [](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        // A wide disc with a narrower one cut out of it leaves a ring.
        return Rgba{1, 1, 1, disc(d, 0.98f, 0.08f) * (1 - disc(d, 0.72f, 0.15f))};
    });
    addGeneratedFrame("gauge_timelimit.png", 100, 34, [](float u, float v) {
        const float edge = std::max(std::fabs(u), std::fabs(v));
        const bool border = edge > 0.86f;
        // A clock face on the left, where the bar does not reach.
        const float clock = disc(std::hypot((u + 0.7f) * 3.0f, v), 0.62f, 0.12f);
        if (clock > 0) return Rgba{1, 1, 1, clock};
        return border ? Rgba{0.9f, 0.9f, 0.95f, 1} : Rgba{0.12f, 0.12f, 0.2f, 0.92f};
    });
    addGeneratedFrame("gauge_puzzle_time.png", 70, 14, [](float, float v) {
        // Neutral grey, so that a tint set on the bar shows its own colour.
        const float g = 0.85f + 0.15f * v;
        return Rgba{g, g, g, 1};
    });
    addGeneratedFrame("transparent1x1.png", 1, 1, [](float, float) { return Rgba{0, 0, 0, 0}; });
}

}  // namespace Fenwaro::Scenes::Quest
