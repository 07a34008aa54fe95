#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakGridContents.h"

namespace Fenwaro::Scenes::Menu {

// The encyclopedia: every delivered species as far as the player has met it, with the count owned.
class ZelvakLibraryContents : public ContentsAreaCreateHelper<ZelvakLibraryContents, ZelvakGridContents> {
public:
    void initContents() override;
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon* icon) override { onZelvakIconTapped(icon); }
    std::string getCountText() const;
};

}  // namespace Fenwaro::Scenes::Menu
