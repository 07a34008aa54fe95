/*
 * Draws the enemy row's pictures from formulas: each frame is a function that returns a colour and
 * coverage for a point (u, v), with v running from -1 at the bottom to 1 at the top. Shapes are
 * built from discs and soft boxes, joined with max, cut with a product or hollowed with a
 * difference. registerFrames hands them to the frame generator under the names the sprites ask
 * for, so gauges and targets call it before they create sprites. The silhouettes are grey and get
 * their colour from elementTint, while gauge parts have the element colour drawn in.
 */
#include "game/scenes/quest/enemy/EnemyStandIns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/GeneratedFrame.h"
#include "game/scenes/quest/widgets/QuestFontArt.h"

namespace Fenwaro::Scenes::Quest::EnemyStandIns {

namespace {

using engine::addGeneratedFrame;
using engine::discCoverage;
using Rgba = engine::ShadeColor;

constexpr Rgba kClear{0, 0, 0, 0};

// Fire, water, earth, light, darkness; anything else neutral.
constexpr Rgba kElementColors[] = {
    {0.89f, 0.29f, 0.20f, 1}, {0.23f, 0.50f, 0.89f, 1}, {0.31f, 0.70f, 0.28f, 1},
    {0.95f, 0.82f, 0.30f, 1}, {0.57f, 0.32f, 0.75f, 1}, {0.62f, 0.62f, 0.62f, 1},
};

// Out-of-range numbers, negative ones included, use the neutral last entry.
Rgba elementColor(int element) {
    return kElementColors[element >= 0 && element < 5 ? element : 5];
}

// A factor above 1 brightens, and each channel stops at 1: 0.95 times 1.2 gives 1, not 1.14. Alpha
// is multiplied separately and is not touched by the factor.
Rgba scaled(Rgba c, float f, float alpha = 1) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a * alpha};
}

// Coverage of a box around the origin with half sizes hx and hy; callers shift u and v to move it.
// d is negative inside and zero on the edge, where coverage is 0.5. With the default softness it
// reaches 1 at 0.02 inside and 0 at 0.02 outside.
float box(float u, float v, float hx, float hy, float soft = 0.04f) {
    const float d = std::max(std::fabs(u) - hx, std::fabs(v) - hy);
    return std::clamp(-d / soft + 0.5f, 0.0f, 1.0f);
}

// A horned beast: body, head, horns and two eyes cut out; light from the upper left.
Rgba silhouette(float u, float v) {
    // Scaling the coordinates turns the disc into an ellipse, about 0.69 by 0.53 in half size,
    // centred below the middle.
    const float body = discCoverage(std::hypot(u * 1.05f, (v + 0.25f) * 1.35f), 0.72f);
    const float head = discCoverage(std::hypot(u, v - 0.42f), 0.38f);
    // The v term shifts each horn's centre line towards the middle as it rises, so the horns lean
    // inwards; the factor 0.6 stretches them upwards.
    const float hornL = discCoverage(std::hypot(u + 0.30f - (v - 0.7f) * 0.4f, (v - 0.72f) * 0.6f), 0.12f);
    const float hornR = discCoverage(std::hypot(u - 0.30f + (v - 0.7f) * 0.4f, (v - 0.72f) * 0.6f), 0.12f);
    const float legs = box(u + 0.38f, v + 0.86f, 0.11f, 0.12f) + box(u - 0.38f, v + 0.86f, 0.11f, 0.12f);
    const float cover = std::clamp(std::max({body, head, hornL, hornR, legs}), 0.0f, 1.0f);
    if (cover <= 0) return kClear;
    const float eyes = std::max(discCoverage(std::hypot(u + 0.14f, v - 0.45f), 0.07f),
                                discCoverage(std::hypot(u - 0.14f, v - 0.45f), 0.07f));
    // Brightness runs from 0.5 at the lower right to 1 at the upper left. Keeping it grey leaves
    // the hue to the tint.
    const float light = 0.75f + 0.25f * std::clamp(v - u * 0.5f, -1.0f, 1.0f);
    if (eyes > 0.5f) return {1, 1, 0.85f, cover};
    return {light, light, light, cover};
}

// The colour ignores u, so a bar looks the same along its whole width. Its brightness factor goes
// from 0.8 at the bottom to 1.2 at the top.
void bar(const std::string& name, Rgba c, int width, int height) {
    addGeneratedFrame(name, width, height, [c](float, float v) {
        return scaled(c, 0.8f + 0.4f * (v + 1) / 2);  // brighter at the top
    });
}

void gaugeFrames() {
    const Rgba frame{0.16f, 0.14f, 0.12f, 1};
    // The box joins the disc to the cap's right edge as a band centred at v = -0.22. In a 46 high
    // picture that is a height of about 18, where EnemyHPGauge places its HP bar; the right cap
    // uses the same band.
    addGeneratedFrame("gauge_puzzle_01.png", 46, 46, [frame](float u, float v) {
        const float cover =
            std::max(discCoverage(std::hypot(u, v), 0.95f), box(u - 0.5f, v + 0.22f, 0.5f, 0.3f));
        return Rgba{frame.r, frame.g, frame.b, cover};
    });
    addGeneratedFrame("gauge_puzzle_03.png", 22, 46, [frame](float u, float v) {
        return Rgba{frame.r, frame.g, frame.b, box(u + 0.3f, v + 0.22f, 0.7f, 0.3f)};
    });
    bar("gauge_puzzle_02.png", frame, 64, 28);
    // These words must match the ones EnemyHPGauge puts in its names, or its sprites would ask for
    // frames that are not registered here. The sixth one pairs with the neutral colour.
    static constexpr const char* kNames[] = {"fire", "water", "ground", "shine", "dark", "none"};
    for (int e = 0; e < 6; ++e) {
        const Rgba c = elementColor(e);
        const std::string base = std::string("gauge_puzzle_") + kNames[e];
        bar(base + "_01.png", c, 64, 12);
        bar(base + "_02.png", scaled(c, 0.45f), 64, 12);
        addGeneratedFrame(std::string("gauge_turn_enemy_") + kNames[e] + ".png", 40, 40,
                          [c](float u, float v) {
                              const float r = std::hypot(u, v);
                              // Subtracting the smaller disc leaves a rim between radius 0.72 and
                              // 0.95.
                              const float ring = discCoverage(r, 0.95f) - discCoverage(r, 0.72f);
                              const Rgba fill = scaled(c, 0.55f + 0.45f * (v + 1) / 2);
                              if (ring > 0.5f) return Rgba{0.95f, 0.92f, 0.85f, discCoverage(r, 0.95f)};
                              return Rgba{fill.r, fill.g, fill.b, discCoverage(r, 0.95f)};
                          });
    }
}

void iconFrames() {
    // Defence down: a cracked shield; poison: a purple drop.
    addGeneratedFrame("icon_guardbreak.png", 32, 32, [](float u, float v) {
        // The product keeps only what lies in both shapes, and the u * u term lowers the box's
        // edges towards the sides.
        const float shield =
            box(u, v + 0.1f * u * u, 0.7f, 0.8f) * discCoverage(std::hypot(u, v + 0.3f), 1.1f);
        const bool crack = std::fabs(u - 0.25f * std::sin(v * 6)) < 0.09f;
        if (crack) return Rgba{0.2f, 0.1f, 0.1f, shield};
        return Rgba{0.75f, 0.62f, 0.35f, shield};
    });
    addGeneratedFrame("icon_poison.png", 32, 32, [](float u, float v) {
        // The box's half width shrinks with height, from 0.45 at v = -0.1 to 0.045 at v = 0.8,
        // which gives the round drop its point.
        const float drop = std::max(discCoverage(std::hypot(u, v + 0.25f), 0.6f),
                                    box(u, v - 0.35f, 0.45f * (0.9f - v), 0.45f));
        return Rgba{0.62f, 0.25f, 0.78f, drop};
    });
    addGeneratedFrame("eff_quest_shadow.png", 128, 32, [](float u, float v) {
        return Rgba{0, 0, 0, 0.55f * discCoverage(std::hypot(u, v), 0.95f, 0.4f)};
    });
}

void targetFrames() {
    const Rgba red{0.95f, 0.2f, 0.15f, 1};
    addGeneratedFrame("item_target_03.png", 48, 48, [red](float u, float v) {
        const float r = std::hypot(u, v);
        // The factor clears everything within 0.3 of the centre, leaving four separate arms.
        const float cross =
            std::max(box(u, v, 0.08f, 0.9f), box(u, v, 0.9f, 0.08f)) * (r > 0.3f ? 1.0f : 0.0f);
        return Rgba{red.r, red.g, red.b, cross};
    });
    addGeneratedFrame("item_target_01.png", 146, 146, [red](float u, float v) {
        const float r = std::hypot(u, v);
        return Rgba{red.r, red.g, red.b, discCoverage(r, 0.9f, 0.03f) - discCoverage(r, 0.82f, 0.03f)};
    });
    addGeneratedFrame("item_target_02.png", 16, 16, [](float u, float v) {
        return Rgba{1, 0.9f, 0.6f, discCoverage(std::hypot(u, v), 0.9f, 0.5f)};
    });
}

}  // namespace

std::string silhouetteFrameName(int side) {
    return "enemy_standin_" + std::to_string(side) + ".png";
}

// Rounds to the nearest byte instead of cutting off: element 0 has 0.89 red, which is 226.95 and
// becomes 227.
engine::Color3B elementTint(int element) {
    const Rgba c = elementColor(element);
    const auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(f * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

void registerFrames() {
    // Silhouettes exist in these three sizes, so a name from silhouetteFrameName with another side
    // has no frame from here.
    for (int side : {140, 230, 350})
        addGeneratedFrame(silhouetteFrameName(side), side, side, silhouette);
    gaugeFrames();
    iconFrames();
    targetFrames();
    addQuestFontArt();
}

}  // namespace Fenwaro::Scenes::Quest::EnemyStandIns
