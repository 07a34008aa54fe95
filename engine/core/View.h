#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    // The design height always fills the screen; the visible width follows the aspect ratio.
    FixedHeight,
    // The design size is stretched over the screen.
    ExactFit,
};

// The window or screen the game draws into: its size in pixels and how design points map onto it.
class View final : public Ref {
public:
    static View* create(const std::string& frameName, Size framePixels = {720, 1280});

    const std::string& getFrameName() const { return mFrameName; }
    Size getFrameSize() const { return mFrame; }
    void setFrameSize(Size pixels);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }
    // The design size after the policy: with a fixed height the width follows the screen's aspect.
    Size getDesignResolutionSize() const { return mDesign; }
    Size getVisibleSize() const { return mDesign; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Pixels per design point (x and y).
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // A window point (pixels, origin top-left) in design points (y up).
    Vec2 convertToDesign(float pixelX, float pixelY) const;

private:
    View() = default;
    void recompute();
    std::string mFrameName;
    Size mFrame{720, 1280};
    Size mRequested{720, 1280};
    Size mDesign{720, 1280};
    ResolutionPolicy mPolicy = ResolutionPolicy::FixedHeight;
    float mScaleX = 1, mScaleY = 1;
};

}  // namespace engine
