#pragma once

#include "game/scenes/menu/widgets/MenuTabItem.h"

namespace engine {
class Node;
}

namespace Fenwaro::Scenes::Menu {

// The menu frame's operations a page uses besides the page change: blocking taps, dialogs above the
// pages, the tab animation and the status-bar reloads. The menu scene implements it beside the
// manager interface; pages reach it through their manager, so a test can stand in for both.
class MenuFrameInterface {
public:
    virtual ~MenuFrameInterface() = default;

    virtual void tapBlockOn() = 0;
    virtual void tapBlockOff() = 0;
    // Adds `node` above the pages and the tab bar.
    virtual void addChildToFront(engine::Node* node) = 0;
    virtual void setTabItemSelected(MenuTabItem::ItemType item, bool selected) = 0;

    virtual void reloadUserData() = 0;
    virtual void reloadUserDataForQuestResult() = 0;
    virtual void reloadUserLevel(int level) = 0;
    virtual void reloadUserEXPGauge(float ratio) = 0;
    virtual void reloadUserZelvakStone(int stones) = 0;
    virtual void reloadUserStamina(int stamina) = 0;
};

}  // namespace Fenwaro::Scenes::Menu
