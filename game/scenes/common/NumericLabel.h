#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
}

namespace Fenwaro::Scenes {

// A number in a bitmap font that counts to a new value over a duration, with an optional pop of the
// text; the battle's numbers (QuestNumericLabel) derive from it. The node itself has no size: its
// anchor, scale and content size are those of the inner label, so it is placed by the text's centre.
class NumericLabel : public engine::Layer {
public:
    static constexpr int kPopActionTag = 0;
    static constexpr float kDefaultPopScale = 1.25f;
    static constexpr float kMinDuration = 0.01f;

    static NumericLabel* createWithBMFontName(const std::string& fontFile, float value);
    bool initWithBMFontName(const std::string& fontFile, float value);

    // Counts from the value counted to so far (shown at once) to `value` over `duration` seconds (at
    // least 0.01 s); with `pop` the text swells to the pop scale and back over the same time. The value
    // already counted to does nothing.
    void setValueWithAnimation(float value, float duration, bool pop);
    // Shows `value` at once and stops any count.
    void setValue(float value);
    // Formats and shows `value`; derived labels format their own way.
    virtual void setValueToLabel(float value);

    float getValue() const { return mCurrentValue; }
    float getTargetValue() const { return mTargetValue; }
    bool isCounting() const { return mDelta != 0; }

    // printf format of the text: an integer conversion, or a floating one in float mode.
    void setFormat(const std::string& format) { mFormat = format; }
    const std::string& getFormat() const { return mFormat; }
    void setFloatMode(bool floatMode) { mIsFloat = floatMode; }
    bool isFloatMode() const { return mIsFloat; }
    // Scale reached in the middle of a pop, relative to the base scale.
    void setPopScale(float scale) { mPopScale = scale; }
    float getPopScale() const { return mPopScale; }
    float getBaseScale() const { return mBaseScale; }

    engine::LabelBMFont* getLabel() const { return mLabel.get(); }

    void setAnchorPoint(const engine::Vec2& anchor) override;
    using engine::Layer::setScale;
    // Also the base scale that pops return to.
    void setScale(float scaleX, float scaleY) override;
    const engine::Size& getContentSize() const override;

    void onEnter() override;
    void update(float dt) override;

    NumericLabel() = default;

protected:
    ~NumericLabel() override;

private:
    bool mIsFloat = false;
    float mTargetValue = 0;
    float mCurrentValue = 0;
    float mDelta = 0;
    float mDuration = kMinDuration;
    float mBaseScale = 1;
    float mPopScale = kDefaultPopScale;
    std::string mFormat = "%d";
    engine::RefPtr<engine::LabelBMFont> mLabel;
};

}  // namespace Fenwaro::Scenes
