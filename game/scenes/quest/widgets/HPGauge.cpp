/*
 * Drives two stacked sliders so that a loss of HP stays visible for a moment. The logical value
 * changes at once, while setValueWithAnimation only records a start, a distance and a duration;
 * update then places the bars from the elapsed time. A pending change of 0 means nothing is
 * moving, and setValue ends a running animation that way.
 */
#include "game/scenes/quest/widgets/HPGauge.h"

#include <algorithm>

#include "game/scenes/common/Gauge.h"

namespace Fenwaro::Scenes::Quest {

HPGauge* HPGauge::createWithGaugeInfo(const std::string& frontFrame, const std::string& backFrame,
                                      float width, float maximum, float minimum) {
    return engine::createWithInit<HPGauge>(
        [&](HPGauge& g) { return g.initWithGaugeInfo(frontFrame, backFrame, width, maximum, minimum); });
}

bool HPGauge::initWithGaugeInfo(const std::string& frontFrame, const std::string& backFrame, float width,
                                float maximum, float minimum) {
    if (!engine::Layer::init()) return false;
    mMax = maximum;
    // Keeps the minimum at or below the maximum, which std::clamp requires in the setters.
    mMin = std::min(maximum, minimum);
    mValue = mMax;
    mFront = createGauge(frontFrame, width, mMax);
    mBack = createGauge(backFrame, width, mMax);
    if (!mFront || !mBack) return false;
    setLimitsOnBars();
    mBack->setOpacity(128);
    mBack->getProgressSprite()->setOpacity(128);
    const engine::Size barSize = mBack->getProgressSprite()->getContentSize();
    auto* dim = engine::LayerColor::create(engine::Color4B(68, 68, 68, 119), barSize.width, barSize.height);
    if (!dim) return false;
    mBack->addChild(dim);
    // The trailing bar lies under the front bar, so it shows only where it is longer.
    addChild(mBack, 1);
    addChild(mFront, 2);
    setBars(mValue);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0.5f});
    setContentSize({width, barSize.height});
    return true;
}

void HPGauge::onEnter() {
    engine::Layer::onEnter();
    // Without this no update arrives and an animated change would never move its bar.
    scheduleUpdate();
}

void HPGauge::setLimitsOnBars() {
    for (engine::ControlSlider* bar : {mFront.get(), mBack.get()}) {
        bar->setMinimumValue(mMin);
        bar->setMaximumValue(mMax);
    }
}

void HPGauge::setBars(float value) {
    mFront->setValue(value);
    mBack->setValue(value);
}

void HPGauge::setValue(float value) {
    mValue = std::clamp(value, mMin, mMax);
    mPending = 0;
    setBars(mValue);
}

void HPGauge::setValueWithAnimation(float value, float duration) {
    value = std::clamp(value, mMin, mMax);
    // From 100 down to 60, the front bar drops to 60 and the back bar slides from 100. From 40 up
    // to 90, the back bar is first put at 40, ending any trail still running.
    if (value >= mValue) {
        mBack->setValue(mValue);
    } else {
        mBack->setValue(mFront->getValue());
        mFront->setValue(value);
    }
    // A rise moves the front bar on from where it stands, a fall the back bar.
    mFrom = value >= mValue ? mFront->getValue() : mBack->getValue();
    mPending = value - mValue;
    mValue = value;
    mElapsed = 0;
    // The floor keeps update from dividing by zero; a duration of 0 becomes 0.01 seconds.
    mDuration = std::max(duration, kMinDuration);
}

void HPGauge::setMaxValue(float maximum) {
    // Refusing a crossed range keeps the minimum at or below the maximum.
    if (maximum < mMin) return;
    mMax = maximum;
    setLimitsOnBars();
    // Going through setValue also snaps both bars and ends any animation. At a value of 80, a new
    // maximum of 60 gives 60, while one of 200 leaves 80: the gauge does not refill.
    setValue(std::min(mValue, mMax));
}

void HPGauge::setMinValue(float minimum) {
    if (minimum > mMax) return;
    mMin = minimum;
    setLimitsOnBars();
    setValue(std::max(mValue, mMin));
}

void HPGauge::update(float dt) {
    if (mPending == 0) return;
    // The moving bar travels pending * dt / duration a frame; it is placed from the time run so far, so
    // float steps cannot leave it a hair short of the value for an extra frame.
    mElapsed += dt;
    const bool done = mElapsed >= static_cast<double>(mDuration) - 1e-4;
    // Falling from 100 to 60 in 0.5 seconds, the bar stands at 100 - 40 × 0.5 = 80 after 0.25
    // seconds. The cap at 1 stops a long frame from overshooting.
    const float moved = mFrom + mPending * static_cast<float>(std::min(mElapsed / mDuration, 1.0));
    if (mPending > 0) {
        if (done || moved >= mValue) {
            setBars(mValue);
            mPending = 0;
        } else {
            mFront->setValue(moved);
            mBack->setValue(moved);
        }
        return;
    }
    // A fall that interrupts a rise can arrive early. With the front at 50 on its way to 90 and a
    // new value of 30, the distance is -60 from 50, so 30 is reached after a third of the duration
    // and the bar must stop there.
    if (done || moved <= mValue) {
        mBack->setValue(mValue);
        mPending = 0;
    } else {
        mBack->setValue(moved);
    }
}

}  // namespace Fenwaro::Scenes::Quest
