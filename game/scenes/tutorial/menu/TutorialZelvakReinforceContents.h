#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceContents.h"

namespace Fenwaro::Scenes::Tutorial {
class ZelvakReinforceContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::ZelvakReinforceContents> : ContentsInfoOf<ZelvakReinforceContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's reinforce page: first an empty material slot is lit, then the reinforce button; the
// reinforcement moves the tutorial to progress 6 and plays the tutorial's result scene, after which the
// page comes back pointing at the quest tab. Nothing else on it acts.
class ZelvakReinforceContents
    : public Menu::ContentsAreaCreateHelper<ZelvakReinforceContents, Menu::ZelvakReinforceContents> {
public:
    static constexpr int kProgressReinforced = 6;
    // From the visible centre: the material slot box's lower-left corner, the button's rectangle.
    static constexpr engine::Vec2 kMaterialBox{-293, 338};
    static constexpr float kMaterialArrowY = 445;
    static constexpr engine::Rect kButtonRect{-73, 280, 146, 42};
    static constexpr float kButtonArrowY = 322;
    static constexpr float kMessageY = 800;
    static constexpr const char* kMaterialMessage =
        "次にそざいゼルバクを選ぶよ！さっき獲得した火の玉を合成しよう！";
    static constexpr const char* kReinforcedMessage =
        "見事レベルアップしたね！チュートリアル最後のクエストに進もう！";

    // Progress 6 or more: the tutorial's reinforcement is done.
    static bool isReinforced();

    using Menu::ZelvakReinforceContents::initContents;
    void initContents(int baseId, const std::vector<int>& materialIds, int money, int gain) override;
    void onFinishEnterAnimation() override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;

    void onIconTapped(ZelvakIcon* icon) override;
    void onIconLongTapped(ZelvakIcon*) override {}
    void onTapReinforce() override;
    void changeContents() override {}

private:
    // Too little money for the materials: the tutorial lets the player go on to the last quest.
    void showNoMoneyEscape();
};

}  // namespace Fenwaro::Scenes::Tutorial
