#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/gacha/GachaZelvakStoneContents.h"

namespace Fenwaro::Scenes::Tutorial {
class GachaZelvakStoneContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::GachaZelvakStoneContents> : ContentsInfoOf<GachaZelvakStoneContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's stone gacha: the draw button lit; the paid draw finishes the tutorial and plays in the
// tutorial's gacha scene, which comes back here for the closing message and the normal menu.
class GachaZelvakStoneContents
    : public Menu::ContentsAreaCreateHelper<GachaZelvakStoneContents, Menu::GachaZelvakStoneContents> {
public:
    static constexpr const char* kFinishedMessage =
        "強力なゼルバクを手に入れたね、さっそくパーティに入れてみて、クエストから冒険に旅立とう！";
    static constexpr const char* kStonesShortMessage = "ゼルバク石が足りません";
    static constexpr float kFinishedDelay = 0.05f;
    // The home page with its start-up dialogs.
    static constexpr int kNormalMenuEntrance = 0;

    void initContents() override;
    void onFinishEnterAnimation() override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void replaceScene(const std::vector<int>& results, const std::vector<int>& discoveries) override;

    // The closing message, 0.05 s from now; its OK opens the normal menu at home.
    void showTutorialFinishedGacha();
    // The lit rectangle over the draw button: 2 points narrower and raised by 2.
    engine::Rect drawButtonSpotlight() const;

private:
    void showDrawButtonGuide();
    // The message shown 0.05 s from now over the menu; its OK ends the tutorial into the normal menu.
    void showClosingDialog(const char* message);
};

}  // namespace Fenwaro::Scenes::Tutorial
