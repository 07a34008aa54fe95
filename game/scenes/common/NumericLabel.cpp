/*
 * Counts a number on screen from the frame update: a caller sets a target, update() adds a share
 * of the difference each frame, and the result goes to the inner label through the virtual
 * setValueToLabel(). A non-zero mDelta marks a running count, so setValue() and the final step
 * both clear it. The pop is a separate tagged action on the inner label and runs on whatever the
 * count does. Init has to come first, because it creates the label that the values are written to.
 */
#include "game/scenes/common/NumericLabel.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/scene/LabelBMFont.h"

namespace Fenwaro::Scenes {

namespace {
constexpr float kPopEaseRate = 1.5f;
}

NumericLabel::~NumericLabel() = default;

NumericLabel* NumericLabel::createWithBMFontName(const std::string& fontFile, float value) {
    return engine::createWithInit<NumericLabel>(
        [&](NumericLabel& label) { return label.initWithBMFontName(fontFile, value); });
}

bool NumericLabel::initWithBMFontName(const std::string& fontFile, float value) {
    if (!engine::Layer::init()) return false;
    mLabel = engine::LabelBMFont::create("", fontFile);
    if (!mLabel) return false;
    mLabel->setColor(engine::Color3B::black());
    addChild(mLabel);
    mTargetValue = mCurrentValue = value;
    setValueToLabel(value);
    // Has to follow the creation of mLabel, so that the anchor goes to the text and not to the
    // layer.
    setAnchorPoint({0.5f, 0.5f});
    engine::Layer::setContentSize({0, 0});
    return true;
}

void NumericLabel::onEnter() {
    engine::Layer::onEnter();
    // Clean-up on removal drops the update; a label added again counts again.
    scheduleUpdate();
}

void NumericLabel::setValueToLabel(float value) {
    char text[128];
    // The argument's type must match the conversion in mFormat, so float mode and format are
    // changed together. The integer branch drops the fraction: 9.9 shows as 9 with "%d".
    if (mIsFloat) {
        std::snprintf(text, sizeof text, mFormat.c_str(), static_cast<double>(value));
    } else {
        std::snprintf(text, sizeof text, mFormat.c_str(), static_cast<int>(value));
    }
    mLabel->setString(text);
}

void NumericLabel::setValue(float value) {
    mTargetValue = mCurrentValue = value;
    mDelta = 0;
    setValueToLabel(value);
}

void NumericLabel::setValueWithAnimation(float value, float duration, bool pop) {
    if (value == mTargetValue) return;
    // A new count starts from where the last one was going, not from where it had got to.
    mCurrentValue = mTargetValue;
    setValueToLabel(mCurrentValue);
    // From 100 to 160 the delta is 60; with a duration of 2 s, a frame of 0.5 s adds 60 x 0.25 =
    // 15 in update().
    mDelta = value - mTargetValue;
    mTargetValue = value;
    // The floor keeps the division by mDuration in update() finite when a caller passes zero or
    // less.
    mDuration = std::max(duration, kMinDuration);
    if (!pop) return;
    // Scales to absolute sizes, so a pop that cuts into another still ends at the base scale.
    mLabel->stopActionByTag(kPopActionTag);
    // With a base scale of 0.8 and a pop scale of 1.25 the text grows to 1.0 in the first half and
    // returns to 0.8 in the second.
    engine::Action* popAction = engine::Sequence::create(
        {engine::EaseOut(engine::ScaleTo::create(mDuration / 2, mBaseScale * mPopScale), kPopEaseRate),
         engine::EaseIn(engine::ScaleTo::create(mDuration / 2, mBaseScale), kPopEaseRate)});
    popAction->setTag(kPopActionTag);
    mLabel->runAction(popAction);
}

void NumericLabel::update(float dt) {
    if (mDelta == 0) return;
    mCurrentValue += mDelta * (dt / mDuration);
    // The sign of the delta decides which side is past the target. Snapping to it removes
    // overshoot and rounding, so the count ends on the exact value.
    if ((mDelta > 0 && mCurrentValue >= mTargetValue) || (mDelta < 0 && mCurrentValue <= mTargetValue)) {
        mCurrentValue = mTargetValue;
        mDelta = 0;
    }
    setValueToLabel(mCurrentValue);
}

void NumericLabel::setAnchorPoint(const engine::Vec2& anchor) {
    // Called by the layer's own init before the label exists.
    if (mLabel) {
        mLabel->setAnchorPoint(anchor);
    } else {
        engine::Layer::setAnchorPoint(anchor);
    }
}

void NumericLabel::setScale(float scaleX, float scaleY) {
    if (!mLabel) {
        engine::Layer::setScale(scaleX, scaleY);
        return;
    }
    mLabel->setScale(scaleX, scaleY);
    mBaseScale = scaleX;
}

const engine::Size& NumericLabel::getContentSize() const {
    return mLabel ? mLabel->getContentSize() : engine::Layer::getContentSize();
}

}  // namespace Fenwaro::Scenes
