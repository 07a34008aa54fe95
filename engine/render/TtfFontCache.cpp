/*
 * Opens font faces through SDL_ttf once per path, pixel size and outline, then hands out the same
 * pointer. The cache owns the faces, so callers must not close them or use them after closeAll.
 * The mutex is recursive because callers may hold it around open and their rendering calls, while
 * open locks it again.
 */
#include "engine/render/TtfFontCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

namespace engine {

TtfFontCache& TtfFontCache::getInstance() {
    static TtfFontCache cache;
    return cache;
}

void TtfFontCache::closeAll() {
    std::lock_guard lock(mMutex);
    for (auto& entry : mFonts) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    mFonts.clear();
}

namespace {
void resetFonts() {
    TtfFontCache::getInstance().closeAll();
}
ResetOnTestStart gReset{"TtfFontCache", &resetFonts};
}  // namespace

TtfFontCache::TtfFontCache() {
    // SDL_ttf needs no video subsystem, so headless programs measure with the real faces too.
    mReady = TTF_Init() == 0;
    if (!mReady) log(LogLevel::Error, std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

TtfFontCache::~TtfFontCache() {
    for (auto& entry : mFonts) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    // Runs after the faces are closed, and only to balance a TTF_Init that succeeded.
    if (mReady) TTF_Quit();
}

TTF_Font* TtfFontCache::open(const std::string& path, int pixelSize, int outline) {
    std::lock_guard lock(mMutex);
    if (!mReady || path.empty()) return nullptr;
    // Clamped before the key is built, so requests for 600 and 512 pixels share one face.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, 64);
    const auto key = std::make_tuple(path, pixelSize, outline);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        logOnce(LogLevel::Warning, "font-open:" + path,
                "cannot open font \"" + path + "\": " + std::string(TTF_GetError()));
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // The outline is a state of the face itself, hence its place in the key.
        if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    // Failures are remembered too, so a broken file is not reopened every frame.
    mFonts.emplace(key, font);
    return font;
}

}  // namespace engine
