#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest {

// The single-target water attack: six ice shards that spring up from the target's centre, hang, and
// fly apart fading. Built hidden; `run` plays it. 350 x 350, placed by its centre.
class WaterAttackEffect : public engine::Layer {
public:
    static constexpr int kShards = 6;

    static WaterAttackEffect* create() { return engine::createWithInit<WaterAttackEffect>(); }
    bool init() override;
    void run();
    static float getAnimTime() { return 1.08f; }
    void setGlobalZOrder(float z) override;

    engine::Sprite* getShard(int i) const { return mShards[static_cast<std::size_t>(i)].get(); }

    WaterAttackEffect() = default;

private:
    std::array<engine::RefPtr<engine::Sprite>, kShards> mShards;
};

}  // namespace Fenwaro::Scenes::Quest
