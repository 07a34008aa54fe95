/*
 * Lays out text as bitmap glyph quads and queues one quad command per visible glyph, or one
 * TrueType text command when the bitmap font cannot be used. Every setter that changes the result
 * marks the layout dirty and calls relayout(), which chooses between the two modes, wraps and
 * places the text, and sets the content size. draw() then reads the cached quads and pages, or the
 * cached fallback layout. The default fallback face and size are shared by all labels in the
 * process.
 */
#include "engine/scene/LabelBMFont.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Utf8.h"
#include "engine/scene/DrawContext.h"

namespace engine {

namespace {

std::string gFallbackFile;
float gFallbackSize = 32;

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    // The byte count is an upper bound on the characters, since each step consumes at least one
    // byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        out.push_back(utf8::decode(text, i, &n));
        // At least one byte is consumed even if the decoder reports zero, otherwise the loop would
        // never end.
        i += std::max<std::size_t>(n, 1);
    }
    return out;
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlign align) {
    LabelBMFont* label = createWithInit<LabelBMFont>();
    if (!label) return nullptr;
    label->mText = text;
    label->mFntFile = fntFile;
    // A negative width becomes 0, which means no wrapping.
    label->mWidth = std::max(0.0f, width);
    label->mAlign = align;
    label->relayout();
    return label;
}

bool LabelBMFont::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LabelBMFont::setDefaultFallbackFont(const std::string& ttfFile, float size) {
    gFallbackFile = ttfFile;
    // A size of 0 or less leaves the current process-wide size as it is.
    if (size > 0) gFallbackSize = size;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == mText) return;
    mText = text;
    mDirty = true;
    relayout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == mFntFile) return;
    mFntFile = fntFile;
    mDirty = true;
    relayout();
}

void LabelBMFont::setWidth(float width) {
    mWidth = std::max(0.0f, width);
    mDirty = true;
    relayout();
}

void LabelBMFont::setAlignment(TextHAlign align) {
    mAlign = align;
    mDirty = true;
    relayout();
}

void LabelBMFont::setFallbackFontSize(float size) {
    mFallbackSize = std::max(0.0f, size);
    mDirty = true;
    relayout();
}

bool LabelBMFont::isUsingFallback() const {
    // The answer is known only after the font and its pages have been tried, so any pending layout
    // runs first.
    relayout();
    return mFallback;
}

// The process-wide face wins. Otherwise "score.fnt" gives "score.ttf", and a name without that
// exact lower-case ending just has ".ttf" added.
std::string LabelBMFont::fallbackFontFile() const {
    if (!gFallbackFile.empty()) return gFallbackFile;
    std::string name = mFntFile;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".fnt") == 0) name.resize(name.size() - 4);
    return name + ".ttf";
}

// The label's own size comes first, then the size in the ".fnt", then the process-wide one. The
// middle step applies when the font file loaded but one of its pages did not; without the file
// mConfig is null.
float LabelBMFont::fallbackFontSize() const {
    if (mFallbackSize > 0) return mFallbackSize;
    if (mConfig && mConfig->getFontSize() > 0) return mConfig->getFontSize();
    return gFallbackSize;
}

// Rebuilds everything draw() needs. The bitmap path goes through loading, breaking into lines,
// measuring the lines and placing the glyphs; the fallback path hands the text to the font service
// and returns early.
void LabelBMFont::relayout() const {
    if (!mDirty) return;
    mDirty = false;
    mQuads.clear();
    mPages.clear();
    mConfig = BMFontConfiguration::getOrLoad(mFntFile);
    mFallback = !mConfig;
    if (mConfig) {
        for (const std::string& page : mConfig->getPages()) {
            // An unnamed page counts as missing, and a single missing page switches the whole
            // label to the fallback, so the two fonts are not mixed within one text.
            Texture* texture = page.empty() ? nullptr : TextureCache::getInstance().addImage(page);
            if (!texture) {
                logOnce(LogLevel::Warning, "bmfont-page:" + mFntFile + ":" + page,
                        "bitmap font " + mFntFile + " has no picture " + page + "; using the TrueType font");
                mFallback = true;
                break;
            }
            mPages.emplace_back(texture);
        }
    }
    auto* self = const_cast<LabelBMFont*>(this);
    if (mFallback) {
        // Lets go of the pages that did load before the missing one; the fallback does not use
        // them.
        mPages.clear();
        mFallbackLayout =
            FontService::getInstance().layout(mText, fallbackFontFile(), fallbackFontSize(), mWidth, mAlign);
        Size size = mFallbackLayout.size;
        if (mWidth > 0) size.width = mWidth;
        self->Node::setContentSize(size);
        return;
    }

    const BMFontConfiguration& font = *mConfig;
    // May still return null when the font has no '?' either. Callers then skip the character and
    // reset prev, so no kerning is applied across the gap.
    auto glyphFor = [&](char32_t cp) {
        const BMFontConfiguration::Glyph* g = font.glyph(cp);
        return g ? g : font.glyph(U'?');
    };
    // Must add up kerning and advances the same way as the placing loop below, or wrapping and
    // alignment would disagree with where the glyphs land.
    auto advance = [&](const std::vector<char32_t>& line) {
        float pen = 0;
        char32_t prev = 0;
        for (char32_t cp : line) {
            const auto* g = glyphFor(cp);
            if (!g) {
                prev = 0;
                continue;
            }
            pen += font.kerning(prev, cp) + g->xAdvance;
            prev = cp;
        }
        return pen;
    };

    std::vector<std::vector<char32_t>> lines;
    if (!mText.empty()) {
        std::vector<char32_t> current;
        for (char32_t cp : decode(mText)) {
            if (cp == U'\n') {
                lines.push_back(std::move(current));
                // A moved-from vector has no guaranteed contents, so it is cleared before the next
                // line is collected.
                current.clear();
                continue;
            }
            current.push_back(cp);
            // A line of one character is accepted however wide it is; breaking before it would
            // only put an empty line in front.
            if (mWidth <= 0 || current.size() < 2 || advance(current) <= mWidth) continue;
            // Too wide: break after the last space, or before this character.
            auto space = std::find(current.rbegin() + 1, current.rend(), U' ');
            if (space != current.rend()) {
                // Turns the reverse iterator into an index. If 'd' overflows in "ab cd", the space
                // is at index 2: the line becomes "ab", the space is dropped and "cd" starts the
                // next line. The search skips the character just added.
                const auto at = static_cast<std::size_t>(current.rend() - space - 1);
                std::vector<char32_t> rest(current.begin() + static_cast<long>(at) + 1, current.end());
                current.resize(at);
                lines.push_back(std::move(current));
                current = std::move(rest);
            } else {
                const char32_t last = current.back();
                current.pop_back();
                lines.push_back(std::move(current));
                current = {last};
            }
        }
        // The last line has no '\n' to close it. Text ending in '\n' therefore gains an empty last
        // line, while empty text has no lines and zero height.
        lines.push_back(std::move(current));
    }

    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        widths.push_back(advance(line));
        widest = std::max(widest, widths.back());
    }
    const float boxWidth = mWidth > 0 ? mWidth : widest;
    const float lh = font.getLineHeight();
    const float height = lh * static_cast<float>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float pen = 0;
        // In a box 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
        if (mAlign == TextHAlign::Center) pen = (boxWidth - widths[i]) / 2;
        if (mAlign == TextHAlign::Right) pen = boxWidth - widths[i];
        // y grows upwards, so the first line gets the highest top: three lines of height 20 have
        // their tops at 60, 40 and 20.
        const float top = height - static_cast<float>(i) * lh;
        char32_t prev = 0;
        for (char32_t cp : lines[i]) {
            const auto* g = glyphFor(cp);
            if (!g) {
                prev = 0;
                continue;
            }
            pen += font.kerning(prev, cp);
            prev = cp;
            // Glyphs without a picture, such as a typical space, add no quad but still move the
            // pen.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                // yOffset runs down from the top of the line, while the rectangle starts at its
                // lower edge. With top 60, offset 4 and height 12, that edge is at 44.
                const Rect rect(pen + g->xOffset, top - g->yOffset - g->rect.size.height, g->rect.size.width,
                                g->rect.size.height);
                mQuads.push_back({rect, g->rect, g->page});
            }
            pen += g->xAdvance;
        }
    }
    self->Node::setContentSize({boxWidth, height});
}

void LabelBMFont::draw(DrawContext& context, const AffineTransform& transform) {
    relayout();
    const std::uint8_t alpha = combineOpacity(getOpacity(), context.opacityMultiplier);
    if (alpha == 0) return;
    const Color4B color(getColor(), alpha);
    if (mFallback) {
        if (mFallbackLayout.lines.empty()) return;
        TextCommand text;
        text.transform = transform;
        text.layout = mFallbackLayout;
        text.fontFile = fallbackFontFile();
        text.fontSize = fallbackFontSize();
        text.color = color;
        context.add(getGlobalZOrder(), std::move(text));
        return;
    }
    for (const GlyphQuad& g : mQuads) {
        // Page numbers come from the font data, so a glyph naming a page outside the loaded list
        // is skipped rather than indexing past the end.
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= mPages.size()) continue;
        QuadCommand quad;
        quad.transform = transform;
        quad.rect = g.rect;
        quad.texture = mPages[static_cast<std::size_t>(g.page)];
        quad.texRect = g.texRect;
        quad.color = color;
        quad.name = mFntFile;
        context.add(getGlobalZOrder(), std::move(quad));
    }
}

}  // namespace engine
