#pragma once

namespace engine {
class ControlButton;
class Node;
}  // namespace engine

// The node tree of the terms screen at 720 x 1280 design points.
namespace Fenwaro::Scenes::Opening::UserPolicySceneUI {

inline constexpr int kWebViewTag = 100;

struct Nodes {
    engine::Node* root = nullptr;                   // 720 x 1280, anchor at its centre
    engine::ControlButton* policyButton = nullptr;  // "利用規約"
    engine::ControlButton* noButton = nullptr;      // "同意しない"
    engine::ControlButton* yesButton = nullptr;     // "同意する"
    // The layer over the screen that shows the terms; the web view goes in here.
    engine::Node* termsLayer = nullptr;
    engine::Node* webViewPlaceholder = nullptr;    // the web view takes its size and position
    engine::ControlButton* closeButton = nullptr;  // "戻る"
    engine::ControlButton* tapBlock = nullptr;     // over everything, disabled at first
};

Nodes build();

}  // namespace Fenwaro::Scenes::Opening::UserPolicySceneUI
