#pragma once

namespace Fenwaro::Scenes::Gacha {

// Told by the single-creature reveal card when the player has seen it (a tap or the back key once taps
// are allowed, or the card coming back into view after the status screen closed).
class GetZelvakLayerListener {
public:
    virtual ~GetZelvakLayerListener() = default;
    virtual void onGetZelvakAnimationFinished() = 0;
};

}  // namespace Fenwaro::Scenes::Gacha
