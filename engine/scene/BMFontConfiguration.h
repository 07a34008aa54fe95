#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One bitmap font read from the text ".fnt" format that bitmap-font tools write: "info", "common",
// "page", "char" and "kerning" lines of key=value pairs (strings quoted). Shared by every label that
// uses the font through a process-wide cache. Pages are picture paths beside the font file.
class BMFontConfiguration : public Ref {
public:
    struct Glyph {
        Rect rect;  // in the page picture, pixels from its top-left corner
        float xOffset = 0;
        float yOffset = 0;  // from the line's top down to the glyph's top
        float xAdvance = 0;
        int page = 0;
    };

    // Parses the text of `fntPath`. Null with `error` filled when it is malformed: a value that is not a
    // number, a negative glyph size, a glyph on a page that was not declared, no page, or no positive
    // line height. Autoreleased.
    static BMFontConfiguration* createWithText(std::string_view text, const std::string& fntPath,
                                               std::string* error = nullptr);
    // The font at `fntPath` (looked up through Files), cached; null when it is missing or malformed, which
    // is logged and remembered until purgeCache.
    static BMFontConfiguration* getOrLoad(const std::string& fntPath);
    static void purgeCache();
    // Puts a font made in code under `fntPath`, in place of whatever the path held.
    static void addToCache(const std::string& fntPath, BMFontConfiguration* config);

    const Glyph* glyph(char32_t codePoint) const;
    float kerning(char32_t first, char32_t second) const;
    float getLineHeight() const { return mLineHeight; }
    float getBase() const { return mBase; }
    // The "info size"; 0 when the file gives none.
    float getFontSize() const { return mFontSize; }
    // Picture paths by page id, joined to the font file's directory.
    const std::vector<std::string>& getPages() const { return mPages; }

private:
    friend struct RefFactory;
    BMFontConfiguration() = default;
    bool initWithText(std::string_view text, const std::string& fntPath, std::string* error);
    bool parse(std::string_view text, const std::string& fntPath, std::string& why, std::size_t& lineNo);

    float mLineHeight = 0;
    float mBase = 0;
    float mFontSize = 0;
    std::vector<std::string> mPages;
    std::unordered_map<char32_t, Glyph> mGlyphs;
    std::unordered_map<std::uint64_t, float> mKerning;
};

}  // namespace engine
