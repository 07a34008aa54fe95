/*
 * Turns atlas descriptions into named frames and hands them out, with placeholders for names that
 * have none. The loading overloads find the text and texture by different routes and meet in
 * registerFrames(), which parses and checks each entry before it changes the cache. Real frames
 * and placeholders sit in separate maps, and a real frame evicts the placeholder of the same name.
 * A third map remembers which names came from which source, for unloading and for the loaded
 * check. Known sizes are kept apart from these and outlive the removal of frames.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/render/PlistReader.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// Numbers of a packer geometry string: "{{x,y},{w,h}}", "{x,y}". Exactly `count` finite numbers, and
// nothing but braces, commas and spaces around them.
bool parseNumbers(const std::string& text, int count, float* out) {
    // Braces, commas and blanks are skipped as separators without checking their nesting, so
    // "{{2,4},{30,50}}" yields 2, 4, 30, 50.
    const char* p = text.c_str();
    int n = 0;
    while (*p) {
        const char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod also accepts "inf" and "nan", hence the finite test. Testing n >= count before
        // the store keeps a surplus number from being written past the end of `out`.
        if (end == p || !std::isfinite(v) || std::fabs(v) > 1e7 || n >= count) return false;
        out[n++] = static_cast<float>(v);
        p = end;
    }
    return n == count;
}

// A missing value, a value that is not a string and a wrong count of numbers all give nullopt, so
// the caller reports them with one message.
std::optional<Rect> rectValue(const PlistValue* v) {
    float f[4];
    if (!v || v->type != PlistValue::Type::String || !parseNumbers(v->string, 4, f)) return std::nullopt;
    return Rect(f[0], f[1], f[2], f[3]);
}

std::optional<Vec2> pointValue(const PlistValue* v) {
    float f[2];
    if (!v || v->type != PlistValue::Type::String || !parseNumbers(v->string, 2, f)) return std::nullopt;
    return Vec2(f[0], f[1]);
}

std::optional<float> numberValue(const PlistValue* v) {
    if (!v) return std::nullopt;
    std::optional<double> d = v->asNumber();
    // Same limits as parseNumbers(), so geometry is bounded alike whether a format stores numbers
    // or strings.
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e7) return std::nullopt;
    return static_cast<float>(*d);
}

// Integers count as true when not zero. A missing value or one of another type, such as the string
// "true", is false and not an error.
bool boolValue(const PlistValue* v) {
    if (!v) return false;
    if (v->type == PlistValue::Type::Bool) return v->boolean;
    if (v->type == PlistValue::Type::Integer) return v->integer != 0;
    return false;
}

// One checked entry, held outside the cache until the whole atlas has passed. `aliases` are
// further names for the same region.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// One entry of "frames"; the error says what is wrong with it.
std::optional<ParsedFrame> parseFrame(const std::string& name, const PlistValue& entry, int format,
                                      std::string& error) {
    if (!entry.isDict()) {
        error = "not a dict";
        return std::nullopt;
    }
    // Without a stated format the keys decide, entry by entry. A "frame" key is read as format 2,
    // which also serves format 1, since the two differ here only in the rotated flag.
    if (format < 0) {
        format = entry.find("textureRect") ? 3 : entry.find("frame") ? 2 : entry.find("x") ? 0 : -1;
    }
    ParsedFrame frame;
    frame.name = name;
    std::optional<Rect> rect;
    std::optional<Vec2> offset;
    std::optional<Vec2> source;
    if (format == 0) {
        auto x = numberValue(entry.find("x")), y = numberValue(entry.find("y"));
        auto w = numberValue(entry.find("width")), h = numberValue(entry.find("height"));
        // All four numbers are needed; if one is missing, `rect` stays empty and the shared check
        // below reports it.
        if (x && y && w && h) rect = Rect(*x, *y, *w, *h);
        auto ox = numberValue(entry.find("offsetX")), oy = numberValue(entry.find("offsetY"));
        // Offsets are optional in this format: one that is absent or unreadable counts as 0.
        offset = Vec2(ox.value_or(0), oy.value_or(0));
        auto sw = numberValue(entry.find("originalWidth")), sh = numberValue(entry.find("originalHeight"));
        // The sign of the original size is dropped, so -32 x 48 is taken as 32 x 48. If either
        // number is missing, the rectangle's size is used instead.
        if (sw && sh) source = Vec2(std::fabs(*sw), std::fabs(*sh));
    } else if (format == 1 || format == 2) {
        rect = rectValue(entry.find("frame"));
        // An absent offset means zero, but one that is present and malformed leaves this empty and
        // fails the entry further down.
        offset = entry.find("offset") ? pointValue(entry.find("offset")) : Vec2();
        // Format 1 has no rotation, so the flag is read for format 2 only.
        frame.rotated = format == 2 && boolValue(entry.find("rotated"));
        // The size may be left out, but a malformed one is an error and does not fall back to the
        // rectangle.
        if (entry.find("sourceSize")) {
            source = pointValue(entry.find("sourceSize"));
            if (!source) {
                error = "bad sourceSize";
                return std::nullopt;
            }
        }
    } else if (format == 3) {
        rect = rectValue(entry.find("textureRect"));
        offset = entry.find("spriteOffset") ? pointValue(entry.find("spriteOffset")) : Vec2();
        frame.rotated = boolValue(entry.find("textureRotated"));
        if (entry.find("spriteSourceSize")) {
            source = pointValue(entry.find("spriteSourceSize"));
            if (!source) {
                error = "bad spriteSourceSize";
                return std::nullopt;
            }
        }
        if (const PlistValue* aliases = entry.find("aliases");
            aliases && aliases->type == PlistValue::Type::Array) {
            for (const PlistValue& alias : aliases->array) {
                // Unusable aliases are skipped and do not fail the frame.
                if (alias.type == PlistValue::Type::String && !alias.string.empty()) {
                    frame.aliases.push_back(alias.string);
                }
            }
        }
    } else {
        // Reached for a stated format outside 0 to 3, and for an entry whose keys matched none of
        // the guesses.
        error = "unknown frame format";
        return std::nullopt;
    }
    if (!rect) {
        error = "missing or malformed rectangle";
        return std::nullopt;
    }
    if (!offset) {
        error = "malformed offset";
        return std::nullopt;
    }
    // Zero sizes pass; only negative values are refused.
    if (rect->origin.x < 0 || rect->origin.y < 0 || rect->size.width < 0 || rect->size.height < 0) {
        error = "negative rectangle";
        return std::nullopt;
    }
    frame.rect = *rect;
    frame.offset = *offset;
    // With no original size given, the frame is taken as untrimmed.
    frame.originalSize = source ? Size(source->x, source->y) : rect->size;
    return frame;
}

// A texture with pixels must hold every region; placeholders have no pixels to overrun.
bool fitsTexture(const ParsedFrame& f, const Texture* texture) {
    if (!texture || texture->isPlaceholder()) return true;
    // The rectangle holds the upright size, so a rotated 30 x 50 frame takes up 50 pixels across
    // and 30 down in the texture.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    // Lets fractional coordinates that end on the texture's edge pass despite float rounding.
    constexpr float slack = 0.01f;
    return f.rect.origin.x + w <= static_cast<float>(texture->getPixelsWide()) + slack &&
           f.rect.origin.y + h <= static_cast<float>(texture->getPixelsHigh()) + slack;
}

// Gives -1 when no integer format is stated, which makes parseFrame() work it out from each
// entry's keys.
int metadataFormat(const PlistValue& root) {
    const PlistValue* meta = root.find("metadata");
    if (!meta) meta = root.find("texture");  // format 0 keeps its dimensions here
    const PlistValue* format = meta ? meta->find("format") : nullptr;
    if (format && format->type == PlistValue::Type::Integer) return static_cast<int>(format->integer);
    return -1;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

namespace {
// Sizes set through setPlaceholderSize() survive this, because removeSpriteFrames() leaves
// mKnownSizes alone.
void resetFrames() {
    SpriteFrameCache::getInstance().removeSpriteFrames();
}
ResetOnTestStart gReset{"SpriteFrameCache", &resetFrames};
}  // namespace

std::string SpriteFrameCache::textureKeyFor(const std::string& plistPath, const PlistValue& root) {
    const std::size_t slash = plistPath.rfind('/');
    // Keeps the trailing slash so that a file name can be appended directly; a path without a
    // slash gives an empty directory.
    const std::string dir = slash == std::string::npos ? std::string() : plistPath.substr(0, slash + 1);
    if (const PlistValue* meta = root.find("metadata")) {
        const PlistValue* name = meta->find("textureFileName");
        // The second key is tried only when the first is missing, empty or not a string.
        if (!name || name->type != PlistValue::Type::String || name->string.empty()) {
            name = meta->find("realTextureFileName");
        }
        if (name && name->type == PlistValue::Type::String && !name->string.empty()) {
            // A name starting with '/' is used as it stands; others are relative to the
            // description, so "ui/hud.plist" naming "bar.png" gives "ui/bar.png".
            return name->string.front() == '/' ? name->string : dir + name->string;
        }
    }
    std::string key = plistPath;
    const std::size_t dot = key.rfind('.');
    // Only a dot after the last slash starts an extension: "ui/hud.plist" becomes "ui/hud.png",
    // while "v1.2/hud" keeps its directory and becomes "v1.2/hud.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) key.resize(dot);
    return key + ".png";
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    // Only this overload stops early for a loaded file; the others read and register again,
    // replacing frames of the same names.
    if (isSpriteFramesWithFileLoaded(plistPath)) return true;
    Files& files = Files::getInstance();
    const std::string full = files.fullPathForFilename(plistPath);
    std::optional<std::string> text = full.empty() ? std::nullopt : files.readString(full);
    if (!text) {
        logOnce(LogLevel::Warning, "atlas-missing:" + plistPath, "atlas not found: \"" + plistPath + "\"");
        return false;
    }
    std::string error;
    std::optional<PlistValue> root = PlistReader::parse(*text, &error);
    if (!root) {
        log(LogLevel::Error, "atlas \"" + plistPath + "\" is not a valid plist: " + error);
        return false;
    }
    // The description has to be parsed before the texture is loaded, because it may name the
    // texture.
    const std::string textureKey = textureKeyFor(plistPath, *root);
    Texture* texture = TextureCache::getInstance().addImage(textureKey);
    if (!texture) {
        // The art is absent: keep the frame sizes so their placeholders come out the right size.
        if (const PlistValue* frames = root->find("frames"); frames && frames->isDict()) {
            const int format = metadataFormat(*root);
            for (const auto& [name, entry] : frames->dict) {
                std::string ignored;
                // Entries that do not parse are passed over here, since no frame is registered on
                // this path. The file is not marked as loaded either, so a later call tries again.
                if (auto f = parseFrame(name, entry, format, ignored))
                    setPlaceholderSize(name, f->originalSize);
            }
        }
        log(LogLevel::Warning, "atlas \"" + plistPath + "\": texture \"" + textureKey + "\" not loaded");
        return false;
    }
    return registerFrames(*root, texture, plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureKey) {
    // The texture comes first: if it fails to load, the description is not read at all.
    Texture* texture = TextureCache::getInstance().addImage(textureKey);
    if (!texture) {
        log(LogLevel::Warning, "atlas \"" + plistPath + "\": texture \"" + textureKey + "\" not loaded");
        return false;
    }
    return addSpriteFramesWithFile(plistPath, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture* texture) {
    Files& files = Files::getInstance();
    const std::string full = files.fullPathForFilename(plistPath);
    std::optional<std::string> text = full.empty() ? std::nullopt : files.readString(full);
    if (!text) {
        logOnce(LogLevel::Warning, "atlas-missing:" + plistPath, "atlas not found: \"" + plistPath + "\"");
        return false;
    }
    return addSpriteFramesWithData(*text, texture, plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithData(std::string_view plistText, Texture* texture,
                                               const std::string& sourceName) {
    const std::string label = sourceName.empty() ? std::string("(data)") : sourceName;
    if (!texture) {
        log(LogLevel::Error, "atlas " + label + ": no texture");
        return false;
    }
    std::string error;
    std::optional<PlistValue> root = PlistReader::parse(plistText, &error);
    if (!root) {
        log(LogLevel::Error, "atlas " + label + " is not a valid plist: " + error);
        return false;
    }
    return registerFrames(*root, texture, sourceName);
}

bool SpriteFrameCache::registerFrames(const PlistValue& root, Texture* texture,
                                      const std::string& sourceName) {
    const std::string label = sourceName.empty() ? std::string("(data)") : sourceName;
    // An empty dict is accepted and the source then counts as loaded; a missing or non-dict
    // "frames" is refused.
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log(LogLevel::Error, "atlas " + label + " has no frames dict");
        return false;
    }
    const int format = metadataFormat(root);
    // Everything is checked before anything is registered, so a corrupt atlas leaves the cache as it was.
    std::vector<ParsedFrame> parsed;
    parsed.reserve(frames->dict.size());
    for (const auto& [name, entry] : frames->dict) {
        std::string error;
        std::optional<ParsedFrame> frame = parseFrame(name, entry, format, error);
        if (!frame) {
            log(LogLevel::Error, "atlas " + label + ": frame \"" + name + "\": " + error);
            return false;
        }
        // `texture` may be used freely in the message below, because fitsTexture() returns true
        // for a null one.
        if (!fitsTexture(*frame, texture)) {
            log(LogLevel::Error, "atlas " + label + ": frame \"" + name + "\" lies outside its " +
                                     std::to_string(texture->getPixelsWide()) + "x" +
                                     std::to_string(texture->getPixelsHigh()) + " texture");
            return false;
        }
        parsed.push_back(std::move(*frame));
    }
    std::vector<std::string>* names = nullptr;
    if (!sourceName.empty()) {
        // The pointer stays valid through the loop below: addSpriteFrame() does not touch this
        // map. Creating the entry is also what marks the source as loaded, so it must come after
        // the checks.
        names = &mFramesByFile[sourceName];
        names->clear();
    }
    for (ParsedFrame& f : parsed) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize, f.name);
        addSpriteFrame(frame, f.name);
        if (names) names->push_back(f.name);
        for (const std::string& alias : f.aliases) {
            // An alias shares the one frame object, so getName() on it returns the main name and
            // not the alias.
            addSpriteFrame(frame, alias);
            if (names) names->push_back(alias);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The map holds a reference, so the frame outlives its autorelease. A frame replaced here
    // lives on only if something else still holds it.
    mFrames[name] = frame;
    // Keeps a name from having both a real frame and a placeholder. Sprites already given the
    // placeholder are not switched over here.
    mPlaceholders.erase(name);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    return mFramesByFile.count(plistPath) != 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getOrPlaceholder(const std::string& name) {
    if (SpriteFrame* frame = getSpriteFrameByName(name)) return frame;
    auto it = mPlaceholders.find(name);
    if (it != mPlaceholders.end()) return it->second.get();
    // The size is read once, when the placeholder is made. A later setPlaceholderSize() shows only
    // after that placeholder has been dropped.
    const Size size = getPlaceholderSize(name);
    logOnce(LogLevel::Warning, "frame-missing:" + name,
            "sprite frame \"" + name + "\" missing; drawing a " + std::to_string(int(size.width)) + "x" +
                std::to_string(int(size.height)) + " placeholder");
    SpriteFrame* frame = SpriteFrame::createPlaceholder(name, size);
    // Storing it keeps the frame alive and makes later misses of this name return the same object.
    mPlaceholders.emplace(name, frame);
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The name stays in its source's list, so the file still counts as loaded and
    // addSpriteFramesWithFile(path) will not bring the frame back.
    mFrames.erase(name);
    mPlaceholders.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto it = mFramesByFile.find(plistPath);
    if (it == mFramesByFile.end()) return;
    for (const std::string& name : it->second)
        mFrames.erase(name);
    // Forgetting the file lets the next addSpriteFramesWithFile() read it again. It must come
    // after the loop, which walks the list stored in this entry.
    mFramesByFile.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture* texture) {
    if (!texture) return;
    // Textures are compared by address. The frames must go before the file lists are checked,
    // since that check asks which names are still in mFrames.
    std::erase_if(mFrames, [texture](const auto& entry) { return entry.second->getTexture() == texture; });
    // A file whose frames are gone no longer counts as loaded.
    std::erase_if(mFramesByFile, [this](const auto& entry) {
        for (const std::string& name : entry.second) {
            if (mFrames.count(name)) return false;
        }
        return true;
    });
}

void SpriteFrameCache::removeSpriteFrames() {
    // The frames are released when these locals go out of scope, after the members are emptied.
    // Code that runs as a texture is destroyed therefore finds an empty cache and not one halfway
    // through clearing.
    auto frames = std::move(mFrames);
    auto placeholders = std::move(mPlaceholders);
    // A moved-from map is valid but its contents are unspecified, so it is cleared explicitly.
    mFrames.clear();
    mPlaceholders.clear();
    mFramesByFile.clear();
}

Size SpriteFrameCache::getPlaceholderSize(const std::string& name) const {
    auto it = mKnownSizes.find(name);
    return it == mKnownSizes.end() ? kDefaultPlaceholderSize : it->second;
}

void SpriteFrameCache::setPlaceholderSize(const std::string& name, Size size) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too. A
    // refused size is ignored without a log and any earlier one stays.
    if (!(size.width > 0 && size.height > 0 && size.width <= 8192 && size.height <= 8192)) return;
    mKnownSizes[name] = size;
}

bool SpriteFrameCache::loadPlaceholderSizes(const std::string& path) {
    Files& files = Files::getInstance();
    const std::string full = files.fullPathForFilename(path);
    std::optional<std::string> text = full.empty() ? std::nullopt : files.readString(full);
    if (!text) {
        log(LogLevel::Warning, "placeholder size table not found: \"" + path + "\"");
        return false;
    }
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so logged numbers match the lines of the file.
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string name;
        float w = 0, h = 0;
        // Blank lines and lines holding only a comment end here without a warning.
        if (!(fields >> name)) continue;
        std::string rest;
        // Needs exactly two positive numbers after the name: "hero 32" and "hero 32 48 x" are both
        // refused. Names cannot contain spaces, as fields are split on whitespace.
        if (!(fields >> w >> h) || (fields >> rest) || !(w > 0 && h > 0)) {
            log(LogLevel::Warning, path + ":" + std::to_string(number) + ": expected \"name width height\"");
            continue;
        }
        setPlaceholderSize(name, {w, h});
    }
    return true;
}

}  // namespace engine
