/*
 * Keeps a texture region with its trim offset and display name, and turns them into one quad per
 * draw. Whole textures, sub-rectangles and sprite frames share the same fields, and mFrame decides
 * how draw places the region. Installing a picture also resets the content size, so a custom size
 * has to be set afterwards.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawContext.h"

namespace engine {

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Sprite* Sprite::create(const std::string& filename) {
    Sprite* s = create();
    if (s) s->setTexture(filename);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    if (s) s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    Sprite* s = create();
    if (!s) return nullptr;
    // Setting the field directly bypasses setTexture, so the display name is not taken from the
    // texture's key here.
    s->mTexture = texture;
    s->setTextureRect(rect, rotated);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s && frame) s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(name);
    return s;
}

void Sprite::setTexture(Texture* texture) {
    mTexture = texture;
    mFrame.reset();
    // With null, the rectangle, content size and name stay as they were, so the solid box keeps
    // the old picture's size.
    if (texture) {
        mDisplayName = texture->getKey();
        setTextureRect(Rect({0, 0}, texture->getContentSize()));
    }
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance().getOrPlaceholder(filename));
    // Has to come after the call above, which writes the texture's key into the name.
    mDisplayName = filename;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

// Leaves mFrame alone: while a frame is set, draw centres the region inside untrimmedSize; without
// one it stretches the region over the whole content.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    mRect = rect;
    mRectRotated = rotated;
    mOffset = {};
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    mFrame = frame;
    mTexture = frame->getTexture();
    mRect = frame->getRect();
    mRectRotated = frame->isRotated();
    mOffset = frame->getOffset();
    mDisplayName = frame->getName();
    // The untrimmed size keeps the node's box the same for frames of equal original size, however
    // differently they were trimmed.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getOrPlaceholder(frameName));
}

void Sprite::draw(DrawContext& context, const AffineTransform& transform) {
    const Size content = getContentSize();
    if (content.width <= 0 || content.height <= 0) return;
    const std::uint8_t alpha = combineOpacity(getOpacity(), context.opacityMultiplier);
    if (alpha == 0) return;

    QuadCommand quad;
    quad.transform = transform;
    if (mFrame) {
        // A trimmed frame sits inside its untrimmed box, moved by its offset.
        const Size drawn = mRect.size;
        // Content width 100, region width 60 and offset 10 give x = 20 + 10 = 30. The region keeps
        // its own size here, so changing the content size moves a frame rather than scaling it.
        const float x = (content.width - drawn.width) / 2 + mOffset.x;
        const float y = (content.height - drawn.height) / 2 + mOffset.y;
        quad.rect = Rect(x, y, drawn.width, drawn.height);
    } else {
        quad.rect = Rect({0, 0}, content);
    }
    quad.texture = mTexture;
    quad.texRect = mRect;
    quad.rotated = mRectRotated;
    quad.flipX = mFlipX;
    quad.flipY = mFlipY;
    quad.color = Color4B(getColor(), alpha);
    quad.blend = mBlend;
    quad.name = mDisplayName;
    quad.program = mProgram;
    context.add(getGlobalZOrder(), std::move(quad));
}

}  // namespace engine
