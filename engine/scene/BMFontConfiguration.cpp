/*
 * Turns the text of a bitmap font into page, glyph and kerning tables, and keeps finished fonts in
 * a process-wide map keyed by path. A request goes through getOrLoad, which consults the map,
 * reads the file on a miss and hands the text to createWithText. From there parse takes one line
 * at a time: split cuts it into key and value views, number converts them, and the members are
 * filled. Failures travel back as a reason plus a line number and end up in the map as null. The
 * map has no lock.
 */
#include "engine/scene/BMFontConfiguration.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// Page ids run from 0 to 255. The limit is tested before mPages is resized, so a huge id in a file
// cannot ask for a huge vector.
constexpr int kMaxPages = 256;

// The values are views into the line given to split, so a Pairs must not outlive the font text;
// the keyword is a copy.
struct Pairs {
    std::string keyword;
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // When a key is repeated on a line, the first one wins.
    std::optional<std::string_view> get(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return std::nullopt;
    }
};

// The carriage return counts as blank so that files with CRLF line ends do not carry it into the
// last value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// For example, char id=65 x=2 gives the keyword "char" and the pairs id/65 and x/2. Blanks around
// the equals sign are not supported: "id = 65" yields no pair, because "id" and "65" are taken as
// bare words and the lone sign has an empty key.
Pairs split(std::string_view line) {
    Pairs out;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    const std::size_t kw = i;
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    out.keyword = std::string(line.substr(kw, i - kw));
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isBlank(line[i]))
            ++i;
        const std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') {
            // A bare word without a value: skip it.
            continue;
        }
        ++i;
        std::string_view value;
        // Quoted values may hold blanks and equals signs, as file names do. There are no escapes,
        // and a missing closing quote takes the rest of the line.
        if (i < line.size() && line[i] == '"') {
            const std::size_t start = ++i;
            while (i < line.size() && line[i] != '"')
                ++i;
            value = line.substr(start, i - start);
            if (i < line.size()) ++i;
        } else {
            const std::size_t start = i;
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) out.values.emplace_back(key, value);
    }
    return out;
}

// The whole text has to be a number: "12px" and an empty value both give nullopt. from_chars takes
// no leading plus, hence the skip, but it does accept "inf" and "nan", which the isfinite test
// turns away.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Keeps the slash, so "fonts/a.fnt" gives "fonts/" and a page name can be appended directly. A
// bare file name gives an empty prefix.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A null entry is meaningful: it marks a path that already failed to load.
std::unordered_map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, RefPtr<BMFontConfiguration>> c;
    return c;
}

}  // namespace

bool BMFontConfiguration::initWithText(std::string_view text, const std::string& fntPath,
                                       std::string* error) {
    std::string why;
    std::size_t lineNo = 0;
    if (parse(text, fntPath, why, lineNo)) return true;
    if (error) *error = fntPath + ":" + std::to_string(lineNo) + ": " + why;
    return false;
}

BMFontConfiguration* BMFontConfiguration::createWithText(std::string_view text, const std::string& fntPath,
                                                         std::string* error) {
    return createWithInit<BMFontConfiguration>(
        [&](BMFontConfiguration& c) { return c.initWithText(text, fntPath, error); });
}

// Fills the members while reading, so after a false return the object is partly filled and must be
// dropped.
bool BMFontConfiguration::parse(std::string_view text, const std::string& fntPath, std::string& why,
                                std::size_t& lineNo) {
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        return false;
    };
    BMFontConfiguration* config = this;
    const std::string dir = directoryOf(fntPath);
    lineNo = 0;
    bool haveCommon = false;
    // Page lines may come in any order and leave gaps. Page 2 alone makes mPages three long with
    // two empty paths, and these flags tell the gaps from real pages.
    std::vector<bool> declared;
    std::size_t pos = 0;
    // The position size + 1 marks the end, so a last line without a newline is still read.
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const Pairs p = split(line);
        if (p.keyword.empty()) continue;

        // Reads a numeric field; absent fields take `fallback`, malformed ones fail the file.
        bool bad = false;
        std::string badKey;
        // A malformed number raises a flag instead of returning at once, which lets the branches
        // read several fields in a row; they test the flag before storing a page, glyph or kerning
        // pair.
        auto num = [&](std::string_view key, double fallback) {
            const auto v = p.get(key);
            if (!v) return fallback;
            const auto n = number(*v);
            if (!n) {
                bad = true;
                badKey = std::string(key);
                return fallback;
            }
            return *n;
        };

        // Lines with another keyword, such as "chars", match no branch and are ignored.
        if (p.keyword == "info") {
            config->mFontSize = static_cast<float>(std::abs(num("size", 0)));
        } else if (p.keyword == "common") {
            config->mLineHeight = static_cast<float>(num("lineHeight", 0));
            config->mBase = static_cast<float>(num("base", 0));
            haveCommon = true;
        } else if (p.keyword == "page") {
            const double id = num("id", -1);
            const auto file = p.get("file");
            if (!bad && (id < 0 || id >= kMaxPages || id != std::floor(id) || !file || file->empty()))
                return fail("bad page line");
            if (!bad) {
                const auto index = static_cast<std::size_t>(id);
                if (config->mPages.size() <= index) {
                    config->mPages.resize(index + 1);
                    declared.resize(index + 1, false);
                }
                config->mPages[index] = dir + std::string(*file);
                declared[index] = true;
            }
        } else if (p.keyword == "char") {
            const double id = num("id", -1);
            Glyph g;
            const double x = num("x", 0), y = num("y", 0), w = num("width", 0), h = num("height", 0);
            g.xOffset = static_cast<float>(num("xoffset", 0));
            g.yOffset = static_cast<float>(num("yoffset", 0));
            g.xAdvance = static_cast<float>(num("xadvance", 0));
            const double page = num("page", 0);
            if (!bad) {
                // Range and wholeness are checked while the id is still a double, since converting
                // an out-of-range double to an integer is undefined. A missing id arrives as -1
                // and fails here.
                if (id < 0 || id > 0x10FFFF || id != std::floor(id)) return fail("bad char id");
                if (w < 0 || h < 0 || x < 0 || y < 0) return fail("negative glyph rectangle");
                if (page < 0 || page >= kMaxPages || page != std::floor(page)) return fail("bad glyph page");
                g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h));
                g.page = static_cast<int>(page);
                config->mGlyphs[static_cast<char32_t>(id)] = g;
            }
        } else if (p.keyword == "kerning") {
            // Unlike a bad char id, a pair outside the code point range is skipped without failing
            // the file.
            const double first = num("first", -1), second = num("second", -1), amount = num("amount", 0);
            if (!bad && first >= 0 && second >= 0 && first <= 0x10FFFF && second <= 0x10FFFF) {
                // First goes in the upper 32 bits and second in the lower: 65 and 86 give 65 *
                // 2^32 + 86. The kerning lookup must build the same key.
                const auto key =
                    (static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second);
                config->mKerning[key] = static_cast<float>(amount);
            }
        }
        if (bad) return fail("\"" + badKey + "\" is not a number");
    }
    if (!haveCommon || !(config->mLineHeight > 0)) return fail("no positive line height");
    if (config->mPages.empty()) return fail("no page");
    // Checked after the last line, so a char line may precede the page line it refers to.
    for (const auto& [id, g] : config->mGlyphs) {
        if (g.page >= static_cast<int>(declared.size()) || !declared[static_cast<std::size_t>(g.page)])
            return fail("a glyph uses an undeclared page");
    }
    return true;
}

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntPath) {
    auto& c = cache();
    // A remembered failure is returned from here too, as null.
    if (auto it = c.find(fntPath); it != c.end()) return it->second.get();
    const auto text = Files::getInstance().readString(fntPath);
    if (!text) {
        logOnce(LogLevel::Warning, "bmfont-missing:" + fntPath,
                "bitmap font " + fntPath + " is missing; using the TrueType font");
        c[fntPath] = nullptr;  // labels re-lay out often; ask the disk once
        return nullptr;
    }
    std::string error;
    BMFontConfiguration* config = createWithText(*text, fntPath, &error);
    if (!config) {
        logOnce(LogLevel::Error, "bmfont-bad:" + fntPath,
                "bitmap font unreadable (" + error + "); using the TrueType font");
        c[fntPath] = nullptr;
        return nullptr;
    }
    // The new font is autoreleased; the reference held by the map is what keeps it alive for later
    // callers.
    c[fntPath] = config;
    return config;
}

// Storing null makes getOrLoad answer null for the path without reading the file.
void BMFontConfiguration::addToCache(const std::string& fntPath, BMFontConfiguration* config) {
    cache()[fntPath] = config;
}

// Drops the map's references and the remembered failures, so the next getOrLoad reads the file
// again. A font that someone else retains lives on.
void BMFontConfiguration::purgeCache() {
    cache().clear();
}

namespace {
ResetOnTestStart gReset{"BMFontCache", &BMFontConfiguration::purgeCache};
}  // namespace

// The pointer leads into this font's own table, so it is valid no longer than the font. Null means
// the font lacks the character.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(char32_t codePoint) const {
    auto it = mGlyphs.find(codePoint);
    return it == mGlyphs.end() ? nullptr : &it->second;
}

// The order of the two characters matters, and a pair that is not listed gives 0.
float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    if (mKerning.empty()) return 0;
    auto it = mKerning.find((static_cast<std::uint64_t>(first) << 32) | second);
    return it == mKerning.end() ? 0 : it->second;
}

}  // namespace engine
