/*
 * Paints a 1000 x 686 picture in memory, packs it as a PNG and saves it encrypted as the
 * background of a dungeon id. The file check comes first, so an id that already has a picture
 * costs no painting. The painter works pixel by pixel from back to front, with later layers
 * overwriting earlier ones and the torch light added last.
 */
#include "desktop/demos/StandInArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace demos {

namespace {

// Eases from 0 at edge0 to 1 at edge1 and stays flat outside. The edges must differ, as their
// distance is the divisor. Edges 0.05 and 0.065 with x 0.0575 give t 0.5 and a result of 0.5.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A torch-lit stone hall at dusk: sky, moon, far wall with arches, pillars and a tiled floor.
std::vector<std::uint8_t> paintDungeon(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(w);
            const float v = 1 - static_cast<float>(y) / static_cast<float>(h);  // 0 bottom, 1 top
            float r = 0.10f + 0.25f * v, g = 0.08f + 0.12f * v, b = 0.20f + 0.30f * v;
            // The factor 0.686 is the picture's height over its width; it puts v in the same unit
            // as u, so the moon comes out round. Another picture shape needs another factor.
            const float moon = 1 - smooth(0.05f, 0.065f, std::hypot(u - 0.78f, (v - 0.82f) * 0.686f));
            r += 0.8f * moon, g += 0.78f * moon, b += 0.6f * moon;
            if (v < 0.62f) {  // far wall with arches
                const float cell = std::fmod(u * 6, 1.0f) - 0.5f;
                // The opening has a curved top: v 0.478 in the middle of a bay, about 0.454 at its
                // sides.
                const bool arch = std::abs(cell) < 0.28f &&
                                  v < 0.45f + 0.1f * std::sqrt(std::max(0.0f, 0.08f - cell * cell));
                const float brick = (std::fmod(v * 30, 1.0f) < 0.08f) ? 0.7f : 1.0f;
                r = 0.30f * brick, g = 0.24f * brick, b = 0.26f * brick;
                if (arch) r = 0.06f, g = 0.05f, b = 0.10f;
            }
            if (v < 0.30f) {  // floor tiles, darker far away
                const float depth = v / 0.30f;
                // Below v 0.15 the columns shift by half a tile.
                const float tile = (std::fmod(u * 10 + (v * 40 < 6 ? 0.5f : 0.0f), 1.0f) < 0.05f ||
                                    std::fmod(v * 40, 1.0f) < 0.08f)
                                       ? 0.6f
                                       : 1.0f;
                r = (0.42f - 0.2f * depth) * tile, g = (0.33f - 0.15f * depth) * tile,
                b = (0.25f - 0.1f * depth) * tile;
            }
            for (float px : {0.08f, 0.92f}) {  // pillars
                const float d = std::abs(u - px);
                if (d < 0.045f && v > 0.05f) {
                    // Brightness falls from 1 on the pillar's axis to about 0.54 at its edge,
                    // which makes it look round.
                    const float shade = 0.5f + 0.5f * std::cos(d / 0.045f * 1.5f);
                    r = 0.45f * shade, g = 0.40f * shade, b = 0.42f * shade;
                }
            }
            for (float tx : {0.22f, 0.78f}) {  // torch glow
                const float glow = std::exp(-(std::pow((u - tx) * 8, 2.0f) + std::pow((v - 0.5f) * 6, 2.0f)));
                r += 0.6f * glow, g += 0.3f * glow, b += 0.05f * glow;
            }
            const std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
            // Moon and glow are added on top, so a channel can pass 1: red at the moon's centre is
            // 0.305 + 0.8. Unclamped it would not fit the byte.
            rgba[i] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255);
            rgba[i + 1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255);
            rgba[i + 2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255);
            rgba[i + 3] = 255;
        }
    }
    return rgba;
}

}  // namespace

void storeStandInDungeonBackground(int id) {
    namespace Paths = Fenwaro::DLResourcesPath;
    const std::string name = Paths::getDungeonTextureName(id);
    Keltra::FileUtils* files = Keltra::FileUtils::getInstance();
    if (files->isExistFileInWD(name)) return;
    const int w = 1000, h = 686;  // the stage background's size
    const std::vector<std::uint8_t> png = engine::Image::encodePng(w, h, paintDungeon(w, h).data());
    (void)files->saveDataToFileWithBlowfish(name, Paths::getImageFileBFKey(), png.data(), png.size());
}

}  // namespace demos
