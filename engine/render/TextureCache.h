#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// Decoded textures by key, for the whole process (main thread). The key is the path or name exactly as the
// caller gave it, so "a.png" and "/a.png" are two entries. Failures return null and are logged once per key.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Cached texture for `path`, or the file found through Files::fullPathForFilename decoded and cached.
    Texture* addImage(const std::string& path);
    // Decodes the bytes and caches the texture under `key`, replacing an earlier one with that key.
    // Null (and the cache unchanged) when the bytes do not decode.
    Texture* addImage(const std::string& key, const void* data, std::size_t size);
    Texture* addImage(const std::string& key, const std::vector<std::uint8_t>& bytes) {
        return addImage(key, bytes.data(), bytes.size());
    }
    // Caches an existing texture under `key`.
    void addTexture(const std::string& key, Texture* texture);

    // Null when nothing is cached under the key.
    Texture* getTextureForKey(const std::string& key) const;
    // addImage(path), or a placeholder texture named after the path when it cannot be loaded; never null.
    // Placeholders are not returned by getTextureForKey, so a later successful load replaces them.
    Texture* getOrPlaceholder(const std::string& path);

    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture* texture);
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeAll();

    std::size_t size() const { return mTextures.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> mTextures;
    std::unordered_map<std::string, RefPtr<Texture>> mPlaceholders;
};

}  // namespace engine
