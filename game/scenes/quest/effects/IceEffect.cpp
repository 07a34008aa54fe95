/*
 * Builds and plays one ice field. init makes seven sprites and leaves them flat: slot 0 is the
 * burst, slots 1 to 6 follow kSpikes one entry behind. start then gives each sprite a single timed
 * sequence, so init must have succeeded before it is called. The spikes grow at different times,
 * yet burst and spikes all leave together at kBreakAt.
 */
#include "game/scenes/quest/effects/IceEffect.h"

#include "engine/actions/Actions.h"
#include "game/scenes/quest/effects/EffectSprites.h"

namespace Fenwaro::Scenes::Quest {

namespace {
struct Spike {
    const char* frame;
    engine::Vec2 position;
    float rotation;
    float delay;  // before it grows
    float turn;   // while it breaks away
};
// The order here also sets the draw order, later spikes lying above earlier ones and above the
// burst.
constexpr Spike kSpikes[6] = {
    {"eff_2_2_02.png", {239, 18}, 0, 0.13f, -30},  {"eff_2_2_05.png", {92, 36}, 340, 0.69f, -30},
    {"eff_2_2_03.png", {128, 36}, 350, 0.72f, 30}, {"eff_2_2_04.png", {308, 36}, 15, 0.16f, 30},
    {"eff_2_2_01.png", {92, 54}, 320, 0.78f, 30},  {"eff_2_2_06.png", {308, 48}, 55, 0.81f, -30},
};
constexpr float kBreakAt = 1.47f;
}  // namespace

bool IceEffect::init() {
    if (!engine::Layer::init()) return false;
    setContentSize({400, 360});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0});
    engine::Sprite* burst = EffectSprites::frameSprite("eff_2_2_07.png");
    if (!burst) return false;
    burst->setAnchorPoint({0.5f, 0.5f});
    burst->setPosition(200, 30);
    burst->setScale(0);
    burst->setOpacity(200);
    addChild(burst, 1);
    mSprites[0] = burst;
    for (int k = 1; k < kSprites; ++k) {
        const Spike& s = kSpikes[k - 1];
        engine::Sprite* spike = EffectSprites::frameSprite(s.frame);
        if (!spike) return false;
        spike->setAnchorPoint({0.5f, 0});
        spike->setPosition(s.position);
        spike->setRotation(s.rotation);
        // Full width but no height, so the spike stays unseen until start stretches it up from its
        // bottom anchor.
        spike->setScale(1, 0);
        spike->setOpacity(200);
        addChild(spike, k + 1);
        mSprites[static_cast<std::size_t>(k)] = spike;
    }
    return true;
}

void IceEffect::start() {
    mSprites[0]->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.13f, 1),
        engine::DelayTime::create(1.34f),
        engine::FadeOut::create(0.2f),
    }));
    // The last wait makes up for each spike's own delay: with 0.81, 0.81 + 0.03 + 0.63 gives 1.47.
    // A delay above 1.44 would make that wait negative. Breaking away takes 0.47 s, the fade and
    // turn filling its last 0.376 s, so the field is gone at 1.94 s.
    for (int k = 1; k < kSprites; ++k) {
        const Spike& s = kSpikes[k - 1];
        engine::Sprite* spike = getSprite(k);
        const engine::Vec2 away = EffectSprites::axisOf(s.rotation) * (spike->getContentSize().height / 2);
        spike->runAction(engine::Sequence::create({
            engine::DelayTime::create(s.delay),
            engine::ScaleTo::create(0, 1, 0.5f),
            engine::DelayTime::create(0.03f),
            engine::ScaleTo::create(0, 1, 1),
            engine::DelayTime::create(kBreakAt - s.delay - 0.03f),
            engine::Spawn::create({
                engine::MoveBy::create(0.47f, away),
                engine::Sequence::create({
                    engine::DelayTime::create(0.094f),
                    engine::Spawn::create(
                        {engine::FadeOut::create(0.376f), engine::RotateBy::create(0.376f, s.turn)}),
                }),
            }),
        }));
    }
}

void IceEffect::setGlobalZOrder(float z) {
    engine::Layer::setGlobalZOrder(z);
    // The sprites get the same z as the layer; slots not filled by init are skipped.
    for (auto& s : mSprites) {
        if (s) s->setGlobalZOrder(z);
    }
}

}  // namespace Fenwaro::Scenes::Quest
