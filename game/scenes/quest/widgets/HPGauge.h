#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/Layer.h"

namespace Fenwaro::Scenes::Quest {

// The battle's two-bar HP gauge: a bright front bar over a dimmed trailing bar. A fall drops the front
// bar at once and slides the trailing bar after it; a rise moves both up together. The player's gauge
// and every enemy gauge use it. Anchored at its left middle; ticks every frame.
class HPGauge : public engine::Layer {
public:
    static constexpr float kMinDuration = 0.01f;

    static HPGauge* createWithGaugeInfo(const std::string& frontFrame, const std::string& backFrame,
                                        float width, float maximum, float minimum);
    bool initWithGaugeInfo(const std::string& frontFrame, const std::string& backFrame, float width,
                           float maximum, float minimum);

    // Clamped to the range; stops any animation.
    void setValue(float value);
    void setValueWithAnimation(float value, float duration);
    // Ignored below the minimum; a value above the new maximum comes down to it.
    void setMaxValue(float maximum);
    // Ignored above the maximum; a value below the new minimum goes up to it.
    void setMinValue(float minimum);

    float getValue() const { return mValue; }
    float getMaxValue() const { return mMax; }
    float getMinValue() const { return mMin; }
    float getPendingChange() const { return mPending; }
    engine::ControlSlider* getFrontBar() const { return mFront.get(); }
    engine::ControlSlider* getBackBar() const { return mBack.get(); }

    void onEnter() override;
    void update(float dt) override;

    HPGauge() = default;

private:
    void setBars(float value);
    void setLimitsOnBars();

    float mMax = 0;
    float mMin = 0;
    float mValue = 0;
    float mPending = 0;
    float mDuration = kMinDuration;
    float mFrom = 0;
    double mElapsed = 0;
    engine::RefPtr<engine::ControlSlider> mFront;
    engine::RefPtr<engine::ControlSlider> mBack;
};

}  // namespace Fenwaro::Scenes::Quest
