#pragma once

#include "engine/base/Geometry.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceBaseSelectContents.h"

namespace Fenwaro::Scenes::Tutorial {
class ZelvakReinforceBaseSelectContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::ZelvakReinforceBaseSelectContents>
    : ContentsInfoOf<ZelvakReinforceBaseSelectContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's reinforce base choice: only the player's first creature acts, lit and named.
class ZelvakReinforceBaseSelectContents
    : public Menu::ContentsAreaCreateHelper<ZelvakReinforceBaseSelectContents,
                                            Menu::ZelvakReinforceBaseSelectContents> {
public:
    // The lower-left corner of the spotlight box from the visible centre, and its arrow's height.
    static constexpr engine::Vec2 kBox{-313, 734};
    static constexpr float kArrowY = 841;
    static constexpr float kMessageY = 400;
    static constexpr const char* kMessage = "強化するゼルバクを選ぼう！今回は%sを強化するよ！";

    void initContents() override;
    void onFinishEnterAnimation() override;
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon*) override {}
};

}  // namespace Fenwaro::Scenes::Tutorial
