#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest {

// The darkness attack on all enemies: a dark core that swells over the row while ten bolts flicker out
// of it in four groups. 720 x 360, placed by its centre.
class DarknessAttackAllEffect : public engine::Layer {
public:
    static constexpr int kBolts = 10;

    static DarknessAttackAllEffect* create() { return engine::createWithInit<DarknessAttackAllEffect>(); }
    bool init() override;
    void run();
    static float getAnimTime() { return 1.5f; }
    void setGlobalZOrder(float z) override;

    engine::Sprite* getCore() const { return mCore.get(); }
    engine::Sprite* getBolt(int i) const { return mBolts[static_cast<std::size_t>(i)].get(); }

    DarknessAttackAllEffect() = default;

private:
    engine::RefPtr<engine::Sprite> mCore;
    std::array<engine::RefPtr<engine::Sprite>, kBolts> mBolts;
};

}  // namespace Fenwaro::Scenes::Quest
