#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest {

// The ring of six will-o'-wisps of the boss intro: each flickers through its three frames and
// circles the hexagon of the six corners forever. Only BossBattleTransitionAnimation uses it.
class SoulEffect final : public engine::Layer {
public:
    static constexpr float kSize = 250;
    static constexpr int kWispCount = 6;
    static constexpr float kFrameSeconds = 0.15f;
    static constexpr float kLoopSeconds = 6;
    static constexpr float kTension = -1;
    static const std::array<engine::Vec2, kWispCount> kCorners;

    static SoulEffect* create() { return engine::createWithInit<SoulEffect>(); }
    bool init() override;

    // Starts the flicker and the circling of every wisp.
    void startWisps();
    engine::Sprite* getWisp(int index) const { return mWisps.at(static_cast<std::size_t>(index)).get(); }

private:
    friend struct engine::RefFactory;
    SoulEffect() = default;
    std::array<engine::RefPtr<engine::Sprite>, kWispCount> mWisps;
};

}  // namespace Fenwaro::Scenes::Quest
