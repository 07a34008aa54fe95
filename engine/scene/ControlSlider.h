#pragma once

#include <functional>

#include "engine/core/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A horizontal slider, and with touches disabled the bar of every gauge: a background, a progress
// picture drawn as the left part of itself ((value - minimum) / (maximum - minimum) of its width) and a
// thumb at the same point. The value is kept between the limits; with the maximum at or below the
// minimum the progress is empty. While enabled and visible it claims touches inside it and follows the
// finger; disabled, it claims none. Its size is the background's. The anchor is its centre.
class ControlSlider : public Node {
public:
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    bool init() override;

    void setValue(float value);
    float getValue() const { return mValue; }
    // Moving a limit past the other moves both.
    void setMinimumValue(float value);
    float getMinimumValue() const { return mMinimum; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return mMaximum; }
    // Where the value lies between the limits, 0 to 1.
    float getProgress() const;

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // Called when a touch changes the value.
    void setValueChangedCallback(std::function<void(ControlSlider*)> callback) {
        mOnChange = std::move(callback);
    }

    Sprite* getBackgroundSprite() const { return mBackground.get(); }
    Sprite* getProgressSprite() const { return mProgress.get(); }
    Sprite* getThumbSprite() const { return mThumb.get(); }

    void onEnter() override;
    void visit(DrawContext& context, const AffineTransform& parentTransform) override;

    ControlSlider() = default;

private:
    bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);
    void layout();
    void valueFromTouch(const Touch* touch);
    bool visibleWithAncestors() const;

    RefPtr<Sprite> mBackground, mProgress, mThumb;
    RefPtr<EventListenerTouchOneByOne> mListener;
    std::function<void(ControlSlider*)> mOnChange;
    float mValue = 0;
    float mMinimum = 0;
    float mMaximum = 1;
    bool mEnabled = true;
};

}  // namespace engine
