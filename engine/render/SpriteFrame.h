#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// A named region of a texture, as texture packers describe it: the rectangle in the texture (pixels,
// origin top-left), whether it is stored rotated 90° clockwise, the offset of the trimmed centre from
// the original centre (y up) and the original, untrimmed size. The rectangle's size is always the
// upright (displayed) size; a rotated region covers rect.size.height x rect.size.width texture pixels
// from rect.origin. Frames live in the SpriteFrameCache and are shared by sprites.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize, std::string name);
    // A frame covering a whole placeholder texture of the given size.
    static SpriteFrame* createPlaceholder(const std::string& name, Size size);

    Texture* getTexture() const { return mTexture.get(); }
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    Vec2 getOffset() const { return mOffset; }
    Size getOriginalSize() const { return mOriginalSize; }
    const std::string& getName() const { return mName; }
    bool isPlaceholder() const { return mTexture && mTexture->isPlaceholder(); }

private:
    SpriteFrame() = default;
    RefPtr<Texture> mTexture;
    Rect mRect;
    bool mRotated = false;
    Vec2 mOffset;
    Size mOriginalSize;
    std::string mName;
};

}  // namespace engine
