#pragma once

// Internal to engine/render: included only by its .cpp files, since it pulls in SDL_ttf.

#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace engine {

// Opened TrueType/OpenType faces keyed by (path, pixel size, outline), shared by the font service (layout)
// and the SDL renderer (rasterising), so both see the same metrics. Nobody keeps a face across calls, so
// closeAll is safe between frames.
class TtfFontCache {
public:
    static TtfFontCache& getInstance();

    // Null when SDL_ttf cannot start or the file cannot be opened (logged once per path).
    TTF_Font* open(const std::string& path, int pixelSize, int outline = 0);
    bool available() const { return mReady; }
    // Closes every open face; the next open loads it again.
    void closeAll();
    // Serialises SDL_ttf calls; the library is not thread-safe.
    std::recursive_mutex& mutex() { return mMutex; }

    static constexpr int kMaxPixelSize = 512;

private:
    TtfFontCache();
    ~TtfFontCache();
    bool mReady = false;
    std::recursive_mutex mMutex;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> mFonts;
};

}  // namespace engine
