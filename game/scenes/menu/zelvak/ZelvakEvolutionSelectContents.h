#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakGridContents.h"

namespace Fenwaro::Scenes::Menu {

// Evolving, first step: the owned creatures whose species can evolve.
class ZelvakEvolutionSelectContents
    : public ContentsAreaCreateHelper<ZelvakEvolutionSelectContents, ZelvakGridContents> {
public:
    void initContents() override;
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon* icon) override;
};

}  // namespace Fenwaro::Scenes::Menu
