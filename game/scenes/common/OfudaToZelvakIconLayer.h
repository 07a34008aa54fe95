#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

namespace Fenwaro::Scenes {

class ZelvakIcon;

// A talisman won in a quest turning into the creature it held: the talisman icon (tag 0) and the
// creature icon (tag 1, transparent at first) on the layer's origin, with the "new" mark (tag 2) for a
// species new to the player. The quest result and the reinforce result lay them out in a grid.
class OfudaToZelvakIconLayer : public engine::Layer {
public:
    static constexpr int kOfudaTag = 0;
    static constexpr int kZelvakTag = 1;
    static constexpr int kNewTag = 2;

    // Null for an id the player does not own.
    static OfudaToZelvakIconLayer* create(int userZelvakId, bool isNew);
    bool initWithUserZelvakId(int userZelvakId, bool isNew);

    // Cross-fades from the talisman to the creature over `seconds`, children included.
    void changeToZelvak(float seconds);

    ZelvakIcon* getOfudaIcon() const;
    ZelvakIcon* getZelvakIcon() const;
    // Null unless the species is new.
    engine::Sprite* getNewSprite() const;

    OfudaToZelvakIconLayer() = default;

protected:
    ~OfudaToZelvakIconLayer() override;
};

}  // namespace Fenwaro::Scenes
