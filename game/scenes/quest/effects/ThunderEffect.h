#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest {

// One lightning strike of the light attack on all enemies: a bolt, two flashes and a burst on the
// ground, their pictures drawn at random when it is built. 326 x 360, placed by its bottom centre.
class ThunderEffect : public engine::Layer {
public:
    static constexpr const char* kBigBoltFrame = "eff_4_2_04.png";

    // `big` uses the big bolt picture; otherwise one of four at random.
    static ThunderEffect* create(bool big) {
        return engine::createWithInit<ThunderEffect>([&](ThunderEffect& t) { return t.initWithBig(big); });
    }
    bool initWithBig(bool big);
    void strike();
    void setGlobalZOrder(float z) override;

    engine::Sprite* getBolt() const { return mBolt.get(); }
    engine::Sprite* getFlash(int i) const { return mFlashes[static_cast<std::size_t>(i)].get(); }
    engine::Sprite* getGround() const { return mGround.get(); }

    ThunderEffect() = default;

private:
    engine::RefPtr<engine::Sprite> mBolt;
    std::array<engine::RefPtr<engine::Sprite>, 2> mFlashes;
    engine::RefPtr<engine::Sprite> mGround;
};

}  // namespace Fenwaro::Scenes::Quest
