/*
 * Builds the still, hidden layout that the reveal card animates: a base for the creature and three
 * rarity banners stacked at the same place. The card finds these nodes by tag, fills the base and
 * makes at most one banner visible.
 */
#include "game/scenes/common/GetZelvakLayerUI.h"

#include <initializer_list>
#include <utility>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Gacha {

namespace {

// Each part gives a picture and its x inside the 720-wide banner; y 100 is the middle of its 200
// height. The positions are fixed, so a picture that cannot be made leaves a gap and does not
// shift its neighbours.
engine::Node* createBanner(int tag, std::initializer_list<std::pair<const char*, float>> parts) {
    engine::Layer* banner = engine::Layer::create();
    banner->setContentSize({720, 200});
    banner->setIgnoreAnchorPointForPosition(false);
    banner->setAnchorPoint({0.5f, 0.5f});
    banner->setPosition({360, 960});
    banner->setTag(tag);
    // Hidden until the card picks the banner that matches the rarity.
    banner->setVisible(false);
    for (const auto& [frame, x] : parts) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        if (!sprite) continue;
        sprite->setPosition({x, 100});
        banner->addChild(sprite);
    }
    return banner;
}

}  // namespace

engine::Node* GetZelvakLayerUI::createLayoutNode() {
    engine::Node* node = engine::Node::create();
    node->setContentSize({720, 1280});
    node->setIgnoreAnchorPointForPosition(false);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition({360, 640});

    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName("transparent1x1.png");
    // The card adds the creature to this node without a null check, so a base must exist even when
    // the picture does not.
    if (!base) base = engine::Sprite::create();
    base->setPosition({360, 538});
    base->setTag(kZelvakBaseTag);
    node->addChild(base);

    node->addChild(createBanner(kBannerThreeTag, {{"item_rare_a_02.png", 252}, {"item_rare_a_03.png", 468}}));
    // The parts are spaced evenly around x 360: three sit 180 apart here, the two of the lower
    // banner 216 apart, and the four of the higher one 172.8 apart, from 100.8 to 619.2.
    node->addChild(createBanner(
        kBannerFourTag,
        {{"item_rare_a_01.png", 180}, {"item_rare_a_02.png", 360}, {"item_rare_a_03.png", 540}}));
    node->addChild(createBanner(kBannerFiveTag, {{"item_rare_b_01.png", 100.8f},
                                                 {"item_rare_b_02.png", 273.6f},
                                                 {"item_rare_b_03.png", 446.4f},
                                                 {"item_rare_b_04.png", 619.2f}}));
    return node;
}

}  // namespace Fenwaro::Scenes::Gacha
