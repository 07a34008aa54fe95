#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes::Gacha {

// The talismans that fly out of the shrine, one per drawn creature, in the colour of its rarity. A single
// talisman grows towards the player and fades; several burst outwards in a ring, one after another. The
// completion runs once the last has faded.
class OfudaLayer : public engine::Layer {
public:
    static constexpr float kStartY = 700;

    static OfudaLayer* create(std::function<void()> completion);
    bool initWithCompletion(std::function<void()> completion);

    // Starts the talismans of the given master ids. With no ids the completion runs at once.
    void run(const std::vector<int>& zelvakIds);

    OfudaLayer() = default;

private:
    void runSingle(engine::Node* ofuda);
    void runPlural(const std::vector<engine::Node*>& ofudas);

    std::function<void()> mCompletion;
};

}  // namespace Fenwaro::Scenes::Gacha
