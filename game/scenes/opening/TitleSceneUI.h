#pragma once

namespace engine {
class ControlButton;
class Label;
class Node;
class Sprite;
}  // namespace engine

// The node tree of the title screen at 720 x 1280 design points.
namespace Fenwaro::Scenes::Opening::TitleSceneUI {

struct Nodes {
    engine::Node* root = nullptr;  // 720 x 1280, anchor at its centre
    engine::ControlButton* startButton = nullptr;
    engine::Sprite* pulse = nullptr;                       // the start button's frame over it, pulsing
    engine::ControlButton* dataMigrationButton = nullptr;  // "引き継ぎ"
    engine::Node* infoLayer = nullptr;
    engine::Label* idLabel = nullptr;
    engine::Label* versionLabel = nullptr;
};

Nodes build();

}  // namespace Fenwaro::Scenes::Opening::TitleSceneUI
