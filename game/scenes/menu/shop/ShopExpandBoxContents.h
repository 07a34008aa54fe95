#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/shop/ShopOfferContents.h"

namespace Fenwaro::Scenes::Menu {

// The shop's confirmation page for five more creature-box slots, bought with one stone.
class ShopExpandBoxContents : public ContentsAreaCreateHelper<ShopExpandBoxContents, ShopOfferContents> {
public:
    void initContents() override;
    void onTapExpand() { onTapAction(); }
};

}  // namespace Fenwaro::Scenes::Menu
