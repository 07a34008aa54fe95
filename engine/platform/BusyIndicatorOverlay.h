#pragma once

#include "engine/scene/DrawNode.h"

namespace engine {

// The desktop host's busy indicator: a dark square with a ring of dots turning once a second, drawn at
// the centre of the design area while the game has asked the host to show its indicator
// (desktopIndicatorVisible). The host installs it as the director's notification node, so it sits above
// every scene.
class BusyIndicatorOverlay : public DrawNode {
public:
    static BusyIndicatorOverlay* create();

    static constexpr float kSize = 120;
    static constexpr int kDots = 8;

    void visit(DrawContext& context, const AffineTransform& parentTransform) override;
    void draw(DrawContext& context, const AffineTransform& transform) override;

    BusyIndicatorOverlay() = default;

private:
    int mDrawnStep = -1;  // the turning step the shapes were built for
};

}  // namespace engine
