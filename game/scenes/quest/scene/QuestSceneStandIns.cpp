/*
 * Paints a set of small pictures in code and hands each one to engine::addGeneratedFrame under a
 * file name and a pixel size. Each picture is a function from a point (u, v) to a colour, written
 * with the centre at 0, the edges at -1 and 1, and v growing upwards. Most shapes are first worked
 * out as a distance that is negative inside the outline, which inside() then turns into alpha.
 * registerQuestSceneStandIns also adds the gauge bars, so one call to it covers all of them.
 */
#include "game/scenes/quest/scene/QuestSceneStandIns.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using Rgba = engine::ShadeColor;

// Turns a signed distance into coverage, with the ramp centred on the outline. With the default
// soft of 0.03, a distance of -0.015 gives 1, 0 gives 0.5 and 0.015 gives 0. soft is a divisor and
// must not be zero.
float inside(float distance, float soft = 0.03f) {
    return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

// A rounded pane: `fill` inside a lighter rim, darker towards the bottom.
engine::ShadeFunction pane(Rgba fill, float rim, float corner = 0.2f) {
    return [=](float u, float v) -> Rgba {
        // Only the part beyond the straight sides counts, which is what rounds the corners. With
        // corner 0.2, the point (1, 0) gives hypot(0.2, 0) - 0.2 = 0, right on the outline, while
        // (1, 1) gives about 0.08 and is clear.
        const float du = std::max(std::fabs(u) - (1 - corner), 0.0f);
        const float dv = std::max(std::fabs(v) - (1 - corner), 0.0f);
        const float d = std::hypot(du, dv) - corner;
        const float edge = std::max(std::fabs(u), std::fabs(v));
        // The rim is 1.35 times brighter, so the channels are capped at 1 below.
        const float light = (edge > 1 - rim ? 1.35f : 1.0f) * (0.85f + 0.15f * v);
        return {std::min(1.0f, fill.r * light), std::min(1.0f, fill.g * light),
                std::min(1.0f, fill.b * light), fill.a * inside(d)};
    };
}

// A pale flame with two dark eyes, tilted by the game-over timeline.
Rgba wisp(float u, float v, Rgba tint) {
    // Body and tip are two shapes whose value is 1 on the outline; the smaller value joins them.
    // The extra 1.4 slope above v = 0.35 blunts the tip, which ends near v = 0.77.
    const float body = std::hypot(u / 0.7f, (v + 0.25f) / 0.7f);
    const float tip = std::hypot(u * 2.2f, v - 0.35f) + (v > 0.35f ? (v - 0.35f) * 1.4f : 0.0f);
    const float shape = std::min(body, tip);
    // Taking the absolute value of u mirrors one eye into two, at -0.22 and 0.22.
    const bool eye = std::hypot(std::fabs(u) - 0.22f, v + 0.15f) < 0.1f;
    const float glow = 0.8f + 0.2f * (1 - shape);
    if (eye) return {0.08f, 0.06f, 0.12f, 1};
    return {tint.r * glow, tint.g * glow, tint.b * glow, inside(shape - 1, 0.08f)};
}

}  // namespace

void addPlayerHPGaugeArt() {
    for (const char* bar : {"gauge_puzzle_myHP_01.png", "gauge_puzzle_myHP_02.png"}) {
        // Index 19 is the last digit of the number in both names, so a name with a different
        // prefix length would break this test.
        const bool front = bar[19] == '1';
        engine::addGeneratedFrame(bar, 200, 20, [front](float, float v) {
            const float g = 0.75f + 0.25f * v;
            return front ? Rgba{0.3f * g, 0.95f * g, 0.45f * g, 1} : Rgba{0.95f * g, 0.3f * g, 0.25f * g, 1};
        });
    }
}

void registerQuestSceneStandIns() {
    addPlayerHPGaugeArt();
    // The name scroll: parchment between two wooden rods.
    engine::addGeneratedFrame("quest_makimono.png", 620, 200, [](float u, float v) -> Rgba {
        const float rod = std::fabs(u) > 0.95f ? 1.0f : 0.0f;
        // The rods are tested before the parchment is cut off at 0.86, so they stick out above and
        // below it.
        if (rod > 0 && std::fabs(v) < 0.98f) return {0.42f, 0.24f, 0.12f, 1};
        if (std::fabs(v) > 0.86f) return {0, 0, 0, 0};
        const float grain = 0.93f + 0.04f * std::sin(u * 40.0f) * std::sin(v * 9.0f);
        const float border = std::fabs(v) > 0.74f ? 0.8f : 1.0f;
        return {0.96f * grain * border, 0.9f * grain * border, 0.74f * grain * border, 1};
    });
    // The clear badge: a golden plate with a red band.
    engine::addGeneratedFrame("quest_clear.png", 440, 200, [](float u, float v) -> Rgba {
        const float d = std::hypot(u / 1.0f, v / 0.9f);
        const float a = inside(d - 1, 0.05f);
        // The band stops at 0.92 of the ellipse, which leaves a golden edge at both of its ends.
        if (std::fabs(v) < 0.22f && d < 0.92f) return {0.8f, 0.12f, 0.14f, a};
        const float shine = 0.75f + 0.25f * v;
        return {1.0f * shine, 0.8f * shine, 0.25f * shine, a};
    });
    engine::addGeneratedFrame("quest_lose_char1.png", 200, 200, [](float u, float v) {
        return wisp(u, v, {0.62f, 0.72f, 0.95f, 1});
    });
    engine::addGeneratedFrame("quest_lose_char2.png", 200, 200, [](float u, float v) {
        return wisp(u, v, {0.82f, 0.62f, 0.92f, 1});
    });
    engine::addGeneratedFrame("quest_info_bar.png", 96, 96, pane({0.16f, 0.12f, 0.22f, 0.92f}, 0.12f, 0.25f));
    engine::addGeneratedFrame("quest_board_frame.png", 96, 96, pane({0.1f, 0.08f, 0.14f, 1}, 0.1f, 0.25f));
    engine::addGeneratedFrame("quest_skill_panel.png", 96, 96,
                              pane({0.08f, 0.1f, 0.22f, 0.94f}, 0.1f, 0.25f));
    engine::addGeneratedFrame("quest_help_button.png", 96, 64, pane({0.2f, 0.42f, 0.74f, 1}, 0.15f, 0.35f));
    engine::addGeneratedFrame("quest_info_coin.png", 40, 40, [](float u, float v) -> Rgba {
        const float r = std::hypot(u, v);
        const float ring = r > 0.7f ? 0.8f : 1.0f;
        return {1.0f * ring, 0.82f * ring, 0.2f * ring, engine::discCoverage(r, 0.95f)};
    });
    engine::addGeneratedFrame("quest_info_ofuda.png", 32, 44, [](float u, float v) -> Rgba {
        const bool seal = std::hypot(u, v - 0.2f) < 0.35f;
        const float a = inside(std::max(std::fabs(u), std::fabs(v)) - 0.92f);
        return seal ? Rgba{0.8f, 0.1f, 0.1f, a} : Rgba{0.95f, 0.92f, 0.8f, a};
    });
}

}  // namespace Fenwaro::Scenes::Quest
