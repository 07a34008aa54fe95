#pragma once

#include <array>

namespace engine {
class ControlButton;
class Label;
class Node;
}  // namespace engine

// The node tree of the device-change screen at 720 x 1280 design points: the background, the back
// button and four layers (start, guide, input, confirmation), each under its own tag.
namespace Fenwaro::Scenes::Opening::DataMigrationSceneUI {

inline constexpr int kLayerCount = 4;
// Root tags of the layers, in layer order.
inline constexpr std::array<int, kLayerCount> kLayerTags{3, 4, 5, 6};

struct Nodes {
    engine::Node* root = nullptr;  // 720 x 1280, anchor at its centre
    engine::ControlButton* backButton = nullptr;
    std::array<engine::Node*, kLayerCount> layers{};
    // Start layer.
    engine::ControlButton* guideButton = nullptr;
    engine::ControlButton* inputButton = nullptr;
    // Guide layer: the web view takes this node's size and position.
    engine::Node* webViewPlaceholder = nullptr;
    // Input layer: the edit boxes take these nodes' size and position, in the same parents.
    engine::Node* userIdPlaceholder = nullptr;
    engine::Node* codePlaceholder = nullptr;
    engine::ControlButton* confirmButton = nullptr;
    // Confirmation layer.
    engine::Label* idValue = nullptr;
    engine::Label* nameValue = nullptr;
    engine::Label* levelValue = nullptr;
    engine::Label* stonesValue = nullptr;
    engine::ControlButton* yesButton = nullptr;
    engine::ControlButton* noButton = nullptr;
};

Nodes build();

}  // namespace Fenwaro::Scenes::Opening::DataMigrationSceneUI
