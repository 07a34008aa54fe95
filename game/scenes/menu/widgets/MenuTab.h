#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/scenes/menu/widgets/MenuTabItem.h"

namespace Fenwaro::Scenes::Menu {

// The menu's tab bar controller: puts one MenuTabItem over each of the six transparent tab buttons of
// the bar's background (tags 15 .. 20) and switches which one looks selected. The menu scene owns it.
class MenuTab {
public:
    static constexpr int kFirstButtonTag = 15;
    static constexpr int kFirstItemTag = 1000;

    explicit MenuTab(engine::Node* tabBackground);

    MenuTabItem* getItem(MenuTabItem::ItemType type) const;
    // That item selected, every other one unselected, in item order.
    void itemCallback(MenuTabItem::ItemType type);

private:
    engine::RefPtr<engine::Node> mTabBackground;
};

}  // namespace Fenwaro::Scenes::Menu
