/*
 * Renders a picture on the CPU by calling a shading function once per pixel, then wraps the RGBA
 * bytes in a texture and registers that as a sprite frame; discCoverage supplies an edge ramp.
 */
#include "engine/render/GeneratedFrame.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace engine {

SpriteFrame* addGeneratedFrame(const std::string& name, int width, int height, const ShadeFunction& shade) {
    auto& cache = SpriteFrameCache::getInstance();
    // Looked up before the size is checked, so a registered name returns its frame even with a
    // zero size.
    if (SpriteFrame* existing = cache.getSpriteFrameByName(name)) return existing;
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const auto byte = [](float f) {
        // Adding 0.5 rounds instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampled at pixel centres: with width 4, u runs -0.75, -0.25, 0.25, 0.75. Row 0 is
            // the top, so v is flipped.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1;
            const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2;
            const ShadeColor c = shade(u, v);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            pixels[i] = byte(c.r);
            pixels[i + 1] = byte(c.g);
            pixels[i + 2] = byte(c.b);
            pixels[i + 3] = byte(c.a);
        }
    }
    Texture* texture = Texture::createWithPixels(width, height, std::move(pixels), "generated:" + name);
    if (!texture) return nullptr;
    const Size size(static_cast<float>(width), static_cast<float>(height));
    cache.addSpriteFrame(SpriteFrame::create(texture, Rect({0, 0}, size), false, {}, size, name), name);
    return cache.getSpriteFrameByName(name);
}

// With radius 0.5 and soft 0.04, distance 0.46 gives 1, 0.48 gives 0.5 and 0.5 gives 0.
float discCoverage(float distance, float radius, float soft) {
    return std::clamp((radius - distance) / soft, 0.0f, 1.0f);
}

}  // namespace engine
