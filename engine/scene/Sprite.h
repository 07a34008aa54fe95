#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture: a texture, a region of one, or a sprite frame; or, without a texture, a solid box in its
// colour. Missing images and frames show as placeholders. The anchor is its centre by default.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;

    Texture* getTexture() const { return mTexture.get(); }
    virtual void setTexture(Texture* texture);
    void setTexture(const std::string& filename);
    // The region of the texture shown (pixels); without a texture, the size of the solid box.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return mRect; }
    bool isTextureRectRotated() const { return mRectRotated; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return mFrame.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame && mFrame.get() == frame; }

    void setFlippedX(bool flip) { mFlipX = flip; }
    void setFlippedY(bool flip) { mFlipY = flip; }
    bool isFlippedX() const { return mFlipX; }
    bool isFlippedY() const { return mFlipY; }
    void setBlendMode(BlendMode mode) { mBlend = mode; }
    BlendMode getBlendMode() const { return mBlend; }
    // Null draws the standard way; see ShaderProgram for what each renderer does with it.
    void setShaderProgram(ShaderProgram* program) { mProgram = program; }
    ShaderProgram* getShaderProgram() const { return mProgram.get(); }
    // File or frame name the sprite shows (for tests and placeholders).
    const std::string& getDisplayName() const { return mDisplayName; }

    void draw(DrawContext& context, const AffineTransform& transform) override;

    Sprite() = default;

protected:
    RefPtr<Texture> mTexture;
    RefPtr<SpriteFrame> mFrame;
    Rect mRect;
    bool mRectRotated = false;
    Vec2 mOffset;  // trimmed centre from the untrimmed centre
    bool mFlipX = false;
    bool mFlipY = false;
    BlendMode mBlend = BlendMode::Alpha;
    RefPtr<ShaderProgram> mProgram;
    std::string mDisplayName;
};

}  // namespace engine
