/*
 * Builds frames that tie a texture to a region of it, either from given geometry or over a whole
 * placeholder texture.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize, std::string name) {
    auto* frame = autoreleased(new SpriteFrame());
    frame->mTexture = texture;
    frame->mRect = rect;
    frame->mRotated = rotated;
    frame->mOffset = offset;
    frame->mOriginalSize = originalSize;
    frame->mName = std::move(name);
    return frame;
}

SpriteFrame* SpriteFrame::createPlaceholder(const std::string& name, Size size) {
    Texture* texture = Texture::createPlaceholder(name, size);
    // Read back from the texture because it rounds to whole pixels: a 10.6 x 20.2 request gives an
    // 11 x 20 frame.
    const Size whole = texture->getContentSize();
    return create(texture, Rect({0, 0}, whole), false, {}, whole, name);
}

}  // namespace engine
