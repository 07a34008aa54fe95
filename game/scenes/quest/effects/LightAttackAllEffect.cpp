/*
 * Plays one stretched ThunderEffect and then up to eight small ones in three waves. init builds
 * them all hidden, and run, which relies on mBig being there, starts a separate timer on each.
 */
#include "game/scenes/quest/effects/LightAttackAllEffect.h"

#include "engine/actions/Actions.h"
#include "game/data/sound_names/SoundNames.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

namespace {
struct Small {
    int group;
    engine::Vec2 position;
};
constexpr Small kSmall[] = {
    {0, {72, 36}},  {0, {180, 0}}, {0, {684, 0}},  {1, {0, 36}},
    {1, {468, 36}}, {1, {720, 0}}, {2, {36, -72}}, {2, {468, 72}},
};
// Indexed by Small::group, so a group must stay within 0 to 2. The last wave strikes at 1.0 s and
// its bolts have faded 0.44 s later, within the 1.5 s of getAnimTime.
constexpr float kGroupAt[3] = {0.81f, 0.91f, 1.0f};
constexpr float kBigAt = 0.16f;
constexpr float kThunderWidth = 326;
}  // namespace

bool LightAttackAllEffect::init() {
    if (!engine::Layer::init()) return false;
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_EntireAttackLight);
    setContentSize({720, 360});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    const float w = getContentSize().width;
    mBig = ThunderEffect::create(true);
    if (!mBig) return false;
    // Stretches the 326 wide strike over the full row: 720 / 326 is about 2.21.
    mBig->setScaleX(w / kThunderWidth);
    mBig->setPosition(w / 2, 0);
    mBig->setVisible(false);
    addChild(mBig);
    for (const Small& s : kSmall) {
        ThunderEffect* t = ThunderEffect::create(false);
        if (!t) continue;  // a missing small strike is left out
        t->setPosition(s.position);
        t->setVisible(false);
        addChild(t);
        mSmall.emplace_back(s.group, t);
    }
    return true;
}

void LightAttackAllEffect::run() {
    auto strikeAfter = [](ThunderEffect* t, float seconds) {
        // Showing the layer early reveals nothing, because its sprites stay hidden until strike
        // shows them.
        t->setVisible(true);
        t->runAction(engine::Sequence::create(
            {engine::DelayTime::create(seconds), engine::CallFunc::create([t] { t->strike(); })}));
    };
    strikeAfter(mBig.get(), kBigAt);
    for (auto& [group, thunder] : mSmall)
        strikeAfter(thunder.get(), kGroupAt[group]);
}

}  // namespace Fenwaro::Scenes::Quest
