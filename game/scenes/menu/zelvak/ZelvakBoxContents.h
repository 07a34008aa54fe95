#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakGridContents.h"

namespace engine {
class Sprite;
}

namespace Fenwaro::Scenes::Menu {

// Every owned creature and the empty places up to the box's capacity, with the count.
class ZelvakBoxContents : public ContentsAreaCreateHelper<ZelvakBoxContents, ZelvakGridContents> {
public:
    void initContents() override;
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon* icon) override { onZelvakIconTapped(icon); }
    std::string getCountText() const;
};

// The count panel the box and the encyclopedia share: "pane_zelvik_007.png" with its label (tag 2).
namespace ZelvakCountPanelUI {
inline constexpr int kSpriteTag = 1, kLabelTag = 2;
engine::Node* createLayoutNode(const std::string& text);
}  // namespace ZelvakCountPanelUI

}  // namespace Fenwaro::Scenes::Menu
