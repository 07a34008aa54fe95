/*
 * Creates textures from pixels or as sized placeholders, and tells registered hooks when one is
 * destroyed. Each texture made here takes its id from one shared counter, and the destructor
 * passes that id to the hooks. The hook list is shared by all threads behind a mutex, which is
 * released before a hook is called.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Starts at 1, so the 0 a texture holds before it is numbered never matches a real id at the start
// of the count.
std::atomic<std::uint64_t> gNextId{1};

struct HookEntry {
    TextureDestroyedHook hook;
    void* context;
};

// Built on first use, as is the list below, so hooks can be added while other files' globals are
// still being initialised.
std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<HookEntry>& hooks() {
    static std::vector<HookEntry> entries;
    return entries;
}

int toPixels(float v) {
    if (!std::isfinite(v) || v <= 0) return 0;
    // Capped before rounding so that a huge value cannot overflow the int. Halves round up: 63.5
    // gives 64.
    return static_cast<int>(std::lround(std::min(v, 16384.0f)));
}

// HSV with fixed saturation and value: distinct, mid-dark hues that keep white text readable.
Color4B colorFromHash(std::uint32_t h) {
    const float hue = static_cast<float>(h % 360);
    const float s = 0.55f, v = 0.75f;
    const float c = v * s;
    // Hue 90 gives c = 0.4125 and x = 0.20625; with m = 0.3375 added to each channel, the bytes
    // are 139, 191, 86.
    const float x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60.0f)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    auto byte = [m](float f) { return static_cast<std::uint8_t>(std::lround((f + m) * 255.0f)); };
    return {byte(r), byte(g), byte(b), 255};
}

}  // namespace

Texture* Texture::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string key) {
    // Each side is widened before multiplying, so large sizes do not overflow int. A 2 x 3 image
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    auto* texture = autoreleased(new Texture());
    texture->mWidth = width;
    texture->mHeight = height;
    texture->mPixels = std::move(rgba);
    texture->mKey = std::move(key);
    // Relaxed order is enough: the ids must differ, but they order no other memory.
    texture->mId = gNextId.fetch_add(1, std::memory_order_relaxed);
    return texture;
}

Texture* Texture::createPlaceholder(std::string name, Size size) {
    auto* texture = autoreleased(new Texture());
    // A size that is zero, negative or not finite becomes 0 here and does not fail the call.
    texture->mWidth = toPixels(size.width);
    texture->mHeight = toPixels(size.height);
    texture->mKey = std::move(name);
    texture->mPlaceholder = true;
    texture->mId = gNextId.fetch_add(1, std::memory_order_relaxed);
    return texture;
}

Color4B Texture::getPlaceholderColor() const {
    // FNV-1a: stable across runs and platforms, unlike std::hash.
    std::uint32_t h = 2166136261u;
    // Read as unsigned char so that bytes above 127 hash alike whether or not plain char is
    // signed.
    for (unsigned char ch : mKey) {
        h ^= ch;
        h *= 16777619u;
    }
    return colorFromHash(h);
}

Texture::~Texture() {
    std::vector<HookEntry> copy;
    {
        std::lock_guard lock(hookMutex());
        // Hooks run from this copy, so one that adds or removes entries cannot invalidate the
        // loop. A hook added meanwhile is not called for this texture.
        copy = hooks();
    }
    // Called outside the lock: a hook may remove itself or others, so each is checked again first.
    for (const HookEntry& entry : copy) {
        bool registered = false;
        {
            std::lock_guard lock(hookMutex());
            for (const HookEntry& e : hooks())
                registered |= (e.hook == entry.hook && e.context == entry.context);
        }
        // The mutex is not recursive, so calling this under the lock would deadlock a hook that
        // removes itself.
        if (registered) entry.hook(mId, entry.context);
    }
}

void addTextureDestroyedHook(TextureDestroyedHook hook, void* context) {
    if (!hook) return;
    std::lock_guard lock(hookMutex());
    // Duplicates are not filtered: a pair added twice is called twice, and one removal drops both.
    hooks().push_back({hook, context});
}

void removeTextureDestroyedHook(TextureDestroyedHook hook, void* context) {
    std::lock_guard lock(hookMutex());
    auto& entries = hooks();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const HookEntry& e) { return e.hook == hook && e.context == context; }),
                  entries.end());
}

}  // namespace engine
