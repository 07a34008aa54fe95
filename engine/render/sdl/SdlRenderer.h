#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a DrawList with SDL2, either into a window or into an offscreen RGBA surface (software renderer, no
// display needed). Design space (y up) is mapped to pixels by the fixed-height policy: scale = output
// pixel height / visible design height, with the visible origin at the bottom-left pixel corner.
// Each Texture is uploaded once and dropped when the Texture is destroyed. Main thread only.
class SdlRenderer final : public Renderer {
public:
    // Null (logged) when SDL cannot open a window or a renderer.
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& title, int pixelWidth,
                                                     int pixelHeight);
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight);
    ~SdlRenderer() override;

    void present(const DrawList& list, const FrameInfo& frame) override;

    bool isOffscreen() const;
    int getPixelWidth() const;
    int getPixelHeight() const;

    // RGBA8 rows top to bottom of what the last present drew (offscreen: exact; window: read back).
    std::vector<std::uint8_t> readPixels() const;
    Color4B pixelAt(int x, int y) const;
    // PNG of the last frame, written atomically.
    [[nodiscard]] bool saveScreenshot(const std::string& path) const;

    // Textures uploaded and still alive, and cached text lines: for tests and the debug overlay.
    std::size_t uploadedTextureCount() const;
    std::size_t cachedTextCount() const;

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    struct Impl;

private:
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
