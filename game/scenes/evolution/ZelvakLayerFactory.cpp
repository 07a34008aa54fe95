/*
 * Builds the old creature's glow: copies of one picture stand on the same spot, and the faint ones
 * pulse around the opaque one. create makes the sprites, gives them their actions and gathers them
 * in a layer of the window's size. Sprites, actions and table rows are matched by index, so their
 * order must agree.
 */
#include "game/scenes/evolution/ZelvakLayerFactory.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/ZelvakPictures.h"

namespace Fenwaro::Scenes::Evolution {

const ZelvakLayerFactory::Copy& ZelvakLayerFactory::copy(int index) {
    static constexpr std::array<Copy, kCopies> kTable = {{
        {100, 1.333f, 10, 1.5f, 1.2f},
        {255, -1, 0, 1, 1},
        {100, 1.666f, 3, 1.5f, 1.2f},
    }};
    return kTable.at(static_cast<std::size_t>(index));
}

std::vector<engine::Sprite*> ZelvakLayerFactory::createNodes(int zelvakId) {
    std::vector<engine::Sprite*> nodes;
    const float x = engine::Director::getInstance()->getWinSize().width / 2;
    for (int i = 0; i < kCopies; ++i) {
        engine::Sprite* sprite = createZelvakSprite(zelvakId);
        // One failed picture fails the whole set; create relies on getting either all copies or an
        // empty vector when it indexes by copy.
        if (!sprite) return {};
        sprite->setOpacity(static_cast<std::uint8_t>(copy(i).opacity));
        // With the anchor at the bottom centre, scaling grows the picture upward from the floor
        // line instead of around its middle.
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition({x, kFloorY});
        nodes.push_back(sprite);
    }
    return nodes;
}

engine::Action* ZelvakLayerFactory::createAction(int index) {
    const Copy& c = copy(index);
    // A negative delay marks the copy that stays still. Copy 0 waits 1.333 s, scales to 1.5 and
    // 1.2 ten times, then settles at 1: 21 steps of kPulseStepSeconds after the wait.
    if (c.delay < 0) return nullptr;
    engine::Action* pulse =
        engine::Sequence::create({engine::ScaleTo::create(kPulseStepSeconds, c.firstScale),
                                  engine::ScaleTo::create(kPulseStepSeconds, c.secondScale)});
    return engine::Sequence::create({engine::DelayTime::create(c.delay),
                                     engine::Repeat::create(pulse, c.repeats),
                                     engine::ScaleTo::create(kPulseStepSeconds, 1)});
}

engine::Layer* ZelvakLayerFactory::createLayer(const std::vector<engine::Sprite*>& nodes) {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(engine::Director::getInstance()->getWinSize());
    for (engine::Sprite* node : nodes)
        layer->addChild(node);
    return layer;
}

engine::Layer* ZelvakLayerFactory::create(int zelvakId) {
    std::vector<engine::Sprite*> nodes = createNodes(zelvakId);
    if (nodes.empty()) return nullptr;
    for (int i = 0; i < kCopies; ++i)
        if (engine::Action* action = createAction(i)) nodes[static_cast<std::size_t>(i)]->runAction(action);
    return createLayer(nodes);
}

}  // namespace Fenwaro::Scenes::Evolution
