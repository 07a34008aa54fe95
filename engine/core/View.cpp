/*
 * Maps window pixels to design points: creation and both setters end in recompute(), which derives
 * the scales and design size from the stored inputs that convertToDesign() later relies on.
 */
#include "engine/core/View.h"

namespace engine {

View* View::create(const std::string& frameName, Size framePixels) {
    auto* v = autoreleased(new View());
    v->mFrameName = frameName;
    v->mFrame = framePixels;
    v->recompute();
    return v;
}

void View::setFrameSize(Size pixels) {
    mFrame = pixels;
    recompute();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    mRequested = {width, height};
    mPolicy = policy;
    recompute();
}

void View::recompute() {
    // An empty size would give a zero or infinite scale, so the scales fall back to 1 and
    // conversion stays finite.
    if (mFrame.width <= 0 || mFrame.height <= 0 || mRequested.width <= 0 || mRequested.height <= 0) {
        mDesign = mRequested;
        mScaleX = mScaleY = 1;
        return;
    }
    if (mPolicy == ResolutionPolicy::FixedHeight) {
        mScaleX = mScaleY = mFrame.height / mRequested.height;
        // A 1080x2400 frame with 720x1280 requested gives scale 1.875 and width 576.
        mDesign = {mFrame.width / mScaleX, mRequested.height};
    } else {
        mScaleX = mFrame.width / mRequested.width;
        mScaleY = mFrame.height / mRequested.height;
        mDesign = mRequested;
    }
}

Vec2 View::convertToDesign(float pixelX, float pixelY) const {
    return {pixelX / mScaleX, (mFrame.height - pixelY) / mScaleY};
}

}  // namespace engine
