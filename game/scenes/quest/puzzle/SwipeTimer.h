#pragma once

#include "engine/base/Color.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest {

// The small countdown bar that follows the finger on the battle board (PuzzleLayer) once the drag
// time runs low: a frame and a 1000-step gauge whose bar flickers from white to red, faster and faster,
// as the last second runs out. 100 x 34, placed by its centre.
class SwipeTimer : public engine::Layer {
public:
    static constexpr float kFullMs = 1000;

    static SwipeTimer* create();
    bool init() override;

    // The board calls this with the remaining drag time in milliseconds (the timer never schedules
    // its own update): 1000 or more shows a full white bar; less shows that much
    // with the bar tinted (255, c, c), c = floor(sin²(√ms) · 255 + 0.5). Negative counts as 0.
    void update(float ms) override;
    // From hidden: shown full and white, fading in with its parts over `seconds`. Nothing when shown.
    void show(float seconds);
    // Bar white; hidden at once for a duration that is not positive, else after fading out.
    void hide(float seconds);
    // Frame at z, the bar and its parts at z + 1, also for z = 0.
    void enableGlobalZOrder(int z);
    // Frame and bar back to global Z 0.
    void disableGlobalZOrder();

    // The flicker colour for a remaining time under a second.
    static engine::Color3B tintFor(float ms);

    engine::Sprite* getFrameSprite() const { return mFrame; }
    engine::ControlSlider* getGauge() const { return mGauge; }

    SwipeTimer() = default;

private:
    engine::Sprite* mFrame = nullptr;
    engine::ControlSlider* mGauge = nullptr;
};

}  // namespace Fenwaro::Scenes::Quest
