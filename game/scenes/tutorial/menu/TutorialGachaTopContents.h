#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/gacha/GachaTopContents.h"

namespace Fenwaro::Scenes::Tutorial {
class GachaTopContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::GachaTopContents> : ContentsInfoOf<GachaTopContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's gacha top: the stone gacha's row lit and the only one that acts, every tab locked, no
// message of the offer.
class GachaTopContents : public Menu::ContentsAreaCreateHelper<GachaTopContents, Menu::GachaTopContents> {
public:
    static constexpr int kStoneRow = 1;

    void initContents() override;
    void onFinishEnterAnimation() override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
};

}  // namespace Fenwaro::Scenes::Tutorial
