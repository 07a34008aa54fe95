#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "game/scenes/quest/widgets/HPGauge.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace Fenwaro::Scenes::Quest {

// The party's shared HP under the board: the two-bar gauge, the current and maximum numbers, the
// recovery amount of a turn and the recovery and withstand sparkles. Placed by its centre; the battle
// scene takes its size and the bar's slot from the battle layout.
class PlayerHPGauge : public engine::Layer {
public:
    static constexpr engine::Color3B kHPColor{255, 235, 156};
    static constexpr float kHPAnimationTime = 0.5f;

    static PlayerHPGauge* createWithGaugeInfo(const engine::Size& size, const engine::Vec2& barPosition,
                                              float barWidth);
    bool initWithGaugeInfo(const engine::Size& size, const engine::Vec2& barPosition, float barWidth);

    void setMaxHP(int maxHP);
    void setHP(int hp);
    // Returns the seconds it takes: 0.5.
    float setHPWithAnimation(int hp);
    void setRecoveryValueWithAnimation(float duration, int value);
    void hideRecoveryValueWithAnimation(float duration);
    float runRecoveryEffect(float duration);
    void runDamageEffect();
    void runWithstandEffect();

    int getMaxHP() const { return mMaxHP; }
    int getHP() const { return mHP; }
    HPGauge* getHPBar() const { return mBar.get(); }
    QuestNumericLabel* getHPLabel() const { return mHPLabel.get(); }
    QuestNumericLabel* getRecoveryLabel() const { return mRecoveryLabel.get(); }
    engine::ParticleSystem* getRecoveryEffect() const { return mRecoveryEffect.get(); }
    engine::ParticleSystem* getWithstandEffect() const { return mWithstandEffect.get(); }

    PlayerHPGauge() = default;

private:
    engine::Vec2 recoveryLabelHome() const;

    engine::Vec2 mBarPosition;
    float mBarWidth = 0;
    int mMaxHP = 0;
    int mHP = 0;
    engine::RefPtr<HPGauge> mBar;
    engine::RefPtr<QuestNumericLabel> mHPLabel;
    engine::RefPtr<QuestNumericLabel> mRecoveryLabel;
    engine::RefPtr<engine::ParticleSystem> mRecoveryEffect;
    engine::RefPtr<engine::ParticleSystem> mWithstandEffect;
};

// Raises a label's pop to 1.6 unless its base scale is already that large.
void raisePopScale(NumericLabel& label);

}  // namespace Fenwaro::Scenes::Quest
