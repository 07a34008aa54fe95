#include "game/scenes/common/StairsAnimation.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace Fenwaro::Scenes {

namespace {
constexpr float kDistance = 1200;
}

void runStairsAnimation(const std::vector<engine::Node*>& nodes, bool fromRight, float total, float moveTime,
                        bool preShift) {
    const engine::Vec2 move(fromRight ? -kDistance : kDistance, 0);
    // One node has no steps between it and the next: it starts at once instead of dividing by zero.
    const float step = nodes.size() > 1 ? (total - moveTime) / static_cast<float>(nodes.size() - 1) : 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        engine::Node* node = nodes[i];
        if (!node) continue;
        if (preShift) node->setPosition(node->getPosition() - move);
        node->runAction(engine::Sequence::create({engine::DelayTime::create(step * static_cast<float>(i)),
                                                  engine::MoveBy::create(moveTime, move)}));
    }
}

}  // namespace Fenwaro::Scenes
