#pragma once

#include <functional>

namespace engine {
class Node;
}

namespace demos {

// Steps a demo by hand: a tap, space or return calls `step(1)`, the back key `step(-1)`. The listeners
// belong to `owner`.
void addStepControls(engine::Node* owner, std::function<void(int)> step);

}  // namespace demos
