#pragma once

namespace engine {
class Node;
}

// The web page's layout: a full-screen node with the panel and the frame the web view fills.
namespace Fenwaro::Scenes::Menu::HomeOtherWebContentsUI {

engine::Node* createLayoutNode();

}  // namespace Fenwaro::Scenes::Menu::HomeOtherWebContentsUI
