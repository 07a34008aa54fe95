#pragma once

#include <string>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/other/OtherLayoutContents.h"

namespace Fenwaro::Scenes::Menu {

// The player's id, which the support desk asks for.
class HomeOtherUserInfoContents
    : public ContentsAreaCreateHelper<HomeOtherUserInfoContents, OtherLayoutContents> {
public:
    static constexpr int kPlateTag = 7, kIdLabelTag = 8;

    void initContents() override;
    std::string getShownId() const;
};

namespace HomeOtherUserInfoContentsUI {
engine::Node* createLayoutNode();
}

}  // namespace Fenwaro::Scenes::Menu
