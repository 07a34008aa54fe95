#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceMaterialSelectContents.h"

namespace Fenwaro::Scenes::Tutorial {
class ZelvakReinforceMaterialSelectContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::ZelvakReinforceMaterialSelectContents>
    : ContentsInfoOf<ZelvakReinforceMaterialSelectContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's material choice: only the player's newest creature (the material just won) acts; it
// is chosen and the reinforce page comes back with it at once.
class ZelvakReinforceMaterialSelectContents
    : public Menu::ContentsAreaCreateHelper<ZelvakReinforceMaterialSelectContents,
                                            Menu::ZelvakReinforceMaterialSelectContents> {
public:
    // The lower-left corner of the spotlight box from the visible centre, and its arrow's height.
    static constexpr engine::Vec2 kBox{207, 734};
    static constexpr float kArrowY = 841;

    using Menu::ZelvakReinforceMaterialSelectContents::initContents;
    void initContents(int baseId, const std::vector<int>& chosenIds) override;
    void onFinishEnterAnimation() override;
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon*) override {}
    void onTapOK() override {}
    void onTapClear() override {}
};

}  // namespace Fenwaro::Scenes::Tutorial
