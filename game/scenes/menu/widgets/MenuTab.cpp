/*
 * Lays one item over each button of the tab bar and finds the items again by tag, keeping no list
 * of its own. The constructor gives out the tags that getItem computes, and itemCallback reaches
 * the items through getItem.
 */
#include "game/scenes/menu/widgets/MenuTab.h"

#include <string>

#include "engine/base/Log.h"

namespace Fenwaro::Scenes::Menu {

MenuTab::MenuTab(engine::Node* tabBackground) : mTabBackground(tabBackground) {
    for (int i = 0; i < MenuTabItem::kItemCount; ++i) {
        MenuTabItem* item = MenuTabItem::createWithItemType(static_cast<MenuTabItem::ItemType>(i));
        // Item 3, for example, takes the place of the button tagged 18 and gets tag 1003. If the
        // button is missing, the item is still added, just not positioned.
        if (engine::Node* button = tabBackground->getChildByTag(kFirstButtonTag + i))
            item->setPosition(button->getPosition());
        else
            engine::logOnce(engine::LogLevel::Warning, "menu_tab_button_" + std::to_string(i),
                            "menu tab: the bar has no button tagged " + std::to_string(kFirstButtonTag + i));
        tabBackground->addChild(item, 0, kFirstItemTag + i);
    }
}

MenuTabItem* MenuTab::getItem(MenuTabItem::ItemType type) const {
    // The cast is unchecked, so tags 1000 to 1005 under the bar must belong to MenuTabItems only.
    return static_cast<MenuTabItem*>(mTabBackground->getChildByTag(kFirstItemTag + type));
}

void MenuTab::itemCallback(MenuTabItem::ItemType type) {
    if (MenuTabItem* selected = getItem(type)) selected->runSelectedAnimation();
    for (int i = 0; i < MenuTabItem::kItemCount; ++i) {
        if (i == type) continue;
        if (MenuTabItem* item = getItem(static_cast<MenuTabItem::ItemType>(i)))
            item->runUnselectedAnimation();
    }
}

}  // namespace Fenwaro::Scenes::Menu
