/*
 * Turns text into measured, wrapped and aligned lines using SDL_ttf faces. A game font name is
 * resolved to a path, the path is opened through TtfFontCache at a whole pixel size, and Metrics
 * scales the results back to the size asked for. Text is cleaned and split at '\n', then each
 * paragraph is wrapped on its own and the lines are placed in the box. Mappings, resolved paths
 * and finished layouts are kept behind one mutex, which is taken before the font cache's mutex
 * wherever both are needed.
 */
#include "engine/render/Font.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/render/TtfFontCache.h"
#include "engine/render/Utf8.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// Order matters: the first readable path becomes the default face, so heavier weights come first
// within each family.
constexpr const char* kHeavyFaces[] = {
    "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-ExtraBold.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf",
    "/usr/share/fonts/opentype/mplus/Mplus2-Black.otf",
    "/usr/share/fonts/opentype/mplus/Mplus2-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Tests only that the file may be read, not that it holds a usable font; metrics handles a face
// that fails to open.
bool readable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

// Characters in these ranges allow a line break beside them without a space, subject to
// noLineStart and noLineEnd.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation and small kana do not start a line; opening brackets do not end one.
bool noLineStart(char32_t c) {
    // Stored as whole code points, so find compares characters and never matches part of a UTF-8
    // sequence.
    static constexpr std::u32string_view set =
        U"、。，．・：；？！ー」』）］｝〉》〕】〙〗ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ〜"
        U"～！？）」,.!?:;)]}%";
    return set.find(c) != std::u32string_view::npos;
}

bool noLineEnd(char32_t c) {
    static constexpr std::u32string_view set = U"「『（［｛〈《〔【〘〖([{";
    return set.find(c) != std::u32string_view::npos;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

// Spaces, control characters and tabs normalised; malformed UTF-8 replaced.
std::string cleanText(const std::string& text) {
    std::string clean = utf8::sanitize(text);
    std::string out;
    out.reserve(clean.size());
    for (char c : clean) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t') {
            // Bytes from 0x80 up pass through unchanged, which keeps multi-byte characters whole.
            // '\r' is dropped, so "\r\n" leaves just '\n'.
            out += ' ';
        } else if (c == '\n' || (u >= 0x20 && u != 0x7F)) {
            out += c;
        }
    }
    return out;
}

// Font and scale for one request. The font pointer is borrowed from TtfFontCache, so layout,
// measureWidth and lineHeight hold that cache's mutex for as long as they use it.
struct Metrics {
    TTF_Font* font = nullptr;
    float fontSize = 0;
    float scale = 1;  // design units per font pixel

    float width(std::string_view s) const {
        if (s.empty()) return 0;
        if (font) {
            int w = 0, h = 0;
            // The view may point into the middle of a longer text, while SDL_ttf needs a
            // terminated string, hence the copy. A failed measurement counts as width 0.
            if (TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h) != 0) return 0;
            return static_cast<float>(w) * scale;
        }
        // No face at all: fixed advances keep layout deterministic.
        float w = 0;
        for (std::size_t i = 0; i < s.size();) {
            std::size_t n = 1;
            utf8::decode(s, i, &n);
            // One-byte characters take half the font size and longer ones all of it: "aあ" at size
            // 20 is 10 + 20 = 30 wide.
            w += (n == 1 ? 0.5f : 1.0f) * fontSize;
            i += n;
        }
        return w;
    }
    float lineHeight() const {
        return font ? static_cast<float>(TTF_FontLineSkip(font)) * scale : std::round(1.25f * fontSize);
    }
    float ascent() const { return font ? static_cast<float>(TTF_FontAscent(font)) * scale : fontSize; }
};

}  // namespace

// The functions here take no lock themselves; the public methods of FontService lock mutex before
// calling them. defaultFace is set once in the constructor and survives clear.
struct FontService::Impl {
    std::recursive_mutex mutex;
    std::unordered_map<std::string, std::string> mapped;
    std::unordered_map<std::string, std::string> resolved;
    std::unordered_map<std::string, TextLayout> layouts;
    std::string defaultFace;

    Impl() {
        for (const char* path : kHeavyFaces) {
            if (readable(path)) {
                defaultFace = path;
                break;
            }
        }
        if (defaultFace.empty()) log(LogLevel::Error, "no usable font face found; text uses fixed advances");
    }

    // An explicit mapping wins and its path is used without a check. Next comes the cached result,
    // then a file lookup. Names containing "mplus-1c-heavy" skip the lookup and take the default
    // face.
    std::string resolve(const std::string& fontFile) {
        if (auto it = mapped.find(fontFile); it != mapped.end()) return it->second;
        if (auto it = resolved.find(fontFile); it != resolved.end()) return it->second;
        std::string path = defaultFace;
        if (!fontFile.empty() && fontFile.find("mplus-1c-heavy") == std::string::npos) {
            const std::string full = Files::getInstance().fullPathForFilename(fontFile);
            if (readable(full)) {
                path = full;
            } else {
                logOnce(LogLevel::Info, "font-fallback:" + fontFile,
                        "font \"" + fontFile + "\" not found; using " + defaultFace);
            }
        }
        // Fallbacks are cached too, so a font file that appears later is not noticed until mapFont
        // or clear empties this table.
        resolved.emplace(fontFile, path);
        return path;
    }

    Metrics metrics(const std::string& fontFile, float fontSize) {
        Metrics m;
        // NaN, infinite, zero and negative sizes become 1, and anything above 512 becomes 512, so
        // the divisions and rounding below get a sane number.
        m.fontSize = std::isfinite(fontSize) && fontSize > 0 ? std::min(fontSize, 512.0f) : 1.0f;
        const int px = std::clamp(static_cast<int>(std::lround(m.fontSize)), 1, TtfFontCache::kMaxPixelSize);
        TtfFontCache& fonts = TtfFontCache::getInstance();
        m.font = fonts.open(resolve(fontFile), px);
        // A readable file can still fail to open as a font. If the default face fails as well,
        // font stays null and Metrics uses fixed advances.
        if (!m.font && !defaultFace.empty()) m.font = fonts.open(defaultFace, px);
        // Makes up for rounding to whole pixels: size 20.4 opens at 20 pixels with scale 1.02, so
        // a measured width of 100 becomes 102. It also covers sizes cut down to kMaxPixelSize.
        m.scale = m.fontSize / static_cast<float>(px);
        return m;
    }
};

FontService& FontService::getInstance() {
    static FontService service;
    return service;
}

FontService::FontService() : mImpl(new Impl) {}

FontService::~FontService() {
    delete mImpl;
}

std::string FontService::resolveFontPath(const std::string& fontFile) const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->resolve(fontFile);
}

void FontService::clear() {
    std::lock_guard lock(mImpl->mutex);
    mImpl->mapped.clear();
    mImpl->resolved.clear();
    mImpl->layouts.clear();
}

namespace {
// Lookups depend on the resource roots, which each test sets for itself.
void resetFontService() {
    FontService::getInstance().clear();
}
ResetOnTestStart gReset{"FontService", &resetFontService};
}  // namespace

void FontService::mapFont(const std::string& gameName, const std::string& path) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->mapped[gameName] = path;
    // Cached layouts are keyed by game font name, not by path, so they would keep the old face's
    // measurements if they were not dropped along with the resolved paths.
    mImpl->resolved.clear();
    mImpl->layouts.clear();
}

float FontService::lineHeight(const std::string& fontFile, float fontSize) {
    std::lock_guard lock(mImpl->mutex);
    // Service mutex first, font cache mutex second, as in measureWidth and layout. Taking them in
    // the opposite order anywhere could deadlock two threads.
    std::lock_guard ttf(TtfFontCache::getInstance().mutex());
    return mImpl->metrics(fontFile, fontSize).lineHeight();
}

float FontService::measureWidth(const std::string& text, const std::string& fontFile, float fontSize) {
    std::lock_guard lock(mImpl->mutex);
    std::lock_guard ttf(TtfFontCache::getInstance().mutex());
    const Metrics m = mImpl->metrics(fontFile, fontSize);
    const std::string clean = cleanText(text);
    float widest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = clean.find('\n', start);
        const std::string_view line =
            std::string_view(clean).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // With several lines the result is the widest one, not the sum.
        widest = std::max(widest, m.width(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return widest;
}

namespace {

// Greedy wrapping of one paragraph (no '\n'): fit as many characters as the width allows, then step back to
// the last place a line may end.
void wrapParagraph(std::string_view para, float wrapWidth, const Metrics& m, std::vector<TextLine>& out) {
    // An empty paragraph has width 0 and still adds a line, so "a\n\nb" lays out as three lines
    // and the blank one keeps its height.
    if (wrapWidth <= 0 || m.width(para) <= wrapWidth) {
        out.push_back({std::string(para), 0, m.width(para)});
        return;
    }
    std::vector<std::size_t> bounds;  // byte offset of each character, then the end
    std::vector<char32_t> cps;
    for (std::size_t i = 0; i < para.size();) {
        std::size_t n = 1;
        cps.push_back(utf8::decode(para, i, &n));
        bounds.push_back(i);
        i += n;
    }
    // The extra entry lets slice(from, count) reach the end of the paragraph.
    bounds.push_back(para.size());
    const std::size_t count = cps.size();
    const auto slice = [&](std::size_t from, std::size_t to) {
        return para.substr(bounds[from], bounds[to] - bounds[from]);
    };
    // Needs 0 < k < count, as it looks at the characters on both sides. Two Latin letters never
    // allow a break; a CJK character beside them does unless the punctuation rules forbid it.
    const auto canBreakBefore = [&](std::size_t k) {
        const char32_t before = cps[k - 1], after = cps[k];
        if (isSpace(after) || isSpace(before)) return true;
        return (isCjk(before) || isCjk(after)) && !noLineStart(after) && !noLineEnd(before);
    };

    std::size_t i = 0;
    bool first = true;
    while (i < count) {
        if (!first) {
            // Spaces at a wrap point are swallowed, while those that open the paragraph are kept.
            // If nothing but spaces is left, no further line is added.
            while (i < count && isSpace(cps[i]))
                ++i;
            if (i == count) break;
        }
        first = false;
        if (m.width(slice(i, count)) <= wrapWidth) {
            std::string_view rest = slice(i, count);
            out.push_back({std::string(rest), 0, m.width(rest)});
            break;
        }
        // Largest end that fits; at least one character so every line makes progress.
        std::size_t lo = i + 1, hi = count - 1;
        // The whole rest is already known not to fit, so the search stops at count - 1. With ten
        // characters of width 10 and a wrap width of 35 it tries 5, 2, 3 and 4 and ends with fit =
        // 3. A single remaining character skips the loop and is taken even though it is too wide.
        std::size_t fit = i + 1;
        while (lo <= hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (m.width(slice(i, mid)) <= wrapWidth) {
                fit = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        std::size_t end = fit;
        // In "ab cd ef" with fit = 4, a break before 'd' is refused, but one before 'c' is
        // allowed, so end = 3. If no break is allowed, end stays at fit and the word is cut there.
        // The k < count test keeps canBreakBefore inside the text when the last character stands
        // alone.
        for (std::size_t k = fit; k > i; --k) {
            if (k < count && canBreakBefore(k)) {
                end = k;
                break;
            }
        }
        std::size_t trimmed = end;
        // Trailing spaces are left out of the line and its width, so centred and right-aligned
        // text is placed by its visible part: "ab " becomes "ab".
        while (trimmed > i && isSpace(cps[trimmed - 1]))
            --trimmed;
        std::string_view line = slice(i, trimmed);
        out.push_back({std::string(line), 0, m.width(line)});
        // Continues from end, not trimmed. As end is at least i + 1, the loop always advances.
        i = end;
    }
}

}  // namespace

TextLayout FontService::layout(const std::string& text, const std::string& fontFile, float fontSize,
                               float wrapWidth, TextHAlign align) {
    // Done before the key is built, so every unusable width shares the cache entry of width 0.
    if (!std::isfinite(wrapWidth) || wrapWidth < 0) wrapWidth = 0;
    std::lock_guard lock(mImpl->mutex);
    std::string key;
    key.reserve(text.size() + fontFile.size() + 32);
    // The zero bytes mark where text and font name end; without them "ab" with font "c" and "a"
    // with font "bc" would run together into the same key.
    key.append(text).append(1, '\0').append(fontFile).append(1, '\0');
    key.append(std::to_string(fontSize)).append(1, ' ').append(std::to_string(wrapWidth));
    key.append(1, ' ').append(std::to_string(static_cast<int>(align)));
    if (auto it = mImpl->layouts.find(key); it != mImpl->layouts.end()) return it->second;

    // Taken only after a cache miss, so repeated layouts do not wait for the font cache.
    std::lock_guard ttf(TtfFontCache::getInstance().mutex());
    const Metrics m = mImpl->metrics(fontFile, fontSize);
    TextLayout result;
    result.lineHeight = m.lineHeight();
    result.ascent = m.ascent();
    const std::string clean = cleanText(text);
    // Empty text gives no lines and a height of 0, though lineHeight and ascent are still filled
    // in.
    if (!clean.empty()) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t nl = clean.find('\n', start);
            const std::string_view para = std::string_view(clean).substr(
                start, nl == std::string::npos ? std::string::npos : nl - start);
            wrapParagraph(para, wrapWidth, m, result.lines);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    float widest = 0;
    for (const TextLine& line : result.lines)
        widest = std::max(widest, line.width);
    const float boxWidth = wrapWidth > 0 ? wrapWidth : widest;
    for (TextLine& line : result.lines) {
        switch (align) {
            case TextHAlign::Left:
                line.x = 0;
                break;
            case TextHAlign::Center:
                line.x = (boxWidth - line.width) / 2;
                break;
            case TextHAlign::Right:
                line.x = boxWidth - line.width;
                break;
        }
    }
    result.size = {boxWidth, result.lineHeight * static_cast<float>(result.lines.size())};
    // Bounds memory by emptying the whole cache at 4096 entries. Callers hold their own copies of
    // earlier results, so none of them is affected.
    if (mImpl->layouts.size() >= 4096) mImpl->layouts.clear();
    mImpl->layouts.emplace(std::move(key), result);
    return result;
}

}  // namespace engine
