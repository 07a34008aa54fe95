/*
 * Draws the gacha scene's pictures by formula: for each frame name a small function turns a point
 * (u, v) into a colour and an opacity, and addGeneratedFrame takes it with the size in pixels. The
 * formulas treat u and v as running from -1 to 1 with v upwards, so a shape's proportions depend
 * on the frame's aspect. Soft outlines come from edge and discCoverage, blends from mix, and
 * irregular detail from hash, which repeats exactly from run to run. registerGachaStandIns runs
 * the groups in turn and ends with the battle's effect art.
 */
#include "game/scenes/gacha/GachaStandIns.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/GeneratedFrame.h"
#include "game/scenes/quest/effects/EffectArt.h"

namespace Fenwaro::Scenes::Gacha {

namespace {

using Rgba = engine::ShadeColor;
using engine::addGeneratedFrame;
using engine::discCoverage;

constexpr float kPi = std::numbers::pi_v<float>;

struct Rgb {
    float r, g, b;
};

// Clamping t lets callers pass sums that overshoot: the path stones reach 0.6 + 0.5 = 1.1 and
// simply stop at b.
Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgba with(Rgb c, float a) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(a, 0.0f, 1.0f)};
}

// A repeatable value in [0, 1) for a lattice cell: stars, noise and the bolts' zigzags.
float hash(int x, int y, int seed = 0) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

// Takes a signed distance, negative inside the shape, and blends across a band of width soft
// centred on the outline. With soft 0.04 a distance of -0.02 gives 1, 0 gives 0.5 and 0.02 gives
// 0.
float edge(float distance, float soft = 0.03f) {
    return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

void sky(const char* name, Rgb low, Rgb high, Rgb moon, bool stars) {
    addGeneratedFrame(name, 240, 427, [=](float u, float v) {
        Rgb c = mix(low, high, (v + 1) / 2);
        // The factor 0.56 is the frame's aspect, 240 / 427, and keeps the moon round instead of
        // stretched along the taller side.
        const float m = discCoverage(std::hypot((u - 0.55f) * 0.56f, v - 0.72f), 0.1f, 0.01f);
        const float halo = std::max(0.0f, 1 - std::hypot((u - 0.55f) * 0.56f, v - 0.72f) / 0.35f);
        c = mix(c, moon, halo * halo * 0.35f);
        if (stars && v > -0.2f) {
            // 120 columns by 214 rows over 240 x 427 pixels make each star cell about two pixels
            // square. The threshold lights roughly 1.5 percent of the cells, and the swapped
            // arguments give a brightness that does not follow from the value just tested.
            const int x = static_cast<int>((u + 1) * 60), y = static_cast<int>((v + 1) * 107);
            if (hash(x, y) > 0.985f) c = mix(c, {1, 1, 0.9f}, 0.6f + 0.4f * hash(y, x));
        }
        // The moon is mixed in last so that it covers any star behind it.
        return with(mix(c, moon, m), 1);
    });
}

void grounds() {
    addGeneratedFrame("gacha_ground.png", 240, 110, [](float u, float v) {
        // The path widens towards the viewer: its half width is 0.22 at the top edge and 0.52 at
        // the bottom.
        const float path = std::abs(u) < 0.22f + 0.3f * (1 - v) / 2 ? 1.0f : 0.0f;
        const float stone = hash(static_cast<int>((u + 1) * 14), static_cast<int>((v + 1) * 8), 3);
        Rgb c = mix(Rgb{0.1f, 0.12f, 0.1f}, Rgb{0.2f, 0.24f, 0.18f}, (1 - v) / 2);
        if (path > 0) c = mix(Rgb{0.34f, 0.32f, 0.3f}, Rgb{0.5f, 0.48f, 0.44f}, stone * 0.6f + (1 - v) / 4);
        return with(c, 1);
    });
    addGeneratedFrame("gacha_tree.png", 120, 240, [](float u, float v) {
        float a = 0;
        for (int tier = 0; tier < 3; ++tier) {
            // The tiers start at 0.95, 0.53 and 0.11 and are each 0.6 tall, so neighbours overlap
            // by 0.18 and leave no gap. The maximum below merges them without darkening the
            // overlap.
            const float top = 0.95f - tier * 0.42f, bottom = top - 0.6f;
            if (v < top && v > bottom) {
                const float half = 0.25f + 0.7f * (top - v) / 0.6f * (0.7f + 0.15f * tier);
                a = std::max(a, edge(std::abs(u) - half, 0.05f));
            }
        }
        const float trunk = (std::abs(u) < 0.1f && v < -0.3f) ? 1.0f : 0.0f;
        // The trunk shows only where the foliage is not fully opaque, so the lowest tier stays in
        // front of it.
        if (trunk > a) return with({0.25f, 0.15f, 0.08f}, 1);
        return with(mix(Rgb{0.03f, 0.12f, 0.08f}, Rgb{0.1f, 0.3f, 0.16f}, (u + v + 2) / 4), a);
    });
    addGeneratedFrame("gacha_lantern.png", 60, 130, [](float u, float v) {
        const Rgb stone{0.55f, 0.55f, 0.52f};
        // The parts are tested from the top down and the first hit returns, so the glow at the end
        // fills only the points that no stone covers. The cap narrows from a half width of 0.95 at
        // its base to 0.45 at its top.
        if (v > 0.55f && v < 0.75f && std::abs(u) < 0.95f - (v - 0.55f) * 2.5f) return with(stone, 1);
        if (v > 0.2f && v <= 0.55f && std::abs(u) < 0.6f) {
            const bool window = std::abs(u) < 0.35f && v > 0.28f && v < 0.48f;
            return window ? with({1.0f, 0.8f, 0.35f}, 1) : with(stone, 1);
        }
        if (v > 0.1f && v <= 0.2f && std::abs(u) < 0.85f) return with(stone, 1);
        if (v > -0.75f && v <= 0.1f && std::abs(u) < 0.25f)
            return with(mix(stone, {0.3f, 0.3f, 0.3f}, 0.3f), 1);
        if (v <= -0.75f && std::abs(u) < 0.8f) return with(stone, 1);
        // Centred on v = 0.38, the middle of the window, so the light seems to come from it.
        const float glow = std::max(0.0f, 1 - std::hypot(u, (v - 0.38f) * 2) / 1.1f);
        return with({1.0f, 0.75f, 0.3f}, glow * glow * 0.6f);
    });
}

void shrine() {
    addGeneratedFrame("gacha_shrine_wall.png", 260, 190, [](float u, float v) {
        const bool beam = std::abs(v - 0.78f) < 0.08f || std::abs(v + 0.85f) < 0.08f;
        const bool post = std::abs(std::abs(u) - 0.9f) < 0.06f;
        Rgb c{0.45f, 0.12f, 0.08f};
        if (beam || post) c = {0.28f, 0.08f, 0.05f};
        const float grain = 0.9f + 0.1f * hash(static_cast<int>((u + 1) * 40), static_cast<int>(v * 4), 5);
        return with({c.r * grain, c.g * grain, c.b * grain}, 1);
    });
    addGeneratedFrame("gacha_shrine_roof.png", 420, 140, [](float u, float v) {
        // A sweeping roof: its eave curves up towards the tips.
        const float eave = -0.55f + 0.45f * u * u * u * u;
        // Near the tips the sloping ridge falls below the rising eave: at u = 1 it is -0.15
        // against -0.10. The maximum with eave + 0.35 keeps the roof at least that thick, here up
        // to 0.25.
        const float ridge = 0.75f - 0.9f * std::abs(u);
        if (v < eave || v > std::max(ridge, eave + 0.35f)) return Rgba{0, 0, 0, 0};
        const bool ridgeCap = v > std::max(ridge, eave + 0.35f) - 0.12f;
        const float tile = std::fmod(std::abs(u) * 14, 1.0f) < 0.15f ? 0.8f : 1.0f;
        Rgb c = ridgeCap ? Rgb{0.75f, 0.6f, 0.25f} : Rgb{0.17f * tile, 0.2f * tile, 0.26f * tile};
        // Comes after the tile colour because the gold trim of the eave has to replace it.
        if (v < eave + 0.08f) c = {0.75f, 0.6f, 0.25f};
        return with(c, 1);
    });
    addGeneratedFrame("gacha_shrine_pillar.png", 30, 270, [](float u, float) {
        const float shade = 0.75f + 0.25f * std::cos(u * kPi / 2);
        return with({0.85f * shade, 0.22f * shade, 0.1f * shade}, 1);
    });
    addGeneratedFrame("gacha_shrine_step.png", 320, 60, [](float u, float v) {
        // Splits the height into three steps, 0 at the bottom. Their half widths are 0.95, 0.85
        // and 0.75, and the top 15 percent of each is lightened as its tread.
        const int step = static_cast<int>((v + 1) * 1.5f);
        const float half = 0.95f - step * 0.1f;
        if (std::abs(u) > half) return Rgba{0, 0, 0, 0};
        const float g = 0.45f + 0.12f * step + (std::fmod((v + 1) * 1.5f, 1.0f) > 0.85f ? 0.15f : 0);
        return with({g, g, g * 0.96f}, 1);
    });
    addGeneratedFrame("gacha_shrine_door.png", 100, 150, [](float u, float v) {
        const bool frame = std::abs(u) > 0.86f || std::abs(v) > 0.9f;
        const bool lattice = std::fmod((u + 1) * 3, 1.0f) < 0.1f || std::fmod((v + 1) * 4, 1.0f) < 0.07f;
        // The frame is tested before the lattice, so bars that run into the border take the
        // border's colour.
        if (frame) return with({0.3f, 0.14f, 0.07f}, 1);
        if (lattice) return with({0.38f, 0.2f, 0.1f}, 1);
        return with({0.95f, 0.88f, 0.7f}, 1);
    });
    addGeneratedFrame("gacha_glow.png", 200, 200, [](float u, float v) {
        const float r = std::hypot(u, v);
        // Reaches zero at r = 1, so the square frame's corners stay transparent and no edge shows.
        const float a = std::max(0.0f, 1 - r);
        return with(mix(Rgb{1.0f, 0.6f, 0.2f}, Rgb{1, 1, 0.85f}, a), a * a);
    });
    addGeneratedFrame("gacha_cloud.png", 240, 100, [](float u, float v) {
        float a = v > 0.2f ? 1.0f : 0.0f;
        for (int i = 0; i < 7; ++i) {
            // Seven puffs spread evenly from u = -1 to 1 break up the lower edge of the solid band
            // above v = 0.2. The factor 2.4 is the aspect 240 / 100 and applies to offset and
            // radius alike, so the puffs are round in pixels.
            const float cx = -1 + i / 3.0f, cy = 0.1f + 0.25f * hash(i, 1, 9),
                        rad = 0.22f + 0.14f * hash(i, 2, 9);
            a = std::max(a, discCoverage(std::hypot((u - cx) * 2.4f, v - cy), rad * 2.4f, 0.08f));
        }
        return with(mix(Rgb{0.08f, 0.07f, 0.14f}, Rgb{0.22f, 0.2f, 0.32f}, (v + 1) / 2), a * 0.95f);
    });
    addGeneratedFrame("gacha_rope.png", 380, 44, [](float u, float v) {
        // The centre line hangs 0.3 low in the middle and returns to zero at both ends; d is then
        // the signed distance from the rope's surface.
        const float sag = 0.3f * (1 - u * u);
        const float d = std::abs(v + sag) - 0.55f;
        const float twist = std::fmod((u * 10 + v * 1.2f) + 10, 1.0f) < 0.5f ? 1.0f : 0.82f;
        return with({0.86f * twist, 0.74f * twist, 0.42f * twist}, edge(d, 0.15f));
    });
    addGeneratedFrame("gacha_shide.png", 40, 120, [](float u, float v) {
        // A zigzag of paper in four folds.
        const float fold = (1 - v) / 2 * 4;
        // At v = -1 fold is exactly 4, and the minimum keeps that edge in the last fold. As an
        // example, v = 0.25 gives fold 1.5, so k is 1, the strip shifts right and the shade is
        // 0.925.
        const int k = std::min(3, static_cast<int>(fold));
        const float shift = (k % 2 == 0 ? -0.3f : 0.3f);
        const float a = std::abs(u - shift) < 0.5f ? 1.0f : 0.0f;
        const float shade = 0.85f + 0.15f * (fold - static_cast<float>(k));
        return with({shade, shade, shade * 0.97f}, a);
    });
}

void pullArt() {
    addGeneratedFrame("gacha_item_01.png", 120, 170, [](float u, float v) {
        // A downward arrow: shaft above, head below.
        const float shaft = (std::abs(u) < 0.28f && v > -0.15f) ? 1.0f : 0.0f;
        // The head is widest, a half width of 1, at v = -0.15 and closes to a point at v = -1.
        const float head = (v <= -0.15f && std::abs(u) < (v + 1) / 0.85f) ? 1.0f : 0.0f;
        const float a = std::max(shaft, head);
        return with(mix(Rgb{1.0f, 0.45f, 0.1f}, Rgb{1.0f, 0.9f, 0.4f}, (1 - v) / 2),
                    a * (0.55f + 0.45f * (1 - v) / 2));
    });
    addGeneratedFrame("gacha_item_02.png", 400, 400, [](float u, float v) {
        const float r = std::hypot(u, v);
        const float angle = std::atan2(v, u);
        // The whole factor 3 gives three arms and lets the sine join up where atan2 jumps from pi
        // to -pi. The r term bends the arms into a spiral.
        const float swirl = 0.5f + 0.5f * std::sin(angle * 3 + r * 12);
        const float ring = discCoverage(r, 0.95f, 0.08f) * (1 - discCoverage(r, 0.25f, 0.2f));
        return with(mix(Rgb{0.3f, 0.2f, 0.8f}, Rgb{0.6f, 0.85f, 1.0f}, swirl), ring * (0.35f + 0.5f * swirl));
    });
}

void thunder() {
    // The numbers 1 to 5 form the same names that the bolt sprites of ThunderLayer.cpp ask for.
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "pane_gacha_thunder_0" + std::to_string(n) + ".png";
        addGeneratedFrame(name, 120, 640, [n](float u, float v) {
            // The bolt's centre zigzags from top to bottom, a different path for each frame.
            const float t = (1 - v) / 2 * 10;
            const int k = static_cast<int>(t);
            const float f = t - static_cast<float>(k);
            // The joints sit at ten equal steps down the frame, between -0.6 and 0.6. The lower
            // joint of segment k is the upper joint of segment k + 1, which keeps the bolt
            // unbroken: v = 0.5 gives t = 2.5, halfway between joints 2 and 3.
            const float x0 = (hash(k, n, 21) - 0.5f) * 1.2f, x1 = (hash(k + 1, n, 21) - 0.5f) * 1.2f;
            const float x = x0 + (x1 - x0) * f;
            const float d = std::abs(u - x);
            const float core = edge(d - 0.06f, 0.04f);
            const float glow = std::max(0.0f, 1 - d / 0.5f);
            const Rgb c = mix(Rgb{0.45f, 0.6f, 1.0f}, Rgb{1, 1, 1}, core);
            return with(c, std::max(core, glow * glow * 0.7f));
        });
    }
}

void rewards() {
    // The banners of the reveal card: gold stars for the rarer, rainbow gems for the rarest.
    const Rgb stars[] = {{1.0f, 0.78f, 0.25f}, {1.0f, 0.86f, 0.35f}, {1.0f, 0.7f, 0.2f}};
    for (int i = 0; i < 3; ++i) {
        const Rgb c = stars[i];
        addGeneratedFrame("item_rare_a_0" + std::to_string(i + 1) + ".png", 110, 110, [c](float u, float v) {
            // With the arguments swapped the angle is measured from straight up, which makes one
            // tip of the star point upwards.
            const float angle = std::atan2(u, v);
            const float sector = 2 * kPi / 5;
            // Adding ten sectors makes the angle positive for fmod. t is 1 at a tip and 0 midway
            // between two, so the outline radius runs from 0.95 down to 0.42.
            const float t = std::abs(std::fmod(angle + 10 * sector, sector) - sector / 2) / (sector / 2);
            const float d = std::hypot(u, v) - (0.42f + 0.53f * t * t);
            const float shine = 0.75f + 0.25f * v;
            const Rgb rim{0.55f, 0.3f, 0.05f};
            return with(d > -0.1f ? rim : Rgb{c.r * shine, c.g * shine, c.b * shine}, edge(d, 0.05f));
        });
    }
    const Rgb gems[] = {{1.0f, 0.3f, 0.35f}, {1.0f, 0.8f, 0.2f}, {0.3f, 0.85f, 0.45f}, {0.35f, 0.55f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const Rgb c = gems[i];
        addGeneratedFrame("item_rare_b_0" + std::to_string(i + 1) + ".png", 120, 120, [c](float u, float v) {
            // The sum of the absolute values outlines a diamond; opposite quarters share a
            // brightness, which suggests cut facets.
            const float d = std::abs(u) + std::abs(v) - 0.92f;
            const float facet = (u > 0) == (v > 0) ? 1.0f : 0.78f;
            const float spark = discCoverage(std::hypot(u + 0.3f, v - 0.3f), 0.12f, 0.1f);
            const Rgb body{c.r * facet, c.g * facet, c.b * facet};
            return with(mix(body, {1, 1, 1}, spark), edge(d, 0.05f));
        });
    }
    addGeneratedFrame("gacha_rare_seal.png", 300, 300, [](float u, float v) {
        const float r = std::hypot(u, v);
        const float angle = std::atan2(v, u);
        // Negative cosines are cut off before the even power, which would otherwise turn them into
        // eight more rays.
        const float rays = std::pow(std::max(0.0f, std::cos(angle * 8)), 6.0f) * std::max(0.0f, 1 - r);
        const float ring = discCoverage(r, 0.6f, 0.05f) * (1 - discCoverage(r, 0.48f, 0.05f));
        const float core = discCoverage(r, 0.3f, 0.2f);
        return with(mix(Rgb{1.0f, 0.7f, 0.15f}, Rgb{1, 1, 0.8f}, core), std::max({ring, rays, core * 0.8f}));
    });
}

}  // namespace

// Both skies share one drawing routine and differ in colours and stars. The groups do not depend
// on each other, so their order is free.
void registerGachaStandIns() {
    sky("gacha_sky_friend.png", {0.95f, 0.5f, 0.25f}, {0.25f, 0.15f, 0.4f}, {1.0f, 0.95f, 0.8f}, false);
    sky("gacha_sky_rare.png", {0.12f, 0.08f, 0.3f}, {0.02f, 0.02f, 0.08f}, {1.0f, 0.85f, 0.4f}, true);
    grounds();
    shrine();
    pullArt();
    thunder();
    rewards();
    // The talismans are the battle's drops.
    Quest::addEffectArt();
}

}  // namespace Fenwaro::Scenes::Gacha
