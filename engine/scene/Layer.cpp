/*
 * Provides window-sized containers, optionally filled with a flat colour or a linear gradient.
 * Creation runs through the init chain, where each level first completes its base and then
 * overrides what the base set, such as the size. When drawn, a flat layer queues one quad and a
 * gradient queues two triangles with a colour per corner, both scaled by the node's opacity and
 * the opacity passed down in the context.
 */
#include "engine/scene/Layer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/DrawContext.h"

namespace engine {

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    // The position then places the lower-left corner, while the anchor at the centre remains the
    // pivot for scaling and rotation.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    // Alpha 0 becomes the layer's opacity, so nothing is drawn until that is raised.
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWithInit<LayerColor>([&](LayerColor& l) { return l.initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the window size.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(DrawContext& context, const AffineTransform& transform) {
    const std::uint8_t alpha = combineOpacity(getOpacity(), context.opacityMultiplier);
    if (alpha == 0) return;
    QuadCommand quad;
    quad.transform = transform;
    quad.rect = Rect({0, 0}, getContentSize());
    quad.color = Color4B(getColor(), alpha);
    quad.name = getName();
    context.add(getGlobalZOrder(), std::move(quad));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, {0, -1});
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    return createWithInit<LayerGradient>(
        [&](LayerGradient& l) { return l.initWithColors(start, end, direction); });
}

bool LayerGradient::initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction) {
    const Size win = Director::getInstance()->getWinSize();
    // Full opacity leaves the alphas of the two end colours unchanged. The white itself is not
    // used, because the gradient's draw() does not read the node's colour.
    if (!initWithColor(Color4B(255, 255, 255, 255), win.width, win.height)) return false;
    mStart = start;
    mEnd = end;
    mVector = direction;
    return true;
}

void LayerGradient::draw(DrawContext& context, const AffineTransform& transform) {
    const Size s = getContentSize();
    float len = mVector.length();
    // Only the direction of the vector counts, not its length. A zero vector falls back to
    // straight down, which avoids dividing by zero.
    const Vec2 u = len > 0 ? mVector / len : Vec2(0, -1);
    // Progress of each corner along the vector, measured from the centre: -0.5 start, +0.5 end.
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    // The furthest any corner lies from the centre along u, so the corners' progress runs exactly
    // from 0 to 1 whatever the angle.
    const float half = 0.5f * (std::abs(u.x) * s.width + std::abs(u.y) * s.height);
    Color4B colors[4];
    const float layerAlpha = combineOpacity(getOpacity(), context.opacityMultiplier) / 255.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i] - Vec2(s.width / 2, s.height / 2);
        // For a 200 x 100 layer with u = (0, -1), half is 50. The upper corners give -50 / 100 +
        // 0.5 = 0, the start colour, and the lower ones give 1, the end colour. A layer of no
        // extent takes the midpoint.
        float t = half > 0 ? (d.x * u.x + d.y * u.y) / (2 * half) + 0.5f : 0.5f;
        t = std::clamp(t, 0.0f, 1.0f);
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (float(b) - float(a)) * t));
        };
        // Alpha is blended first and then scaled: a blended 200 at a combined opacity of 128 gives
        // 100.
        colors[i] = {mix(mStart.r, mEnd.r), mix(mStart.g, mEnd.g), mix(mStart.b, mEnd.b),
                     static_cast<std::uint8_t>(std::lround(mix(mStart.a, mEnd.a) * layerAlpha))};
    }
    TrianglesCommand tri;
    tri.transform = transform;
    // The triangles share the diagonal between corners 1 and 2. The colours below must keep the
    // same order, as they pair with the vertices by index.
    tri.vertices = {corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]};
    tri.colors = {colors[0], colors[1], colors[2], colors[2], colors[1], colors[3]};
    context.add(getGlobalZOrder(), std::move(tri));
}

}  // namespace engine
