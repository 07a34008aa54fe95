#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A nine-slice picture for panels, frames and button backgrounds: the corners keep their size, the edges
// stretch along one axis and the centre along both, so the picture can take any preferred size. The cap
// insets are the centre rectangle in points of the picture's original size, measured from its top-left
// corner; an empty rectangle means the middle third both ways. When the preferred size is smaller than
// the two caps together, the caps shrink in proportion and the centre vanishes. Drawn as up to nine
// quads named after the picture; missing art draws as one placeholder box. The anchor is its centre.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // A texture file, as Sprite::create(filename).
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    bool init() override;

    // Each resets the preferred size to the picture's original size; the cap insets stay.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    void setTexture(const std::string& file);

    void setCapInsets(const Rect& capInsets) { mCapInsets = capInsets; }
    const Rect& getCapInsets() const { return mCapInsets; }
    // The size of the picture itself (a frame's untrimmed size).
    const Size& getOriginalSize() const { return mOriginalSize; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    SpriteFrame* getSpriteFrame() const { return mFrame.get(); }
    Texture* getTexture() const { return mTexture.get(); }
    // File or frame name shown (for tests and placeholders).
    const std::string& getDisplayName() const { return mDisplayName; }

    void draw(DrawContext& context, const AffineTransform& transform) override;

    Scale9Sprite() = default;

private:
    void setPicture(Texture* texture, const Rect& region, bool rotated, Vec2 offset, Size original);

    RefPtr<Texture> mTexture;
    RefPtr<SpriteFrame> mFrame;
    Rect mRegion;  // in the texture, upright size
    bool mRotated = false;
    Vec2 mOffset;  // trimmed centre from the untrimmed centre
    Size mOriginalSize;
    Rect mCapInsets;
    std::string mDisplayName;
};

}  // namespace engine
