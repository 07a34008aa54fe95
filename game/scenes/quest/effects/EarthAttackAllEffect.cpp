/*
 * Prepares a cloud and a table of rocks in init, all hidden, and animates them from a common start
 * in run, which relies on init having returned true. The cloud follows one long sequence of 1.22
 * s, while each rock waits for its own table time and bursts for 0.15 s, the last ending at 1.06
 * s. Both fit in the 1.3 s of getAnimTime.
 */
#include "game/scenes/quest/effects/EarthAttackAllEffect.h"

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/actions/Ease.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/effects/EffectSprites.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

namespace {
// Positions are in layer coordinates and may lie outside the 720 x 360 box, as x 817 and y 387 do.
struct Rock {
    engine::Vec2 position;
    bool mirrored;
    float scale;
    float at;  // seconds into the run
};
constexpr Rock kRockTable[EarthAttackAllEffect::kRocks] = {
    {{91, 387}, false, 1.2f, 0.31f},   {{233, 193}, true, 0.56f, 0.34f}, {{260, 280}, false, 0.97f, 0.41f},
    {{407, 345}, true, 0.37f, 0.47f},  {{530, 201}, true, 0.85f, 0.59f}, {{454, 331}, false, 0.56f, 0.63f},
    {{495, 280}, false, 0.97f, 0.69f}, {{617, 385}, true, 0.92f, 0.72f}, {{817, 285}, true, 1.26f, 0.91f},
};
}  // namespace

bool EarthAttackAllEffect::init() {
    if (!engine::Layer::init()) return false;
    setContentSize({720, 360});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = getContentSize();
    mCloud = EffectSprites::frameSprite("eff_3_2_01.png");
    if (!mCloud) return false;
    mCloud->setPosition(0.75f * size.width, 0.5f * size.height);
    mCloud->setScale(0);
    mCloud->setVisible(false);
    addChild(mCloud, 1);
    for (int i = 0; i < kRocks; ++i) {
        const Rock& r = kRockTable[i];
        engine::Sprite* rock = EffectSprites::frameSprite("eff_3_2_04.png");
        if (!rock) return false;
        rock->setAnchorPoint({0.5f, 0.5f});
        rock->setPosition(r.position);
        // A negative x scale mirrors the picture, so one frame serves both kinds of rock.
        rock->setScale(r.mirrored ? -r.scale : r.scale, r.scale);
        rock->setVisible(false);
        addChild(rock, 2);
        mRocks[static_cast<std::size_t>(i)] = rock;
    }
    return true;
}

void EarthAttackAllEffect::run() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_EntireAttackEarth);
    const float w = getContentSize().width, h = getContentSize().height;
    mCloud->runAction(engine::RepeatForever::create(engine::Animate::create(
        EffectSprites::frames({"eff_3_2_01.png", "eff_3_2_02.png", "eff_3_2_03.png"}), 0.03f)));
    mCloud->setVisible(true);
    mCloud->setOpacity(0);
    mCloud->setScale(3);
    // The cloud shrinks from scale 3 while fading in, sweeps from x 72 to 648 at height 270, then
    // grows and fades on its way back to the middle. The pulsing scales last 0.18 + 3 x 0.15 =
    // 0.63 s, just within the 0.66 s sweep they run beside.
    mCloud->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.06f),
        engine::Spawn::create({engine::FadeIn::create(0.22f), engine::ScaleTo::create(0.22f, 2),
                               engine::MoveTo::create(0.22f, {0.1f * w, 0.75f * h})}),
        engine::Spawn::create({
            engine::EaseInOut(engine::MoveTo::create(0.66f, {0.9f * w, 0.75f * h}), 2),
            engine::Sequence::create({
                engine::ScaleTo::create(0.18f, 1.5f, 2),
                engine::EaseInOut(engine::ScaleTo::create(0.15f, 2, 2), 2),
                engine::ScaleTo::create(0.15f, 1.5f, 2),
                engine::EaseInOut(engine::ScaleTo::create(0.15f, 2, 2), 2),
            }),
        }),
        engine::Spawn::create({engine::FadeOut::create(0.28f), engine::ScaleTo::create(0.28f, 3),
                               engine::MoveTo::create(0.28f, {0.5f * w, 0.75f * h})}),
        engine::Hide::create(),
    }));
    for (int i = 0; i < kRocks; ++i) {
        const Rock& r = kRockTable[i];
        engine::Sprite* rock = getRock(i);
        // The target must keep the mirrored sign, or the rock would turn over while growing: scale
        // 0.56 mirrored goes from -0.56 to -0.952 in x and from 0.56 to 0.952 in y.
        const float sx = r.mirrored ? -r.scale : r.scale;
        rock->runAction(engine::Sequence::create({
            engine::DelayTime::create(r.at),
            engine::Show::create(),
            engine::FadeTo::create(0, 255),
            engine::Spawn::create(
                {engine::ScaleTo::create(0.15f, 1.7f * sx, 1.7f * r.scale), engine::FadeOut::create(0.15f)}),
        }));
    }
}

void EarthAttackAllEffect::setGlobalZOrder(float z) {
    engine::Layer::setGlobalZOrder(z);
    // The cloud is null until init has created it.
    if (mCloud) mCloud->setGlobalZOrder(z);
}

}  // namespace Fenwaro::Scenes::Quest
