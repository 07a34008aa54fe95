#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace Fenwaro::Scenes::Quest {

class HPGauge;

// The bar under an enemy: caps, a frame bar, the element-coloured two-bar HP gauge and the attack
// countdown. Elements without their own pictures (5, 6) use neutral ones.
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

    HPGauge* getHPBar() const { return mHPBar.get(); }
    QuestNumericLabel* getCountdownLabel() const { return mCountdownLabel.get(); }
    engine::Sprite* getCountdownIcon() const { return mCountdownIcon.get(); }
    int getElement() const { return mElement; }

    EnemyHPGauge() = default;

protected:
    ~EnemyHPGauge() override;

private:
    int mElement = 6;
    engine::RefPtr<HPGauge> mHPBar;
    engine::RefPtr<engine::Sprite> mCountdownIcon;
    engine::RefPtr<QuestNumericLabel> mCountdownLabel;
};

}  // namespace Fenwaro::Scenes::Quest
