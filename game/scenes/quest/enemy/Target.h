#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

namespace Fenwaro::Scenes::Quest {

// The marker over the enemy the player locked as target: a centre, a ring and eight rays circling the
// ring's edge. Hidden until shown.
class Target : public engine::Layer {
public:
    static constexpr float kSide = 146;
    static constexpr int kRayCount = 8;
    static constexpr float kRayLoopSeconds = 5;
    static constexpr int kShownOpacity = 192;

    static Target* create();
    bool init() override;

    void show(float seconds);
    // Not positive: at once.
    void hide(float seconds);

    const std::vector<engine::RefPtr<engine::Sprite>>& getRays() const { return mRays; }

    Target() = default;

protected:
    ~Target() override;

private:
    void runAnimation();

    engine::RefPtr<engine::Sprite> mCentre;
    engine::RefPtr<engine::Sprite> mRing;
    std::vector<engine::RefPtr<engine::Sprite>> mRays;
};

}  // namespace Fenwaro::Scenes::Quest
