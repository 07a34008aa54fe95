#pragma once

#include "game/scenes/menu/scene/MenuDialogLayerBase.h"

namespace Fenwaro::Scenes::Menu {

// The notices panel of the menu's start-up chain: "お知らせ" over a web area (tag 5) where the menu puts
// a web view with the notices, and "はい" (tag 4).
class MenuNotificationDialogLayer : public MenuDialogLayerBase {
public:
    static constexpr int kPlateTag = 2;
    static constexpr int kTitleTag = 3;
    static constexpr int kOkTag = 4;
    static constexpr int kWebAreaTag = 5;
    static constexpr int kWebViewTag = 0;

    static MenuNotificationDialogLayer* create();
    bool init() override;

    engine::Node* getWebArea() const;
};

}  // namespace Fenwaro::Scenes::Menu
