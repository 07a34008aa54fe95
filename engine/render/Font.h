#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextLine {
    std::string text;
    float x = 0;  // left edge of the line inside the layout box (alignment applied)
    float width = 0;
};

// Text broken into lines. The box is `size`; line i occupies [top - (i+1)*lineHeight, top - i*lineHeight]
// with top = size.height (y up), before vertical alignment inside a larger box.
struct TextLayout {
    std::vector<TextLine> lines;
    Size size;
    float lineHeight = 0;
    float ascent = 0;
};

// Measures and breaks text with the real font files, so the headless and windowed builds lay out alike.
// Game font names ("fonts/mplus-1c-heavy.ttf") are mapped to installed faces; unknown or unreadable
// fonts fall back to the default face.
class FontService {
public:
    static FontService& getInstance();

    // wrapWidth 0: lines break only at '\n'. Otherwise words (and CJK characters) wrap at the width.
    TextLayout layout(const std::string& text, const std::string& fontFile, float fontSize,
                      float wrapWidth = 0, TextHAlign align = TextHAlign::Left);
    // Width of one line of text.
    float measureWidth(const std::string& text, const std::string& fontFile, float fontSize);
    float lineHeight(const std::string& fontFile, float fontSize);

    // Path of the face that a game font name resolves to.
    std::string resolveFontPath(const std::string& fontFile) const;
    void mapFont(const std::string& gameName, const std::string& path);
    // Forgets every mapping and cached layout.
    void clear();

private:
    FontService();
    ~FontService();
    struct Impl;
    Impl* mImpl;
};

}  // namespace engine
