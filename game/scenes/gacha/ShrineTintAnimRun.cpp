/*
 * Blackens the parts of the shrine and later tints them all back to white together, with one
 * shared walk choosing the nodes for both.
 */
#include "game/scenes/gacha/ShrineTintAnimRun.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace Fenwaro::Scenes::Gacha {

namespace {

// Visits two levels only; the shrine node itself and anything deeper are not touched. A null
// shrine does nothing.
void forEachPart(engine::Node* shrine, const std::function<void(engine::Node*)>& apply) {
    if (!shrine) return;
    for (engine::Node* child : shrine->getChildren()) {
        apply(child);
        for (engine::Node* grandchild : child->getChildren())
            apply(grandchild);
    }
}

}  // namespace

void ShrineTintAnimRun::init(engine::Node* shrine) {
    forEachPart(shrine, [](engine::Node* part) { part->setColor(engine::Color3B::black()); });
}

void ShrineTintAnimRun::run(engine::Node* shrine) {
    forEachPart(shrine, [](engine::Node* part) {
        part->runAction(engine::TintTo::create(kLightSeconds, 255, 255, 255));
    });
}

}  // namespace Fenwaro::Scenes::Gacha
