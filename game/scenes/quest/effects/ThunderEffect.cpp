/*
 * Builds and plays one lightning strike from four hidden sprites. initWithBig picks the pictures
 * and stacks the sprites on the layer's middle line, and strike runs them on parallel timers. The
 * fades leave bolt and flashes at zero opacity and nothing here restores it, so an instance is
 * good for one strike.
 */
#include "game/scenes/quest/effects/ThunderEffect.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "game/scenes/quest/effects/EffectSprites.h"

namespace Fenwaro::Scenes::Quest {

namespace {
// The big bolt's picture is in this list too, so a small strike can also draw it.
const std::vector<std::string> kBolts = {"eff_4_2_03.png", "eff_4_2_04.png", "eff_4_2_06.png",
                                         "eff_4_2_09.png"};
const std::vector<std::string> kFlashes = {"eff_4_2_01.png", "eff_4_2_02.png", "eff_4_2_05.png",
                                           "eff_4_2_07.png", "eff_4_2_08.png", "eff_4_2_10.png"};
// Serves twice: one entry is the first picture of the ground sprite, and the whole list, in this
// order, is its animation in strike.
const std::vector<std::string> kGround = {"eff_4_2_11.png", "eff_4_2_12.png", "eff_4_2_13.png",
                                          "eff_4_2_14.png", "eff_4_2_15.png"};
}  // namespace

bool ThunderEffect::initWithBig(bool big) {
    if (!engine::Layer::init()) return false;
    setContentSize({326, 360});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0});
    mBolt = EffectSprites::frameSprite(big ? kBigBoltFrame : EffectSprites::pickOne(kBolts));
    // Each flash makes its own pick, so both can end up with the same picture.
    for (auto& f : mFlashes)
        f = EffectSprites::frameSprite(EffectSprites::pickOne(kFlashes));
    mGround = EffectSprites::frameSprite(EffectSprites::pickOne(kGround));
    // Has to come before the set-up below, which uses all four pointers unchecked.
    if (!mBolt || !mFlashes[0] || !mFlashes[1] || !mGround) return false;
    for (engine::Sprite* s : {mBolt.get(), mFlashes[0].get(), mFlashes[1].get()}) {
        s->setAnchorPoint({0.5f, 0});
        s->setPosition(163, 80);
        s->setVisible(false);
        addChild(s);
    }
    mGround->setAnchorPoint({0.5f, 0});
    mGround->setPosition(163, 0);
    mGround->setVisible(false);
    addChild(mGround);
    return true;
}

// The bolt stands for 0.16 s; as it starts to fade the flashes appear and fade with it, all ending
// at 0.44 s. The ground animation starts at once and hides itself after its last frame.
void ThunderEffect::strike() {
    mBolt->setVisible(true);
    mBolt->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.16f), engine::FadeOut::create(0.28f)}));
    for (auto& f : mFlashes) {
        f->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.16f), engine::Show::create(), engine::FadeOut::create(0.28f)}));
    }
    mGround->setVisible(true);
    mGround->runAction(engine::Sequence::create(
        {engine::Animate::create(EffectSprites::frames(kGround), 0.032f), engine::Hide::create()}));
}

void ThunderEffect::setGlobalZOrder(float z) {
    engine::Layer::setGlobalZOrder(z);
    for (engine::Sprite* s : {mBolt.get(), mFlashes[0].get(), mFlashes[1].get(), mGround.get()}) {
        if (s) s->setGlobalZOrder(z);
    }
}

}  // namespace Fenwaro::Scenes::Quest
