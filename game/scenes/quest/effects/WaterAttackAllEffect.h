#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/quest/effects/IceEffect.h"

namespace Fenwaro::Scenes::Quest {

// The water attack on all enemies: three ice fields across the enemy row, each starting a little after
// the one on its left. 720 x 360, placed by its centre.
class WaterAttackAllEffect : public engine::Layer {
public:
    static WaterAttackAllEffect* create() { return engine::createWithInit<WaterAttackAllEffect>(); }
    bool init() override;
    void run();
    static float getAnimTime() { return 2.0f; }
    void setGlobalZOrder(float z) override;

    IceEffect* getPart(int i) const { return mParts[static_cast<std::size_t>(i)].get(); }

    WaterAttackAllEffect() = default;

private:
    std::array<engine::RefPtr<IceEffect>, 3> mParts;
};

}  // namespace Fenwaro::Scenes::Quest
