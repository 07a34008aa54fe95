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
    if (value >= mValue) {
        mBack->setValue(mValue);
    } else {
        mBack->setValue(mFront->getValue());
        mFront->setValue(value);
    }
    mPending = value - mValue;
    mValue = value;
    mDuration = std::max(duration, kMinDuration);
}

void HPGauge::setMaxValue(float maximum) {
    if (maximum < mMin) return;
    mMax = maximum;
    setLimitsOnBars();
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
    const float step = mPending * dt / mDuration;
    if (mPending > 0) {
        const float front = mFront->getValue() + step;
        if (front >= mValue) {
            setBars(mValue);
            mPending = 0;
        } else {
            mFront->setValue(front);
            mBack->setValue(front);
        }
        return;
    }
    const float back = mBack->getValue() + step;
    if (back <= mValue) {
        mBack->setValue(mValue);
        mPending = 0;
    } else {
        mBack->setValue(back);
    }
}

}  // namespace Fenwaro::Scenes::Quest
