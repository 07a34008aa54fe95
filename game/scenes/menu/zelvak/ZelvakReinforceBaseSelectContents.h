#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakGridContents.h"

namespace Fenwaro::Scenes::Menu {

// Reinforcing, first step: the owned creature to grow.
class ZelvakReinforceBaseSelectContents
    : public ContentsAreaCreateHelper<ZelvakReinforceBaseSelectContents, ZelvakGridContents> {
public:
    void initContents() override;
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon* icon) override;
};

}  // namespace Fenwaro::Scenes::Menu
