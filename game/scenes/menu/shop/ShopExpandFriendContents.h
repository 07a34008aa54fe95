#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/shop/ShopOfferContents.h"

namespace Fenwaro::Scenes::Menu {

// The shop's confirmation page for five more friend slots, bought with one stone.
class ShopExpandFriendContents
    : public ContentsAreaCreateHelper<ShopExpandFriendContents, ShopOfferContents> {
public:
    void initContents() override;
    void onTapExpand() { onTapAction(); }
};

}  // namespace Fenwaro::Scenes::Menu
