#pragma once

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Node.h"

namespace engine {

// Text drawn with a bitmap font (the text ".fnt" format), one quad per glyph, for the game's numbers.
// Lines break at '\n' and, with a width, at spaces (a word longer than the width breaks anywhere).
// Characters the font lacks show as its '?' or take no room. When the font file or one of its pages is
// missing or unreadable, the label draws the same text with the TrueType font instead (logged once): by
// default the font file's name with ".ttf", at the ".fnt"'s size or else the fallback size. The content
// size is the laid-out text (the width, when given). The anchor is its centre.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlign align = TextHAlign::Left);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return mFntFile; }
    void setWidth(float width);
    float getWidth() const { return mWidth; }
    void setAlignment(TextHAlign align);
    TextHAlign getAlignment() const { return mAlign; }

    // True when the TrueType fallback is drawn.
    bool isUsingFallback() const;
    // Per label; 0 uses the process-wide size.
    void setFallbackFontSize(float size);
    // Process-wide fallback face and size; an empty file means the ".fnt" name with ".ttf".
    static void setDefaultFallbackFont(const std::string& ttfFile, float size);

    void draw(DrawContext& context, const AffineTransform& transform) override;

    LabelBMFont() = default;

private:
    struct GlyphQuad {
        Rect rect;     // local space
        Rect texRect;  // page pixels
        int page = 0;
    };
    void relayout() const;
    std::string fallbackFontFile() const;
    float fallbackFontSize() const;

    std::string mText;
    std::string mFntFile;
    float mWidth = 0;
    TextHAlign mAlign = TextHAlign::Left;
    float mFallbackSize = 0;

    mutable bool mDirty = true;
    mutable RefPtr<BMFontConfiguration> mConfig;
    mutable std::vector<RefPtr<Texture>> mPages;
    mutable std::vector<GlyphQuad> mQuads;
    mutable bool mFallback = false;
    mutable TextLayout mFallbackLayout;
};

}  // namespace engine
