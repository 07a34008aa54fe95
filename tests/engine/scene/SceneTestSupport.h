#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace scenetest {

// A running scene on a headless app, with helpers to read back what was drawn.
struct SceneFixture {
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;

    SceneFixture() {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }

    template <class T>
    std::vector<const T*> commands() const {
        std::vector<const T*> out;
        for (const auto& c : app.lastFrame().commands)
            if (const auto* t = std::get_if<T>(&c)) out.push_back(t);
        return out;
    }

    // The last frame drawn by the software renderer, 720 x 1280 pixels: design (x, y) is pixel (x, 1280 - y).
    std::unique_ptr<engine::SdlRenderer> render() {
        auto out = engine::SdlRenderer::createOffscreen(720, 1280);
        if (out) out->present(app.lastFrame(), app.renderer().lastFrameInfo());
        return out;
    }
};

// Design-space rectangle a quad covers.
inline engine::Rect designRect(const engine::QuadCommand& q) {
    const engine::Vec2 a = q.transform.apply(q.rect.origin);
    const engine::Vec2 b = q.transform.apply({q.rect.maxX(), q.rect.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A texture whose every pixel is `colour(x, y)` (x right, y down), registered as frame `name`.
template <class Colour>
engine::SpriteFrame* makeFrame(const std::string& name, int w, int h, Colour colour, bool rotated = false,
                               engine::Rect region = {}, engine::Size original = {},
                               engine::Vec2 offset = {}) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = colour(x, y);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    engine::Texture* texture = engine::Texture::createWithPixels(w, h, std::move(px), name + ".texture");
    if (region.size.width <= 0)
        region = rotated ? engine::Rect(0, 0, float(h), float(w)) : engine::Rect(0, 0, float(w), float(h));
    if (original.width <= 0) original = region.size;
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(texture, region, rotated, offset, original, name);
    engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
    return frame;
}

}  // namespace scenetest
