#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// Decoded RGBA8 image (straight alpha, rows top to bottom) under a cache key. A placeholder texture has
// no pixels: renderers draw it as a box in its colour with its name on it.
class Texture : public Ref {
public:
    // Null when the size is not positive or the pixel count does not match it. Autoreleased.
    static Texture* createWithPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string key);
    // Size rounded to whole pixels. Autoreleased.
    static Texture* createPlaceholder(std::string name, Size size);

    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return {float(mWidth), float(mHeight)}; }
    const std::vector<std::uint8_t>& getPixels() const { return mPixels; }
    const std::string& getKey() const { return mKey; }
    bool isPlaceholder() const { return mPlaceholder; }
    // Colour derived from the key, used when drawing a placeholder.
    Color4B getPlaceholderColor() const;
    // Unique for the life of the process; renderers key their uploaded copies by it.
    std::uint64_t getId() const { return mId; }
    // Off: sampled without smoothing (pixel art, thin gauges).
    void setAntiAliasEnabled(bool enabled) { mAntiAlias = enabled; }
    bool isAntiAliasEnabled() const { return mAntiAlias; }

    ~Texture() override;

private:
    Texture() = default;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mPixels;
    std::string mKey;
    bool mPlaceholder = false;
    bool mAntiAlias = true;
    std::uint64_t mId = 0;
};

// Called with a texture's id when it is destroyed, so renderers can drop their copies.
using TextureDestroyedHook = void (*)(std::uint64_t id, void* context);
void addTextureDestroyedHook(TextureDestroyedHook hook, void* context);
void removeTextureDestroyedHook(TextureDestroyedHook hook, void* context);

}  // namespace engine
