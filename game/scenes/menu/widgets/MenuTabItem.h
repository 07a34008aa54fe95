#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes::Menu {

// One icon of the menu's tab bar, 114 x 110 and placed by its centre. Unselected it lies flattened;
// selected it pops up with a ring burst, then two light streaks sweep across it every 2.766 s.
class MenuTabItem : public engine::Layer {
public:
    enum ItemType { Home = 0, Quest = 1, Zelvak = 2, Shop = 3, Gacha = 4, Friend = 5 };
    static constexpr int kItemCount = 6;

    static constexpr int kBaseTag = 0;
    static constexpr int kBodyTag = 1;
    static constexpr int kFrameTag = 2;
    static constexpr int kIconTag = 3;
    static constexpr int kRingTag = 4;
    static constexpr int kFirstFlashTag = 5;
    static constexpr int kSecondFlashTag = 6;
    static constexpr int kFlashSpriteTag = 7;
    static constexpr float kFlashPeriod = 2.766f;

    static MenuTabItem* createWithItemType(ItemType type);
    bool initWithItemType(ItemType type);

    void runSelectedAnimation();
    void runUnselectedAnimation();
    void runFlashAnimation();
    void stopFlashAnimation();

    static std::string getMenuTabItemImageSpriteFrameName(ItemType type);
    ItemType getItemType() const { return mType; }

    MenuTabItem() = default;

private:
    engine::Node* base() const { return getChildByTag(kBaseTag); }
    engine::Node* body() const { return getChildByTag(kBodyTag); }

    ItemType mType = Home;
};

}  // namespace Fenwaro::Scenes::Menu
