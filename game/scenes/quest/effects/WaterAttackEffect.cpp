/*
 * Plays six shards around the layer's centre. init lays them out flat and hidden from kShardTable,
 * and run walks the same table again for scale and direction, so table entry i and mShards[i] must
 * stay matched. The shards end faded out and run does not restore their opacity, so each instance
 * plays once.
 */
#include "game/scenes/quest/effects/WaterAttackEffect.h"

#include "engine/actions/Actions.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/effects/EffectSprites.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

namespace {
struct Shard {
    const char* frame;
    float scale, rotation;
    int z;
};
// The z values fall from 6 to 1, so earlier entries are drawn over later ones.
constexpr Shard kShardTable[WaterAttackEffect::kShards] = {
    {"eff_2_1_06.png", 1.0f, 165, 6},  {"eff_2_1_03.png", 0.6f, 230, 5}, {"eff_2_1_04.png", 0.65f, 110, 4},
    {"eff_2_1_02.png", 0.46f, 350, 3}, {"eff_2_1_05.png", 0.7f, 300, 2}, {"eff_2_1_01.png", 1.0f, 45, 1},
};
}  // namespace

bool WaterAttackEffect::init() {
    if (!engine::Layer::init()) return false;
    setContentSize({350, 350});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    for (int i = 0; i < kShards; ++i) {
        const Shard& s = kShardTable[i];
        engine::Sprite* shard = EffectSprites::frameSprite(s.frame);
        if (!shard) return false;
        // Anchored at the bottom on the centre point (175 is half of 350), so each shard grows
        // outward along its own rotation.
        shard->setAnchorPoint({0.5f, 0});
        shard->setPosition(175, 175);
        shard->setOpacity(200);
        shard->setRotation(s.rotation);
        shard->setScale(s.scale, 0);
        shard->setVisible(false);
        addChild(shard, s.z);
        mShards[static_cast<std::size_t>(i)] = shard;
    }
    return true;
}

void WaterAttackEffect::run() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_AttackWater);
    for (int i = 0; i < kShards; ++i) {
        const Shard& s = kShardTable[i];
        engine::Sprite* shard = getShard(i);
        // Taken from the unscaled height: a picture 200 high flies 150, whatever its scale.
        const float reach = 0.75f * shard->getContentSize().height;
        shard->setVisible(true);
        shard->setScale(s.scale, 0);
        // Half height is reached in 0.06 s, then the shard snaps to full height. With the 0.72 s
        // hold and the 0.3 s flight this adds up to the 1.08 s of getAnimTime, so change them
        // together.
        shard->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.06f, s.scale, s.scale / 2),
            engine::ScaleTo::create(0, s.scale, s.scale),
            engine::DelayTime::create(0.72f),
            engine::Spawn::create({engine::MoveBy::create(0.3f, EffectSprites::axisOf(s.rotation) * reach),
                                   engine::FadeOut::create(0.3f)}),
        }));
    }
}

void WaterAttackEffect::setGlobalZOrder(float z) {
    engine::Layer::setGlobalZOrder(z);
    for (auto& shard : mShards) {
        if (shard) shard->setGlobalZOrder(z);
    }
}

}  // namespace Fenwaro::Scenes::Quest
