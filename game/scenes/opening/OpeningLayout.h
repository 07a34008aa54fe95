#pragma once

namespace engine {
class Node;
}

// Layout pieces of the account screens (user creation, device change).
namespace Fenwaro::Scenes::Opening::Layout {

// The background on a 720 x 1280 `root`: the two mirrored halves and the header plate.
void addPaneBackground(engine::Node* root);
// Whether a dialog is open over the scene that holds `screen` (a screen layer of that scene).
bool hasOpenDialog(const engine::Node* screen);

}  // namespace Fenwaro::Scenes::Opening::Layout
