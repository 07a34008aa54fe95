/*
 * Lines up three IceEffect fields and starts them from left to right. init places them hidden, and
 * run plays the sound, shows all three and staggers their start calls, so init must have succeeded
 * first.
 */
#include "game/scenes/quest/effects/WaterAttackAllEffect.h"

#include "engine/actions/Actions.h"
#include "game/data/sound_names/SoundNames.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

bool WaterAttackAllEffect::init() {
    if (!engine::Layer::init()) return false;
    setContentSize({720, 360});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    const float w = getContentSize().width;
    for (int i = 0; i < 3; ++i) {
        IceEffect* part = IceEffect::create();
        if (!part) return false;
        // Gives x = -40, 360 and 760. Each field is 400 wide and placed by its middle, so they
        // meet edge to edge and the outer two reach past the layer's sides.
        part->setPosition(w / 2 - 400 + 400.0f * static_cast<float>(i), 0);
        part->setVisible(false);
        addChild(part);
        mParts[static_cast<std::size_t>(i)] = part;
    }
    return true;
}

void WaterAttackAllEffect::run() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_EntireAttackWater);
    for (int i = 0; i < 3; ++i) {
        IceEffect* part = getPart(i);
        part->setVisible(true);
        if (i == 0) {
            part->start();
            continue;
        }
        // The waits are 0.0125 s and 0.025 s. The last field therefore ends at about 1.965 s,
        // inside the 2.0 s of getAnimTime.
        part->runAction(engine::Sequence::create({engine::DelayTime::create(0.0125f * static_cast<float>(i)),
                                                  engine::CallFunc::create([part] { part->start(); })}));
    }
}

void WaterAttackAllEffect::setGlobalZOrder(float z) {
    engine::Layer::setGlobalZOrder(z);
    for (auto& p : mParts) {
        if (p) p->setGlobalZOrder(z);
    }
}

}  // namespace Fenwaro::Scenes::Quest
