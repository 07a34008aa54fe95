#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class ControlSlider;
class Sprite;
}  // namespace engine

namespace Fenwaro::Scenes {
class NumericLabel;
}

namespace Fenwaro::Scenes::Quest {

// The bar under an enemy: caps, a frame bar, the element-coloured HP bar and the attack countdown.
// The HP bar has a bright front and a dim back: a fall drops the front at once and slides the back
// after it, a rise slides both. Elements without their own pictures (5, 6) use neutral ones.
class EnemyHPGauge : public engine::Layer {
public:
    static constexpr float kLayerHeight = 46;
    // Width taken by the caps; the bars fill the rest.
    static constexpr float kCapsWidth = 68;

    static EnemyHPGauge* createWithGaugeInfo(int element, float width, float maximumHP);
    bool initWithGaugeInfo(int element, float width, float maximumHP);
    static float getLayerHeight() { return kLayerHeight; }

    // Gauge names (frame name without ".png") of the element's front and back bars, and the frame name
    // of its countdown icon.
    static std::string frontBarName(int element);
    static std::string backBarName(int element);
    static std::string countdownIconFrameName(int element);

    void setHP(float hp);
    // Animates towards `hp` over `seconds` (at once when not positive).
    void setHPWithAnimation(float hp, float seconds);
    float getFrontValue() const;
    float getBackValue() const;

    NumericLabel* getCountdownLabel() const { return mCountdownLabel.get(); }
    engine::Sprite* getCountdownIcon() const { return mCountdownIcon.get(); }
    int getElement() const { return mElement; }

    void update(float dt) override;

    EnemyHPGauge() = default;

protected:
    ~EnemyHPGauge() override;

private:
    void applyBars();

    int mElement = 6;
    // The front and back bars slide from their start to `mTarget` over `mDuration`.
    float mTarget = 0;
    float mFrontFrom = 0, mBackFrom = 0;
    float mFront = 0, mBack = 0;
    float mElapsed = 0, mDuration = 0;
    engine::RefPtr<engine::ControlSlider> mFrontBar;
    engine::RefPtr<engine::ControlSlider> mBackBar;
    engine::RefPtr<engine::Sprite> mCountdownIcon;
    engine::RefPtr<NumericLabel> mCountdownLabel;
};

}  // namespace Fenwaro::Scenes::Quest
