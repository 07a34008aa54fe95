/*
 * Builds hidden sprites in init and plays a fixed timeline over them in run, so run needs an init
 * that returned true. The core and each bolt carry their own actions, which start together, so the
 * times count from the call to run. The core's sequence ends after 1.22 s and the last bolt hides
 * at 1.19 s, inside the 1.5 s of getAnimTime; the frame loops have no end of their own.
 */
#include "game/scenes/quest/effects/DarknessAttackAllEffect.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/base/Random.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/effects/EffectSprites.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

namespace {
// The group is an index into kFlashes, so it must stay within 0 to 3.
struct Bolt {
    int group;
    engine::Vec2 position;
    float rotation;
};
constexpr Bolt kBoltTable[DarknessAttackAllEffect::kBolts] = {
    {0, {360, 180}, 60},  {0, {330, 200}, 220}, {0, {370, 200}, 280}, {1, {400, 180}, 0},
    {1, {230, 120}, 160}, {2, {330, 180}, 130}, {2, {340, 200}, 250}, {3, {360, 180}, 340},
    {3, {450, 120}, 40},  {3, {230, 200}, 190},
};
// When each group flashes, seconds into the run.
const std::vector<float> kFlashes[4] = {{0.41f, 0.63f}, {0.78f, 1.03f}, {0.31f, 0.53f, 1.0f}, {0.28f, 0.72f}};
// Times in a group must ascend by at least this length, since run turns the gaps into delays:
// group 0 hides at 0.41 + 0.16 = 0.57 and waits 0.06 for its flash at 0.63.
constexpr float kFlashLength = 0.16f;
const std::vector<std::string> kBoltFrames = {"eff_5_2_04.png", "eff_5_2_05.png", "eff_5_2_06.png",
                                              "eff_5_2_07.png"};
}  // namespace

bool DarknessAttackAllEffect::init() {
    if (!engine::Layer::init()) return false;
    setContentSize({720, 360});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    mCore = EffectSprites::frameSprite("eff_5_2_01.png");
    if (!mCore) return false;
    mCore->setPosition(360, 180);
    mCore->setScale(0);
    mCore->setVisible(false);
    addChild(mCore, 1);
    for (int i = 0; i < kBolts; ++i) {
        const Bolt& b = kBoltTable[i];
        engine::Sprite* bolt = EffectSprites::frameSprite(EffectSprites::pickOne(kBoltFrames));
        if (!bolt) return false;
        // The left middle sits on the table position, so the rotation swings the bolt about that
        // end.
        bolt->setAnchorPoint({0, 0.5f});
        bolt->setPosition(b.position);
        bolt->setRotation(b.rotation);
        bolt->setVisible(false);
        addChild(bolt, 2);
        mBolts[static_cast<std::size_t>(i)] = bolt;
    }
    return true;
}

void DarknessAttackAllEffect::run() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_EntireAttackDarkness);
    mCore->setVisible(true);
    mCore->runAction(engine::RepeatForever::create(engine::Animate::create(
        EffectSprites::frames({"eff_5_2_01.png", "eff_5_2_02.png", "eff_5_2_03.png"}), 0.3f)));
    // The core is already visible but has scale 0, so nothing shows until the jump to scale 1 at
    // 0.22 s.
    mCore->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.22f),
        engine::ScaleTo::create(0, 1),
        engine::DelayTime::create(0.03f),
        engine::ScaleTo::create(0, 4.75f),
        engine::ScaleTo::create(0.47f, 5),
        engine::Spawn::create({engine::ScaleTo::create(0.5f, 0), engine::FadeOut::create(0.5f)}),
    }));
    // One shuffle source for all the bolts, seeded through the game's random seam.
    std::mt19937 shuffle(engine::randomDeviceNext());
    for (int i = 0; i < kBolts; ++i) {
        engine::Sprite* bolt = getBolt(i);
        // Shuffling a copy leaves the shared frame list in its order.
        std::vector<std::string> order = kBoltFrames;
        std::shuffle(order.begin(), order.end(), shuffle);
        bolt->runAction(
            engine::RepeatForever::create(engine::Animate::create(EffectSprites::frames(order), 0.04f)));
        std::vector<engine::Action*> steps;
        // Holds the moment the steps built so far end, which makes each absolute flash time a
        // relative delay.
        float at = 0;
        for (float t : kFlashes[kBoltTable[i].group]) {
            steps.push_back(engine::DelayTime::create(t - at));
            steps.push_back(engine::Show::create());
            steps.push_back(engine::DelayTime::create(kFlashLength));
            steps.push_back(engine::Hide::create());
            at = t + kFlashLength;
        }
        bolt->runAction(engine::Sequence::create(steps));
    }
}

void DarknessAttackAllEffect::setGlobalZOrder(float z) {
    engine::Layer::setGlobalZOrder(z);
    if (mCore) mCore->setGlobalZOrder(z);
    for (auto& b : mBolts) {
        if (b) b->setGlobalZOrder(z);
    }
}

}  // namespace Fenwaro::Scenes::Quest
