#pragma once

#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Text drawn with a TrueType font. Its content size is the measured text, or the given dimensions; with
// a width the text wraps at it. The anchor is its centre by default.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
                                TextVAlign vAlign = TextVAlign::Top);
    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return mFontFile; }
    void setFontSize(float size);
    float getFontSize() const { return mFontSize; }
    // Width 0: no wrapping; height 0: as tall as the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return mDimensions; }
    void setWidth(float width) { setDimensions(width, mDimensions.height); }
    void setAlignment(TextHAlign h) { setAlignment(h, mVAlign); }
    void setAlignment(TextHAlign h, TextVAlign v);
    void setHorizontalAlignment(TextHAlign h) { setAlignment(h, mVAlign); }
    void setVerticalAlignment(TextVAlign v) { setAlignment(mHAlign, v); }
    TextHAlign getHorizontalAlignment() const { return mHAlign; }
    TextVAlign getVerticalAlignment() const { return mVAlign; }

    void setTextColor(const Color4B& color) {
        setColor(color.rgb());
        setOpacity(color.a);
    }
    void enableOutline(const Color4B& color, float size);
    void enableShadow(const Color4B& color = {0, 0, 0, 128}, const Vec2& offset = {2, -2});
    void disableEffects();

    const TextLayout& getLayout() const;
    // Number of lines after wrapping.
    std::size_t getLineCount() const { return getLayout().lines.size(); }

    void draw(DrawContext& context, const AffineTransform& transform) override;

    Label() = default;

protected:
    void relayout() const;

    std::string mText;
    std::string mFontFile;
    float mFontSize = 24;
    Size mDimensions;
    TextHAlign mHAlign = TextHAlign::Left;
    TextVAlign mVAlign = TextVAlign::Top;
    float mOutline = 0;
    Color4B mOutlineColor{0, 0, 0, 255};
    bool mShadow = false;
    Color4B mShadowColor{0, 0, 0, 128};
    Vec2 mShadowOffset{2, -2};
    mutable TextLayout mLayout;
    mutable bool mDirty = true;
};

}  // namespace engine
