#include "game/scenes/opening/OpeningStandIns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/GeneratedFrame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/opening/UserCreateScene.h"

namespace Fenwaro::Scenes::Opening {

namespace {

using engine::ShadeColor;

constexpr const char* kBackgroundHalf = "texture/bg/pane_main_008_half.png";

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Coverage of a rounded rectangle filling the picture, corners of `radius` (in the -1..1 units of the
// narrower side scaled by `aspect` = width / height), softened over `soft`.
float roundedBox(float u, float v, float aspect, float radius, float soft = 0.03f) {
    const float x = std::fabs(u) * aspect, y = std::fabs(v);
    const float dx = std::max(x - (aspect - radius), 0.0f), dy = std::max(y - (1 - radius), 0.0f);
    return clamp01((radius - std::hypot(dx, dy)) / soft);
}

// Distance from the rounded box's edge inwards, in the same units.
float inset(float u, float v, float aspect) {
    return std::min(aspect - std::fabs(u) * aspect, 1 - std::fabs(v));
}

ShadeColor mix(ShadeColor a, ShadeColor b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A glossy button: a darker rim, a lighter upper half.
void button(const std::string& name, int w, int h, ShadeColor c) {
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    engine::addGeneratedFrame(name, w, h, [c, aspect](float u, float v) {
        const float a = roundedBox(u, v, aspect, 0.45f);
        const float rim = inset(u, v, aspect) < 0.12f ? 0.6f : 1.0f;
        const float gloss = v > 0.1f ? 1.2f : 1.0f - 0.2f * (0.1f - v);
        return ShadeColor{clamp01(c.r * rim * gloss), clamp01(c.g * rim * gloss), clamp01(c.b * rim * gloss),
                          a};
    });
}

// Dark wood with a brown and gold border, for the panels drawn in nine slices.
void panel(const std::string& name, int w, int h) {
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    engine::addGeneratedFrame(name, w, h, [aspect](float u, float v) {
        const float a = roundedBox(u, v, aspect, 0.3f);
        const float d = inset(u, v, aspect);
        const ShadeColor paper{0.24f, 0.17f, 0.13f, 0.92f * a};
        const ShadeColor border{0.55f, 0.36f, 0.20f, a};
        const ShadeColor gold{0.93f, 0.76f, 0.35f, a};
        if (d < 0.1f) return border;
        if (d < 0.16f) return gold;
        return paper;
    });
}

// A starter: a round body in its element's colour with a paler belly, ears or horns by element, eyes.
void starter(int element) {
    static constexpr ShadeColor kColours[] = {
        {0.92f, 0.36f, 0.22f, 1}, {0.26f, 0.55f, 0.92f, 1}, {0.40f, 0.72f, 0.32f, 1},
        {0.98f, 0.84f, 0.32f, 1}, {0.55f, 0.34f, 0.74f, 1},
    };
    const ShadeColor c = kColours[element];
    char name[32];
    std::snprintf(name, sizeof name, "tutorial_mons_%04d.png", UserCreateScene::starterZelvakId(element));
    engine::addGeneratedFrame(name, 200, 200, [c, element](float u, float v) {
        ShadeColor out{0, 0, 0, 0};
        // Ears (fire, earth, darkness) or a single horn (water, light).
        const bool horn = element == 1 || element == 3;
        const float sides[] = {-1.0f, 1.0f, 0.0f};
        const std::size_t first = horn ? 2 : 0, last = horn ? 3 : 2;
        for (std::size_t k = first; k < last; ++k) {
            const float side = sides[k];
            const float ex = u - side * 0.42f, ey = v - 0.55f;
            const float width = 0.22f * clamp01((0.95f - v) / 0.45f);
            if (ey > -0.1f && std::fabs(ex) < width) out = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1};
        }
        const float body = engine::discCoverage(std::hypot(u / 0.78f, (v + 0.12f) / 0.72f), 1.0f, 0.03f);
        if (body > 0) {
            const float light = 0.85f + 0.25f * clamp01(0.5f - std::hypot(u + 0.3f, v - 0.2f));
            ShadeColor skin{clamp01(c.r * light), clamp01(c.g * light), clamp01(c.b * light), 1};
            const float belly = engine::discCoverage(std::hypot(u / 0.45f, (v + 0.4f) / 0.35f), 1.0f, 0.05f);
            skin = mix(skin, ShadeColor{1, 0.96f, 0.86f, 1}, belly * 0.85f);
            out = mix(out, skin, body);
        }
        for (float side : {-1.0f, 1.0f}) {
            const float d = std::hypot(u - side * 0.27f, v - 0.05f);
            out = mix(out, ShadeColor{1, 1, 1, 1}, engine::discCoverage(d, 0.14f, 0.02f));
            out = mix(out, ShadeColor{0.1f, 0.08f, 0.12f, 1},
                      engine::discCoverage(std::hypot(u - side * 0.25f, v - 0.03f), 0.08f, 0.02f));
        }
        return out;
    });
}

// A warm wall of diagonal stripes, darker at the bottom, for the background halves; at half the
// resolution, which the background scales up (the desktop's software renderer faults on some
// full-height pictures).
void background() {
    if (engine::Files::getInstance().isFileExist(kBackgroundHalf)) return;
    auto& textures = engine::TextureCache::getInstance();
    if (textures.getTextureForKey(kBackgroundHalf)) return;
    engine::SpriteFrame* frame =
        engine::addGeneratedFrame("standin:pane_main_008_half", 180, 640, [](float u, float v) {
            const float stripe = std::fmod(std::fabs(u * 9 + v * 32), 2.0f) < 1.0f ? 1.0f : 0.93f;
            const float fall = 0.75f + 0.25f * (v + 1) / 2;
            return ShadeColor{0.96f * stripe * fall, 0.78f * stripe * fall, 0.55f * stripe * fall, 1};
        });
    if (frame) textures.addTexture(kBackgroundHalf, frame->getTexture());
}

}  // namespace

void registerOpeningStandIns() {
    registerZelvakIconStandIns();  // the element badges and the transparent frame
    background();
    engine::addGeneratedFrame("pane_main_008_top.png", 720, 140, [](float, float v) {
        const float t = (v + 1) / 2;
        if (std::fabs(v) > 0.86f) return ShadeColor{0.93f, 0.76f, 0.35f, 1};
        return ShadeColor{0.36f + 0.12f * t, 0.22f + 0.08f * t, 0.14f + 0.05f * t, 1};
    });
    button("btn_001_normal.png", 84, 80, {0.30f, 0.62f, 0.86f, 1});
    button("btn_013_normal.png", 270, 86, {0.95f, 0.55f, 0.20f, 1});
    panel("pane_common_009.png", 111, 131);
    engine::addGeneratedFrame("pane_id_002.png", 490, 70, [](float u, float v) {
        const float aspect = 490.0f / 70.0f;
        const float a = roundedBox(u, v, aspect, 0.35f);
        const bool rim = inset(u, v, aspect) < 0.12f;
        return rim ? ShadeColor{0.55f, 0.36f, 0.20f, a} : ShadeColor{1, 1, 1, a};
    });
    for (int element = 0; element < 5; ++element)
        starter(element);
}

}  // namespace Fenwaro::Scenes::Opening
