/*
 * Shows the party's HP as a bar and a number and plays the recovery, damage and withstand effects
 * on top. HP is held as an int here and passed on to both displays, so they move to the same
 * target. The gauge starts with a maximum of 0, so setMaxHP has to come before setHP or the HP is
 * clamped to 0. The animated calls return at once and leave the work to actions and to the child
 * widgets.
 */
#include "game/scenes/quest/widgets/PlayerHPGauge.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/scene/LabelBMFont.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/particles/QuestParticles.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/Animation.h"

namespace Fenwaro::Scenes::Quest {

namespace {
constexpr float kPopScale = 1.6f;
constexpr float kRecoveryJumpHeight = 25;
}  // namespace

void raisePopScale(NumericLabel& label) {
    if (label.getBaseScale() < kPopScale) label.setPopScale(kPopScale);
}

PlayerHPGauge* PlayerHPGauge::createWithGaugeInfo(const engine::Size& size, const engine::Vec2& barPosition,
                                                  float barWidth) {
    return engine::createWithInit<PlayerHPGauge>(
        [&](PlayerHPGauge& g) { return g.initWithGaugeInfo(size, barPosition, barWidth); });
}

bool PlayerHPGauge::initWithGaugeInfo(const engine::Size& size, const engine::Vec2& barPosition,
                                      float barWidth) {
    if (!engine::Layer::init()) return false;
    // The size must be set before the children are placed, because recoveryLabelHome reads it.
    setContentSize(size);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    mBarPosition = barPosition;
    mBarWidth = barWidth;

    mBar = HPGauge::createWithGaugeInfo("gauge_puzzle_myHP_01", "gauge_puzzle_myHP_02", barWidth, 0, 0);
    mHPLabel = QuestNumericLabel::create(0);
    mRecoveryLabel = QuestNumericLabel::create(0);
    mRecoveryEffect = Particles::Quest::RecoveryShine::create();
    mWithstandEffect = Particles::Quest::WithstandShine::create();
    // One missing part fails the whole init, so the other methods use these members without null
    // checks.
    if (!mBar || !mHPLabel || !mRecoveryLabel || !mRecoveryEffect || !mWithstandEffect) return false;

    mBar->setPosition(barPosition);
    addChild(mBar, 0);
    mHPLabel->getLabel()->setColor(kHPColor);
    mHPLabel->setPosition(size.width * 0.79f, size.height * 0.4f);
    addChild(mHPLabel, 1);
    mRecoveryLabel->setFormat("+%d");
    mRecoveryLabel->setValue(0);
    mRecoveryLabel->setScale(1.0f);
    mRecoveryLabel->setPosition(recoveryLabelHome());
    // Both the number's opacity and the node's visibility start off; the first recovery shows the
    // node and fades the number in.
    mRecoveryLabel->getLabel()->setOpacity(0);
    mRecoveryLabel->setVisible(false);
    addChild(mRecoveryLabel, 2);
    mRecoveryEffect->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Both particle systems are stopped here and emit only once their run method resets them.
    mRecoveryEffect->stopSystem();
    addChild(mRecoveryEffect, 2);
    mWithstandEffect->setPosition(0, 0);
    mWithstandEffect->stopSystem();
    addChild(mWithstandEffect, 2);
    return true;
}

engine::Vec2 PlayerHPGauge::recoveryLabelHome() const {
    return {getContentSize().width * 0.5f, getContentSize().height * 0.4f};
}

void PlayerHPGauge::setMaxHP(int maxHP) {
    mMaxHP = maxHP;
    // Raising the maximum leaves the current HP as it is; a full gauge needs setHP afterwards.
    mBar->setMaxValue(static_cast<float>(maxHP));
    // The maximum is written into the format as text; only the current HP is a conversion, and a
    // stray '%' could never come from a number, but is doubled all the same.
    char fixed[32];
    std::snprintf(fixed, sizeof fixed, "%5d", maxHP);
    // A maximum of 850 is padded to five places, giving the format "%5d /   850", so the number
    // keeps its width for values of up to five digits.
    std::string format = "%5d / ";
    for (const char* c = fixed; *c; ++c) {
        format += *c;
        if (*c == '%') format += '%';
    }
    mHPLabel->setFormat(format);
    mHPLabel->setValue(static_cast<float>(mHP));
}

void PlayerHPGauge::setHP(int hp) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    mHP = std::clamp(hp, 0, std::max(mMaxHP, 0));
    mBar->setValue(static_cast<float>(mHP));
    mHPLabel->setValue(static_cast<float>(mHP));
}

float PlayerHPGauge::setHPWithAnimation(int hp) {
    mHP = std::clamp(hp, 0, std::max(mMaxHP, 0));
    // Bar and number get the same target and time so that they finish together; getHP already
    // returns the new value while they move.
    mBar->setValueWithAnimation(static_cast<float>(mHP), kHPAnimationTime);
    mHPLabel->setValueWithAnimation(static_cast<float>(mHP), kHPAnimationTime, false);
    return kHPAnimationTime;
}

void PlayerHPGauge::setRecoveryValueWithAnimation(float duration, int value) {
    // The jump ends at the label's home, so repeated recoveries do not make it drift.
    mRecoveryLabel->runAction(engine::JumpTo::create(duration, recoveryLabelHome(), kRecoveryJumpHeight, 1));
    raisePopScale(*mRecoveryLabel);
    mRecoveryLabel->setValueWithAnimation(static_cast<float>(value), duration, true);
    // Only a hidden label fades in. When a further amount arrives while it is shown, the opacity
    // is left alone and the number just moves on to the new value.
    if (!mRecoveryLabel->isVisible()) {
        mRecoveryLabel->setVisible(true);
        mRecoveryLabel->getLabel()->setOpacity(0);
        mRecoveryLabel->getLabel()->runAction(engine::FadeTo::create(duration, 255));
    }
}

void PlayerHPGauge::hideRecoveryValueWithAnimation(float duration) {
    QuestNumericLabel* label = mRecoveryLabel.get();
    const engine::Vec2 home = recoveryLabelHome();
    // The reset waits for the end of the fade, otherwise the number would jump to 0 in view.
    // Afterwards the label is hidden and back home, as setRecoveryValueWithAnimation expects for
    // its next fade-in.
    label->getLabel()->runAction(engine::Sequence::create({
        engine::FadeTo::create(duration, 0),
        engine::CallFunc::create([label, home] {
            label->setValue(0);
            label->setVisible(false);
            label->setPosition(home);
        }),
    }));
}

float PlayerHPGauge::runRecoveryEffect(float duration) {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_Recovery);
    mRecoveryEffect->resetSystem();
    engine::ParticleSystem* effect = mRecoveryEffect.get();
    // The delayed stop runs as an action on the gauge; the returned duration lets the caller time
    // its next step.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(duration), engine::CallFunc::create([effect] { effect->stopSystem(); })}));
    return duration;
}

void PlayerHPGauge::runDamageEffect() {
    // The vibration runs on the gauge itself, so the bar, numbers and effects move as one.
    runAction(Keltra::Animation::createVibration(15, 15, 0.25f, 0));
}

void PlayerHPGauge::runWithstandEffect() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Puzzle_WithStandHP1);
    const float maximum = mBar->getMaxValue();
    // Uses the bar's target value, not where a sliding bar stands at the moment. With a maximum of
    // 1000, 1 HP, a width of 300 and a bar at x 20, the sparkle sits at 20 + 0.001 × 300 = 20.3,
    // the tip of the remaining HP. A maximum of 0 puts it at the left end instead of dividing by
    // zero.
    const float share = maximum > 0 ? mBar->getValue() / maximum : 0;
    mWithstandEffect->setPosition(mBarPosition.x + share * mBarWidth, mBarPosition.y);
    mWithstandEffect->resetSystem();
}

}  // namespace Fenwaro::Scenes::Quest
