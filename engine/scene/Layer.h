#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen container; its anchor is not applied to its position.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    Layer() = default;

protected:
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(DrawContext& context, const AffineTransform& transform) override;

    LayerColor() = default;

protected:
};

// A layer shaded from one colour to another along a direction (default: bottom to top, start at the
// bottom... the vector points from the start colour to the end colour).
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    void setStartColor(const Color4B& c) { mStart = c; }
    void setEndColor(const Color4B& c) { mEnd = c; }
    const Color4B& getStartColor() const { return mStart; }
    const Color4B& getEndColor() const { return mEnd; }
    void setVector(const Vec2& v) { mVector = v; }
    void draw(DrawContext& context, const AffineTransform& transform) override;

private:
    friend struct RefFactory;
    LayerGradient() = default;
    bool initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction);
    Color4B mStart, mEnd;
    Vec2 mVector{0, -1};
};

}  // namespace engine
