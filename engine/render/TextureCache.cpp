/*
 * Turns image files or raw bytes into textures and keeps one per key, so a repeated request costs
 * a map lookup. A load by path runs through lookup, path resolution, reading, decoding and
 * storing, and the first step that fails ends it with null. Placeholders for images that failed to
 * load live in a second map, and storing a real texture under a key drops the placeholder for it.
 * Both maps hold counted references, so a texture lives at least as long as its entry.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

Texture* textureFromImage(const std::string& key, const void* data, std::size_t size) {
    std::string error;
    std::optional<Image> image = Image::decode(data, size, &error);
    if (!image) {
        logOnce(LogLevel::Warning, "texture-decode:" + key, "cannot decode image \"" + key + "\": " + error);
        return nullptr;
    }
    return Texture::createWithPixels(image->width, image->height, std::move(image->rgba), key);
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

namespace {
void resetTextures() {
    TextureCache::getInstance().removeAll();
}
ResetOnTestStart gReset{"TextureCache", &resetTextures};
}  // namespace

Texture* TextureCache::addImage(const std::string& path) {
    // The lookup comes before the empty check, so a texture stored under an empty key is still
    // found.
    if (Texture* cached = getTextureForKey(path)) return cached;
    if (path.empty()) return nullptr;
    Files& files = Files::getInstance();
    const std::string full = files.fullPathForFilename(path);
    if (full.empty()) {
        logOnce(LogLevel::Warning, "texture-missing:" + path, "image not found: \"" + path + "\"");
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = files.readBytes(full);
    if (!bytes) {
        logOnce(LogLevel::Warning, "texture-missing:" + path, "cannot read image \"" + full + "\"");
        return nullptr;
    }
    Texture* texture = textureFromImage(path, bytes->data(), bytes->size());
    // Stored under the caller's path, not the resolved one, because the lookup above uses the
    // caller's path.
    if (texture) addTexture(path, texture);
    return texture;
}

Texture* TextureCache::addImage(const std::string& key, const void* data, std::size_t size) {
    Texture* texture = textureFromImage(key, data, size);
    if (texture) addTexture(key, texture);
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) return;
    mTextures[key] = texture;
    mPlaceholders.erase(key);
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = mTextures.find(key);
    return it == mTextures.end() ? nullptr : it->second.get();
}

Texture* TextureCache::getOrPlaceholder(const std::string& path) {
    // A failed load is not cached, so each call tries the file again before it falls back to the
    // placeholder.
    if (Texture* texture = addImage(path)) return texture;
    auto it = mPlaceholders.find(path);
    if (it != mPlaceholders.end()) return it->second.get();
    Texture* placeholder =
        Texture::createPlaceholder(path, SpriteFrameCache::getInstance().getPlaceholderSize(path));
    mPlaceholders.emplace(path, placeholder);
    return placeholder;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    mTextures.erase(key);
    mPlaceholders.erase(key);
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    // Matches by pointer, so a texture cached under several keys loses all of those entries.
    std::erase_if(mTextures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference.
    std::erase_if(mTextures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
    std::erase_if(mPlaceholders, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAll() {
    // Moved out first: destroying textures runs renderer hooks, which must see a consistent cache.
    auto textures = std::move(mTextures);
    auto placeholders = std::move(mPlaceholders);
    // A moved-from map has unspecified contents, so it is cleared explicitly. The textures
    // themselves go when the two locals leave scope.
    mTextures.clear();
    mPlaceholders.clear();
}

}  // namespace engine
