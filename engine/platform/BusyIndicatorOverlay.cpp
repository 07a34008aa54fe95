#include "engine/platform/BusyIndicatorOverlay.h"

#include <cmath>
#include <numbers>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/DesktopHost.h"

namespace engine {

BusyIndicatorOverlay* BusyIndicatorOverlay::create() {
    return createWithInit<BusyIndicatorOverlay>();
}

void BusyIndicatorOverlay::visit(DrawContext& context, const AffineTransform& parentTransform) {
    if (!desktopIndicatorVisible()) {
        mDrawnStep = -1;
        return;
    }
    // Placed before the transform is taken, so a window of another design size gets it centred at once.
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    DrawNode::visit(context, parentTransform);
}

void BusyIndicatorOverlay::draw(DrawContext& context, const AffineTransform& transform) {
    const int step = static_cast<int>(std::floor(clock().monotonicSeconds() * kDots)) % kDots;
    if (step != mDrawnStep) {
        mDrawnStep = step;
        clear();
        const float h = kSize / 2;
        drawSolidRect({-h, -h}, {h, h}, {0, 0, 0, 170});
        const float ring = kSize * 0.3f;
        for (int i = 0; i < kDots; ++i) {
            // The lead dot is brightest; the ones behind it fade, so the ring seems to turn clockwise.
            const int behind = (step - i + kDots) % kDots;
            const float angle = std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float> * i / kDots;
            const auto alpha = static_cast<std::uint8_t>(255 - behind * 200 / (kDots - 1));
            drawDot({ring * std::cos(angle), ring * std::sin(angle)}, kSize * 0.06f, {255, 255, 255, alpha},
                    12);
        }
    }
    DrawNode::draw(context, transform);
}

}  // namespace engine
