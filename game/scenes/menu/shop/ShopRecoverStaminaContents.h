#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/shop/ShopOfferContents.h"

namespace Fenwaro::Scenes::Menu {

// The shop's confirmation page for a full stamina recovery, bought with one stone.
class ShopRecoverStaminaContents
    : public ContentsAreaCreateHelper<ShopRecoverStaminaContents, ShopOfferContents> {
public:
    void initContents() override;
    void onTapRecover() { onTapAction(); }
};

}  // namespace Fenwaro::Scenes::Menu
