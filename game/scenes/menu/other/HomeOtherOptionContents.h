#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/other/OtherLayoutContents.h"

namespace Fenwaro::Scenes::Menu {

// The game options: music and sound effects on and off.
class HomeOtherOptionContents
    : public ContentsAreaCreateHelper<HomeOtherOptionContents, OtherLayoutContents> {
public:
    static constexpr int kBGMOnTag = 7, kBGMOffTag = 8, kSEOnTag = 9, kSEOffTag = 10;
    static constexpr float kMenuMusicVolume = 0.3f;

    void initContents() override;
    // The button of each row's current setting is white and disabled, the other grey and enabled.
    void changeButtonStatus();
    void onTapBGMOn();
    void onTapBGMOff();
    void onTapSEOn();
    void onTapSEOff();

    engine::Node* button(int tag) const;
};

namespace HomeOtherOptionContentsUI {
engine::Node* createLayoutNode(HomeOtherOptionContents* page);
}

}  // namespace Fenwaro::Scenes::Menu
