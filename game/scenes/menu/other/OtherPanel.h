#pragma once

#include <functional>
#include <string>

namespace engine {
class ControlButton;
class Label;
class Node;
class Scale9Sprite;
}  // namespace engine

// The panel the other pages share: a 720 x 1280 root whose layer (tag 1) holds a nine-slice panel with
// headers, texts and buttons.
namespace Fenwaro::Scenes::Menu::OtherPanel {

inline constexpr int kLayerTag = 1;
inline constexpr int kPanelTag = 2;
inline constexpr float kPanelWidth = 630;

// The root with its layer, and the panel of `height` centred at `centreY`, on the layer.
engine::Node* createRoot(float height, float centreY, engine::Scale9Sprite** panel);
// A heading plate titled `title` centred at y on the panel.
engine::Node* addHeader(engine::Node* panel, const std::string& title, float y);
// A black text of `fontSize` in a box of `box` at (x, y) on `parent`.
engine::Label* addText(engine::Node* parent, const std::string& text, float fontSize, float x, float y,
                       float boxWidth = 0, float boxHeight = 0);
// A "btn_008_normal.png" button titled `text` at (x, y) on `parent`, calling `action` when tapped.
engine::ControlButton* addButton(engine::Node* parent, const std::string& text, int tag, float x, float y,
                                 std::function<void()> action);

}  // namespace Fenwaro::Scenes::Menu::OtherPanel
