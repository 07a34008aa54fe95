#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest {

// The earth attack on all enemies: a sand cloud sweeps the enemy row while nine rocks burst out of it.
// 720 x 360, placed by its centre. Only the cloud takes the global Z; the rocks stay at 0.
class EarthAttackAllEffect : public engine::Layer {
public:
    static constexpr int kRocks = 9;

    static EarthAttackAllEffect* create() { return engine::createWithInit<EarthAttackAllEffect>(); }
    bool init() override;
    void run();
    static float getAnimTime() { return 1.3f; }
    void setGlobalZOrder(float z) override;

    engine::Sprite* getCloud() const { return mCloud.get(); }
    engine::Sprite* getRock(int i) const { return mRocks[static_cast<std::size_t>(i)].get(); }

    EarthAttackAllEffect() = default;

private:
    engine::RefPtr<engine::Sprite> mCloud;
    std::array<engine::RefPtr<engine::Sprite>, kRocks> mRocks;
};

}  // namespace Fenwaro::Scenes::Quest
