/*
 * Draws the icon art by formula, one small function per picture that turns a point (u, v) into a
 * colour. The shapes are laid out for coordinates of about -1 to 1 with v pointing up. Distance
 * and coverage helpers say how much of a point a shape covers, withAlpha turns that into opacity,
 * and over stacks the layers from the bottom up. The single public function registers the element
 * frames, element badges, type pictures and small badges under the names the icons look up.
 */
#include "game/scenes/common/IconStandIns.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/GeneratedFrame.h"
#include "game/scenes/common/ZelvakIcon.h"

namespace Fenwaro::Scenes {

namespace {

using engine::addGeneratedFrame;
using engine::discCoverage;
using Rgba = engine::ShadeColor;

constexpr Rgba kClear{0, 0, 0, 0};

// Fire, water, earth, light, darkness.
constexpr Rgba kElementColors[] = {
    {0.89f, 0.29f, 0.20f, 1}, {0.23f, 0.50f, 0.89f, 1}, {0.31f, 0.70f, 0.28f, 1},
    {0.95f, 0.82f, 0.30f, 1}, {0.57f, 0.32f, 0.75f, 1},
};

// A factor above 1 lightens and one below 1 darkens; the alpha has its own multiplier, which by
// default leaves it as it was.
Rgba shaded(Rgba c, float f, float alpha = 1) {
    return {c.r * f, c.g * f, c.b * f, c.a * alpha};
}

// `top` over `under`, straight alpha.
Rgba over(Rgba top, Rgba under) {
    // Each colour is weighted by the alpha it contributes, then divided by the total. Half-opaque
    // white over an opaque 0.2 gives 0.5 * 1 + 0.2 * 0.5 = 0.6. When both layers are clear the
    // total is 0, and the early return avoids dividing by it.
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return kClear;
    const auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Multiplies the colour's own alpha and does not replace it. The clamp lets callers pass raw ramps
// that run below 0 or above 1.
Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, c.a * std::clamp(a, 0.0f, 1.0f)};
}

// Signed distance to a rounded box of half extents (hx, hy) and corner radius r; negative inside.
float roundedBox(float u, float v, float hx, float hy, float r) {
    // Measures from an inner box shrunk by r. Past that box the hypot term counts, within it the
    // min term does, and the other is 0. For half extents 0.99 and r 0.16, the centre gives -0.83
    // - 0.16 = -0.99 and the middle of a side gives 0.16 - 0.16 = 0.
    const float qx = std::fabs(u) - (hx - r), qy = std::fabs(v) - (hy - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Turns a distance into coverage with a soft edge: 0.5 on the outline, 1 from half of soft inside
// it, 0 from half of soft outside. Multiplying inside(d) by inside(-(d + w)) keeps just a band of
// width w along the outline, which is how the borders here are made.
float inside(float signedDistance, float soft = 0.03f) {
    return std::clamp(-signedDistance / soft + 0.5f, 0.0f, 1.0f);
}

// Coverage of a 5-pointed star of outer radius r centred at the origin.
float star(float u, float v, float r) {
    // The quarter turn puts one point straight up. The edge swings between r at the five points
    // and 0.24 r in the notches, since 0.62 - 0.38 = 0.24.
    const float angle = std::atan2(v, u) - std::numbers::pi_v<float> / 2;
    const float edge = r * (0.62f + 0.38f * std::cos(5 * angle));
    return discCoverage(std::hypot(u, v), edge, 0.05f);
}

void addElementFrames() {
    for (int element = 0; element < 5; ++element) {
        const Rgba c = kElementColors[element];
        for (bool rb : {false, true}) {
            // The colour and the flag are captured by value, so the drawing function does not
            // depend on the loop's variables.
            addGeneratedFrame(
                ZelvakIcon::getElementFrameName(element, rb), 110, 110, [c, rb](float u, float v) {
                    const float d = roundedBox(u, v, 0.99f, 0.99f, 0.16f);
                    const float thickness = 0.13f;
                    const float ring = inside(d) * inside(-(d + thickness));
                    // The plain frame is the upper-left half of the border; the other half is the RB frame.
                    const float upperLeft = std::clamp((v - u) / 0.06f + 0.5f, 0.0f, 1.0f);
                    const float half = rb ? 1 - upperLeft : upperLeft;
                    // Lighter along the outer edge, darker inside: a bevel.
                    const float depth = std::clamp(-d / thickness, 0.0f, 1.0f);
                    // Brightness falls from 1.15 at the outer edge to 0.65 at the inner one.
                    const Rgba body = shaded(c, 1.15f - 0.5f * depth);
                    // A white highlight peaks at half strength a quarter of the way in and fades
                    // out a sixth of the depth to either side; beyond that the factor is negative
                    // and withAlpha clamps it to 0.
                    const Rgba rim =
                        over(withAlpha({1, 1, 1, 1}, 0.5f * (1 - std::fabs(depth - 0.25f) * 6)), body);
                    return withAlpha(rim, ring * half);
                });
        }
    }
}

void addElementBadges() {
    for (int element = 0; element < 5; ++element) {
        const Rgba c = kElementColors[element];
        addGeneratedFrame(ZelvakIcon::getElementBadgeName(element), 28, 28, [c, element](float u, float v) {
            const float d = std::hypot(u, v);
            float glyph = 0;
            switch (element) {
                case 0:  // a flame: a round base under a point
                case 1:  // a drop, rounder
                {
                    // Both shapes are a disc centred at v = -0.18 joined to a taper that starts as
                    // wide as the disc and narrows to nothing at t = 1. The flame's tip is
                    // therefore at 0.78 - 0.18 = 0.60 and the drop's at 0.48.
                    const float baseR = element == 0 ? 0.30f : 0.36f;
                    const float base = discCoverage(std::hypot(u, v + 0.18f), baseR, 0.08f);
                    const float t = (v + 0.18f) / (element == 0 ? 0.78f : 0.66f);
                    const float point = (t >= 0 && t <= 1)
                                            ? std::clamp((baseR * (1 - t) - std::fabs(u)) / 0.08f, 0.0f, 1.0f)
                                            : 0.0f;
                    glyph = std::max(base, point);
                    break;
                }
                case 2:  // a leaf
                {
                    // Turns the axes by 45 degrees so that a runs along the rising diagonal.
                    // Dividing by 0.62 and 0.28 makes the leaf's ellipse a unit circle, so the 0.2
                    // softness is in those scaled units.
                    const float a = (u + v) * 0.7071f, b = (v - u) * 0.7071f;
                    glyph = discCoverage(std::hypot(a / 0.62f, b / 0.28f), 1.0f, 0.2f);
                    break;
                }
                case 3:  // a star
                    glyph = star(u, v, 0.62f);
                    break;
                default:  // a crescent
                    // A disc with a second one cut out of it towards the upper right. The cutter
                    // reaches past the first disc on that side, which leaves the crescent open
                    // there and thickest at the lower left.
                    glyph = discCoverage(d, 0.52f, 0.08f) *
                            (1 - discCoverage(std::hypot(u - 0.24f, v - 0.16f), 0.44f, 0.08f));
                    break;
            }
            const Rgba fill = over(withAlpha({1, 1, 1, 1}, glyph), shaded(c, 1.05f - 0.3f * d));
            // The dark rim replaces the fill beyond 0.8, and the last step trims the square
            // picture to a disc.
            const Rgba rimmed = d > 0.8f ? shaded(c, 0.45f) : fill;
            return withAlpha(rimmed, discCoverage(d, 0.97f, 0.08f));
        });
    }
    // An empty picture used for nodes that need a sprite but show nothing, such as the reveal
    // card's creature base and the gauge's thumb.
    addGeneratedFrame("transparent1x1.png", 1, 1, [](float, float) { return kClear; });
}

void addTypePictures() {
    addGeneratedFrame("icon_manager.png", 110, 110, [](float u, float v) {
        // A gear.
        const float d = std::hypot(u, v);
        // cos(8 * angle) is positive in eight sectors of the turn, giving eight teeth of radius
        // 0.62 with gaps at 0.50 between them.
        const float teeth = std::cos(8 * std::atan2(v, u)) > 0 ? 0.62f : 0.50f;
        const float gear = discCoverage(d, teeth, 0.04f) * (1 - discCoverage(d, 0.2f, 0.04f));
        return withAlpha(shaded({0.55f, 0.75f, 0.95f, 1}, 1.1f - 0.4f * d), gear);
    });
    addGeneratedFrame(ZelvakIcon::getIconTypeFrameName(ZelvakIcon::Type::Blank1), 110, 110,
                      [](float u, float v) {
                          const float d = roundedBox(u, v, 0.9f, 0.9f, 0.14f);
                          return withAlpha({0.2f, 0.2f, 0.24f, 1}, 0.5f * inside(d));
                      });
    addGeneratedFrame(ZelvakIcon::getIconTypeFrameName(ZelvakIcon::Type::Blank2), 110, 110,
                      [](float u, float v) {
                          // The empty slot: a dark well with a dashed border.
                          const float d = roundedBox(u, v, 0.9f, 0.9f, 0.14f);
                          const float border = inside(d) * inside(-(d + 0.05f));
                          // Picks the coordinate that runs along the nearest side, v on the left
                          // and right and u on the top and bottom, so the dashes follow the
                          // border. One dash and gap take 2 pi / 18, about 0.35, a little over
                          // half of it drawn.
                          const float along = std::fabs(u) > std::fabs(v) ? v : u;
                          const float dash = std::sin(along * 18.0f) > -0.2f ? 1.0f : 0.0f;
                          const Rgba well = withAlpha({0.1f, 0.1f, 0.13f, 1}, 0.7f * inside(d));
                          return over(withAlpha({0.8f, 0.8f, 0.85f, 1}, border * dash), well);
                      });
    addGeneratedFrame(
        ZelvakIcon::getIconTypeFrameName(ZelvakIcon::Type::Remove), 110, 110, [](float u, float v) {
            const float d = std::hypot(u, v);
            // a and b are the distances to the two diagonals. Each arm is solid up to 0.06 from
            // its diagonal and gone at 0.09; max joins the arms, and the disc of 0.42 cuts their
            // ends.
            const float a = std::fabs(u + v) * 0.7071f, b = std::fabs(u - v) * 0.7071f;
            const float cross = std::max(std::clamp((0.09f - a) / 0.03f, 0.0f, 1.0f),
                                         std::clamp((0.09f - b) / 0.03f, 0.0f, 1.0f)) *
                                discCoverage(d, 0.42f, 0.04f);
            const Rgba disc =
                withAlpha(shaded({0.85f, 0.2f, 0.2f, 1}, 1.1f - 0.3f * d), discCoverage(d, 0.66f, 0.04f));
            return over(withAlpha({1, 1, 1, 1}, cross), disc);
        });
    addGeneratedFrame(
        ZelvakIcon::getIconTypeFrameName(ZelvakIcon::Type::Shop), 110, 110, [](float u, float v) {
            // A shopping bag with its handle.
            const float body = inside(roundedBox(u, v + 0.22f, 0.5f, 0.4f, 0.08f));
            // The handle is a ring of radius 0.27 around the bag's top edge at v = 0.18. The test
            // on v drops its lower part, which would otherwise show across the bag, because the
            // handle is laid over it.
            const float handle =
                v > 0.1f ? discCoverage(std::fabs(std::hypot(u, v - 0.18f) - 0.27f), 0.06f, 0.03f) : 0.0f;
            const Rgba bag = withAlpha(shaded({0.98f, 0.62f, 0.2f, 1}, 1.05f - 0.25f * (0.2f - v)), body);
            const Rgba coin =
                withAlpha({1, 0.92f, 0.5f, 1}, discCoverage(std::hypot(u, v + 0.22f), 0.16f, 0.04f));
            return over(coin, over(withAlpha({0.95f, 0.9f, 0.8f, 1}, handle), bag));
        });

    const std::pair<int, Rgba> papers[] = {
        {1, {0.95f, 0.92f, 0.80f, 1}},
        {3, {0.80f, 0.52f, 0.28f, 1}},
        {4, {0.80f, 0.83f, 0.90f, 1}},
        {5, {0.98f, 0.80f, 0.26f, 1}},
    };
    // Each listed rarity gets the same talisman on a different paper colour, so another rarity
    // needs a row of its own in the table.
    for (const auto& [rarity, paper] : papers) {
        addGeneratedFrame(ZelvakIcon::getOfudaFrameName(rarity), 110, 110, [paper](float u, float v) {
            // A paper talisman: a strip with brush strokes and a red seal.
            const float d = roundedBox(u, v, 0.4f, 0.86f, 0.04f);
            const float strip = inside(d);
            const float edge = inside(d) * inside(-(d + 0.05f));
            // Strokes 0.055 high repeat every 0.13, starting beyond 0.38 to leave room for the
            // seal. The use of |v| mirrors them, with four above and four below the middle.
            const bool strokeRow = std::fabs(v) > 0.38f && std::fmod(std::fabs(v) + 0.02f, 0.13f) < 0.055f;
            const float stroke = strokeRow && std::fabs(u) < 0.2f ? 1.0f : 0.0f;
            const float seal = discCoverage(std::hypot(u, v), 0.2f, 0.04f);
            // Painted from the paper up: darker border, ink, then seal. The strip's coverage is
            // applied last, so no layer shows outside the paper.
            Rgba c = shaded(paper, 1.0f - 0.12f * std::fabs(u));
            c = over(withAlpha(shaded(paper, 0.5f), edge), c);
            c = over(withAlpha({0.15f, 0.12f, 0.1f, 1}, stroke * 0.85f), c);
            c = over(withAlpha({0.8f, 0.1f, 0.1f, 1}, seal), c);
            return withAlpha(c, strip);
        });
    }
}

void addBadges() {
    addGeneratedFrame("icon_new.png", 56, 28, [](float u, float v) {
        const float pill = inside(roundedBox(u, v, 0.98f, 0.95f, 0.9f), 0.06f);
        const Rgba red = withAlpha(shaded({0.92f, 0.15f, 0.2f, 1}, 0.95f + 0.15f * v), pill);
        // The picture is twice as wide as it is high, so u is doubled to keep the star from being
        // stretched sideways.
        return over(withAlpha({1, 0.95f, 0.4f, 1}, star(u * 2, v, 0.8f)), red);
    });
    addGeneratedFrame("badge_002.png", 48, 54, [](float u, float v) {
        // Scaling v by 54 / 48 measures both axes in half widths, which keeps the badge round in
        // its taller frame and leaves clear strips above and below.
        const float d = std::hypot(u, v * 54.0f / 48.0f);
        const Rgba rim{1, 1, 1, 1};
        const Rgba fill = shaded({0.88f, 0.16f, 0.18f, 1}, 1.05f - 0.2f * d);
        return withAlpha(d > 0.8f ? rim : fill, discCoverage(d, 0.96f, 0.08f));
    });
    addGeneratedFrame("pane_common_005.png", 11, 16, [](float u, float v) {
        // The corner radius of 0.9 is close to the half extents of 0.95, which rounds the ends off
        // almost completely. The wide softness suits the tiny size: one of 11 pixels already spans
        // about 0.18.
        return withAlpha({0.1f, 0.1f, 0.12f, 1}, 0.6f * inside(roundedBox(u, v, 0.95f, 0.95f, 0.9f), 0.2f));
    });
    addGeneratedFrame("pane_common_006.png", 11, 16, [](float u, float v) {
        return withAlpha({0.92f, 0.92f, 0.95f, 1}, inside(roundedBox(u, v, 0.95f, 0.95f, 0.9f), 0.2f));
    });
}

}  // namespace

void registerZelvakIconStandIns() {
    addElementFrames();
    addElementBadges();
    addTypePictures();
    addBadges();
}

}  // namespace Fenwaro::Scenes
