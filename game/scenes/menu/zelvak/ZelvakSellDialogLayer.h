#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
}

namespace Fenwaro::Scenes::Menu {

// The sell confirmation's content: the chosen creatures' icons, the price, "はい" and "いいえ".
class ZelvakSellDialogLayer : public engine::Layer {
public:
    enum Tag : int { PanelTag = 1, PriceTag = 18, YesTag = 21, NoTag = 22, HolderTag = 28 };

    static ZelvakSellDialogLayer* create();
    bool init() override;

    engine::ControlButton* getYesButton() const;
    engine::ControlButton* getNoButton() const;
    // Shows the icons of the chosen creatures, five to a row, and the price.
    void changeIcon(const std::vector<int>& userZelvakIds, int price);
    engine::Node* getIconHolder() const;

private:
    engine::Node* mLayout = nullptr;
};

namespace ZelvakSellDialogLayerUI {
engine::Node* createLayoutNode();
}

}  // namespace Fenwaro::Scenes::Menu
