#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/quest/effects/ThunderEffect.h"

namespace Fenwaro::Scenes::Quest {

// The light attack on all enemies: one wide lightning strike across the row, then three waves of small
// strikes. Its sound plays when it is built. 720 x 360, placed by its centre. It keeps the global Z of
// its parts as they are: setting one does nothing.
class LightAttackAllEffect : public engine::Layer {
public:
    static LightAttackAllEffect* create() { return engine::createWithInit<LightAttackAllEffect>(); }
    bool init() override;
    void run();
    static float getAnimTime() { return 1.5f; }
    void setGlobalZOrder(float) override {}

    ThunderEffect* getBigThunder() const { return mBig.get(); }
    // The small strikes that could be built, with their group (0, 1, 2).
    const std::vector<std::pair<int, engine::RefPtr<ThunderEffect>>>& getSmallThunders() const {
        return mSmall;
    }

    LightAttackAllEffect() = default;

private:
    engine::RefPtr<ThunderEffect> mBig;
    std::vector<std::pair<int, engine::RefPtr<ThunderEffect>>> mSmall;
};

}  // namespace Fenwaro::Scenes::Quest
