/*
 * Draws effect and item pictures from formulas and registers each under a frame name, with
 * addEffectArt as the single entry point. Each picture is a function that takes a point (u, v),
 * with v running from -1 at the bottom to 1 at the top, and returns a colour with its opacity. The
 * names are the link to the users: the darkness and earth attack effects ask for their frames by
 * the same strings, so a name changed here must change there too.
 */
#include "game/scenes/quest/effects/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/GeneratedFrame.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using engine::addGeneratedFrame;
using engine::discCoverage;
using engine::ShadeColor;

struct Rgb {
    float r, g, b;
};

// Keeps sums such as colour plus highlight within the 0 to 1 range of a channel.
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A glowing ball with a bright core.
void ball(const std::string& name, Rgb c) {
    // Adding the core to all three channels pushes the centre to white: with a core of 1, even the
    // blue 0.1 of the fire ball clamps to 1.
    addGeneratedFrame(name, 72, 72, [c](float u, float v) {
        const float d = std::hypot(u, v);
        const float core = discCoverage(d, 0.35f, 0.3f);
        const float a = discCoverage(d, 0.95f, 0.6f);
        return ShadeColor{clamp01(c.r + core), clamp01(c.g + core), clamp01(c.b + core), a};
    });
}

// A tapering crystal standing on its bottom centre.
void shard(const std::string& name, int w, int h, Rgb c) {
    addGeneratedFrame(name, w, h, [c](float u, float v) {
        const float y = (v + 1) / 2;  // 0 bottom, 1 tip
        // Half the width at this height, from 0.95 at the bottom to 0.05 at the tip. It must not
        // reach zero, because the shine divides by it.
        const float half = 0.9f * (1 - y) + 0.05f;
        const float inside = clamp01((half - std::abs(u)) / 0.12f);
        // Brightest at u = -0.3 and negative further away, which darkens the other side: halfway
        // up, where half is 0.5, u = 0.5 gives 0.35 x (1 - 1.6) = -0.21.
        const float shine = 0.35f * (1 - std::abs(u + 0.3f) / half);
        return ShadeColor{clamp01(c.r + shine), clamp01(c.g + shine), clamp01(c.b + shine), inside * 0.95f};
    });
}

// A jagged bolt from top to bottom.
void bolt(const std::string& name, int w, int h, float phase, Rgb c, float width) {
    addGeneratedFrame(name, w, h, [=](float u, float v) {
        // A slow wave and a faster, smaller one make the zigzag, and the phase gives each frame
        // another course. Their sum stays within 0.5 of the middle.
        const float path = 0.35f * std::sin(v * 7.0f + phase) + 0.15f * std::sin(v * 19.0f + 2 * phase);
        const float d = std::abs(u - path);
        // With a width of 0.22 the white core is full up to 0.038 from the path and gone at 0.088,
        // while the glow reaches out to 0.22.
        const float core = clamp01((width * 0.4f - d) / 0.05f);
        const float glow = clamp01((width - d) / width) * 0.6f;
        return ShadeColor{clamp01(c.r + core), clamp01(c.g + core), clamp01(c.b + core),
                          std::max(core, glow)};
    });
}

// A soft blob of light.
void glow(const std::string& name, int w, int h, Rgb c, float spread) {
    addGeneratedFrame(name, w, h, [=](float u, float v) {
        const float d = std::hypot(u, v);
        return ShadeColor{c.r, c.g, c.b, discCoverage(d, spread, spread) * 0.9f};
    });
}

// The three loops together fill the numbers 01 to 15 without a gap, and the single digits need the
// leading zero.
void lightning() {
    constexpr Rgb kBolt{0.85f, 0.85f, 0.35f};
    for (int i : {3, 4, 6, 9}) {
        bolt("eff_4_2_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png", 120, 280,
             static_cast<float>(i), kBolt, 0.22f);
    }
    for (int i : {1, 2, 5, 7, 8, 10}) {
        glow("eff_4_2_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png", 200, 280,
             {1.0f, 1.0f, 0.6f}, 0.5f + 0.04f * static_cast<float>(i % 4));
    }
    for (int i = 11; i <= 15; ++i) {
        // The ring radius grows by 0.12 a frame, from 0.4 to 0.88, so the frames in order show a
        // spreading ring.
        const float size = 0.4f + 0.12f * static_cast<float>(i - 11);
        addGeneratedFrame("eff_4_2_" + std::to_string(i) + ".png", 220, 90, [size](float u, float v) {
            // Shifting v puts the centre below the middle of the picture, and stretching it
            // flattens the ring.
            const float d = std::hypot(u, (v + 0.6f) * 1.6f);
            const float ring = discCoverage(d, size, 0.2f) * (1 - discCoverage(d, size * 0.6f, 0.2f));
            return ShadeColor{1.0f, 0.95f, 0.55f, ring};
        });
    }
}

void earth() {
    for (int i = 1; i <= 3; ++i) {
        const float phase = static_cast<float>(i) * 1.7f;
        addGeneratedFrame("eff_3_2_0" + std::to_string(i) + ".png", 300, 200, [phase](float u, float v) {
            // The same bumps bend the outline and tint the colour: where they are positive the
            // edge draws in and the sand gets lighter. At most 0.12 either way, they keep the
            // channels in range without a clamp.
            const float lumps = 0.12f * std::sin(u * 9 + phase) * std::sin(v * 7 - phase);
            const float d = std::hypot(u, v * 1.2f) + lumps;
            const float a = discCoverage(d, 0.8f, 0.35f) * 0.85f;
            return ShadeColor{0.78f + lumps, 0.62f + lumps, 0.38f, a};
        });
    }
    addGeneratedFrame("eff_3_2_04.png", 70, 60, [](float u, float v) {
        // The larger of the two distances gives a box, the share of v in u slants it, and the sine
        // roughens its edges.
        const float d = std::max(std::abs(u + 0.2f * v), std::abs(v)) + 0.1f * std::sin(u * 11);
        const float shade = 0.45f + 0.25f * (v - u) / 2;
        return ShadeColor{shade + 0.1f, shade, shade - 0.08f, discCoverage(d, 0.85f, 0.08f)};
    });
}

void darkness() {
    for (int i = 1; i <= 3; ++i) {
        const float swirl = static_cast<float>(i);
        addGeneratedFrame("eff_5_2_0" + std::to_string(i) + ".png", 64, 64, [swirl](float u, float v) {
            const float d = std::hypot(u, v);
            // Adding d twists the streaks into a spiral, and swirl turns it from frame to frame.
            // The factor 3 below must stay a whole number, or a seam would show where atan2 jumps
            // by a full turn.
            const float angle = std::atan2(v, u) + swirl + d * 4;
            const float streak = 0.5f + 0.5f * std::sin(angle * 3);
            return ShadeColor{0.45f + 0.3f * streak, 0.1f, 0.55f + 0.3f * streak,
                              discCoverage(d, 0.9f, 0.3f)};
        });
    }
    for (int i = 4; i <= 7; ++i) {
        const float phase = static_cast<float>(i);
        addGeneratedFrame("eff_5_2_0" + std::to_string(i) + ".png", 220, 40, [phase](float u, float v) {
            const float path = 0.4f * std::sin(u * 6 + phase);
            // Thick at the left, 0.6, and thin at the right, 0.1. DarknessAttackAllEffect anchors
            // its bolts at the left end, so they narrow outwards.
            const float taper = 0.5f * (1 - (u + 1) / 2) + 0.1f;
            const float a = clamp01((taper - std::abs(v - path)) / 0.12f);
            return ShadeColor{0.75f, 0.3f, 0.95f, a};
        });
    }
}

void water() {
    constexpr Rgb kIce{0.55f, 0.85f, 1.0f};
    // One height for each frame, read at i - 1, so the table must be as long as the loop.
    const int shardHeights[6] = {170, 150, 160, 130, 150, 170};
    for (int i = 1; i <= 6; ++i)
        shard("eff_2_1_0" + std::to_string(i) + ".png", 60, shardHeights[i - 1], kIce);
    const int spikeHeights[6] = {190, 230, 210, 200, 240, 180};
    for (int i = 1; i <= 6; ++i)
        shard("eff_2_2_0" + std::to_string(i) + ".png", 70, spikeHeights[i - 1], kIce);
    glow("eff_2_2_07.png", 320, 110, {0.8f, 0.95f, 1.0f}, 0.8f);
}

void items() {
    addGeneratedFrame("icon_small_002.png", 32, 32, [](float u, float v) {
        const float d = std::hypot(u, v);
        // Taking the larger of |u| and |v| makes the hole square, while the coin itself is round.
        const float hole = discCoverage(std::max(std::abs(u), std::abs(v)), 0.22f, 0.06f);
        const float rim = 1 - discCoverage(d, 0.75f, 0.1f);
        const float g = 0.75f + 0.2f * (v - u) / 2 - 0.2f * rim;
        return ShadeColor{g + 0.2f, g, 0.2f, discCoverage(d, 0.95f, 0.1f) * (1 - hole)};
    });
    // Returns the drawing function for one state of the purse; open is captured by value because
    // that function outlives this call.
    auto purse = [](bool open) {
        return [open](float u, float v) {
            const float body = discCoverage(std::hypot(u, (v + 0.2f) * 1.3f), 0.8f, 0.06f);
            const float clasp = discCoverage(std::hypot(u * 3, (v - 0.6f) * 3), 0.6f, 0.2f);
            const float mouth = open ? discCoverage(std::hypot(u, (v - 0.35f) * 4), 0.55f, 0.1f) : 0;
            // The order decides what lies on top: mouth, then clasp, then body. A closed purse has
            // a mouth of 0 and never passes this test, and outside the shape clasp and body are
            // both 0, so the last line returns a clear pixel.
            if (mouth > 0.5f) return ShadeColor{0.98f, 0.85f, 0.25f, 1};
            if (clasp > body) return ShadeColor{0.85f, 0.75f, 0.3f, clasp};
            return ShadeColor{0.75f, 0.2f, 0.25f, body};
        };
    };
    addGeneratedFrame("item_money_01.png", 64, 56, purse(false));
    addGeneratedFrame("item_money_02.png", 64, 56, purse(true));
    const struct {
        const char* name;
        Rgb c;
    } talismans[] = {{"item_ohuda_normal.png", {0.95f, 0.93f, 0.85f}},
                     {"item_ohuda_bronze.png", {0.8f, 0.5f, 0.25f}},
                     {"item_ohuda_silver.png", {0.8f, 0.82f, 0.88f}},
                     {"item_ohuda_gold.png", {1.0f, 0.82f, 0.25f}}};
    for (const auto& t : talismans) {
        const Rgb c = t.c;
        addGeneratedFrame(t.name, 40, 84, [c](float u, float v) {
            // The limits differ because the picture is taller than wide: 0.22 of 20 pixels and
            // 0.12 of 42 both give a frame of about 5 pixels.
            const bool border = std::abs(u) > 0.78f || std::abs(v) > 0.88f;
            const bool glyph = std::abs(u) < 0.12f && std::abs(v) < 0.6f;
            // Tested before the border shading, so the red mark keeps its full colour on all four
            // talismans.
            if (glyph) return ShadeColor{0.7f, 0.1f, 0.1f, 1};
            const float k = border ? 0.7f : 1.0f;
            return ShadeColor{c.r * k, c.g * k, c.b * k, 1};
        });
    }
    addGeneratedFrame("eff_quest_01.png", 64, 64, [](float u, float v) {
        const float d = std::hypot(u, v);
        const float ring = discCoverage(d, 0.95f, 0.08f) * (1 - discCoverage(d, 0.8f, 0.08f));
        // Two bars from the centre, a longer one upwards and a shorter one to the right, like
        // clock hands at three.
        const bool hand =
            (std::abs(u) < 0.06f && v > 0 && v < 0.6f) || (std::abs(v) < 0.06f && u > 0 && u < 0.45f);
        return ShadeColor{0.7f, 0.85f, 1.0f, std::max(ring, hand ? 1.0f : 0.0f)};
    });
}

}  // namespace

void addEffectArt() {
    ball("eff_attackfire.png", {0.95f, 0.3f, 0.1f});
    ball("eff_attackwater.png", {0.15f, 0.5f, 0.95f});
    ball("eff_attackground.png", {0.3f, 0.75f, 0.25f});
    ball("eff_attacklight.png", {0.95f, 0.85f, 0.2f});
    ball("eff_attackdark.png", {0.6f, 0.2f, 0.8f});
    water();
    earth();
    lightning();
    darkness();
    items();
}

}  // namespace Fenwaro::Scenes::Quest
