#include "desktop/demos/StandInArt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace demos {

void addGeneratedFrame(const std::string& name, int w, int h,
                       const std::function<Rgba(float, float)>& shade) {
    auto& cache = engine::SpriteFrameCache::getInstance();
    if (cache.getSpriteFrameByName(name)) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
            const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2;
            const Rgba c = shade(u, v);
            const std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
            const auto byte = [](float f) {
                return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
            };
            pixels[i] = byte(c.r);
            pixels[i + 1] = byte(c.g);
            pixels[i + 2] = byte(c.b);
            pixels[i + 3] = byte(c.a);
        }
    }
    engine::Texture* texture = engine::Texture::createWithPixels(w, h, std::move(pixels), "demo:" + name);
    if (!texture) return;
    const engine::Size size(static_cast<float>(w), static_cast<float>(h));
    cache.addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect({0, 0}, size), false, {}, size, name), name);
}

}  // namespace demos
