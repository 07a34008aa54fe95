#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest {

// One of the three ice fields of the water attack on all enemies: a frost burst and six spikes that
// grow out of the ground, hold and break away. 400 x 360, placed by its bottom centre.
class IceEffect : public engine::Layer {
public:
    static constexpr int kSprites = 7;

    static IceEffect* create() { return engine::createWithInit<IceEffect>(); }
    bool init() override;
    void start();
    void setGlobalZOrder(float z) override;

    engine::Sprite* getSprite(int i) const { return mSprites[static_cast<std::size_t>(i)].get(); }

    IceEffect() = default;

private:
    std::array<engine::RefPtr<engine::Sprite>, kSprites> mSprites;
};

}  // namespace Fenwaro::Scenes::Quest
