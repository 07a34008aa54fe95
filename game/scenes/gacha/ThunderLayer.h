#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

namespace Fenwaro::Scenes::Gacha {

// The thunder that strikes the shrine: five bolts (tags 1 to 5) from the corners and the top edge, each
// flashing through random frames every 0.05 s and then fading out.
class ThunderLayer : public engine::Layer {
public:
    static constexpr float kFlashSeconds = 0.05f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kFrameCount = 5;

    static ThunderLayer* create();
    bool init() override;

    // Run when the longest bolt has faded out, for every thunder made afterwards; the gacha sets none.
    static void setAnimationCallBack(std::function<void()> callback);

    // The frame a flash shows: 0 (none) to 5, never the one shown by the flash before, of any bolt.
    int pickFrame();

    ThunderLayer() = default;

private:
    int mLastFrame = -1;
};

// Makes one bolt: an empty sprite centred on (x, y), turned by `rotation` degrees, that flashes
// `flashes` times, fades out and then runs `completion` (when set).
class ThunderAnimSpriteFactory {
public:
    static engine::Sprite* create(ThunderLayer& layer, float rotation, float x, float y, int flashes,
                                  std::function<void()> completion);
};

}  // namespace Fenwaro::Scenes::Gacha
