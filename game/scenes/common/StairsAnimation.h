#pragma once

#include <vector>

namespace engine {
class Node;
}

namespace Fenwaro::Scenes {

// Slides nodes sideways by 1200 points one after another, like steps: node i starts after
// i x (total - moveTime) / (count - 1) seconds and moves for moveTime seconds, leftwards when
// `fromRight`. With `preShift` each node is first put 1200 points the other way, so the row slides in
// from off-screen. A lone node starts at once.
void runStairsAnimation(const std::vector<engine::Node*>& nodes, bool fromRight, float total, float moveTime,
                        bool preShift);

}  // namespace Fenwaro::Scenes
