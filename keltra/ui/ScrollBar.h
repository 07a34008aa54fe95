#pragma once

#include <string>

#include "engine/core/Events.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

namespace Keltra {

// The vertical scroll indicator the game puts beside its scroll and table views: a knob (tag 1) inside
// a track (tag 0) shows which part of the content is visible. When the player allows it in the options,
// the knob can be dragged to scroll the view fast, with a short sound at most every 0.2 s. Content that
// fits in the view (or has no height) gives an invisible bar without track, knob or touches. The bar
// keeps its view alive while bound to it, and leaves a view that is no longer on screen alone.
class ScrollBar : public engine::Layer {
public:
    static constexpr const char* kTappableKey = "keltrautils_scrollbar_is_tappable";
    static constexpr int kTrackTag = 0;
    static constexpr int kKnobTag = 1;

    // Null when initialisation fails (a missing sprite).
    static ScrollBar* createWithScale9Sprite(engine::Scale9Sprite* track, const engine::Size& size,
                                             engine::Scale9Sprite* knob, engine::ScrollView* view);
    bool initWithScale9Sprite(engine::Scale9Sprite* track, const engine::Size& size,
                              engine::Scale9Sprite* knob, engine::ScrollView* view);

    // Moves the knob to match the view's offset; the owner calls it whenever the view scrolls.
    void reflectPosition();

    static void setTappableSetting(bool tappable) { mIsTappable = tappable; }
    // Stores mIsTappable and flushes the settings store.
    void saveConfig();

    // Also lets go of the view.
    void cleanup() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    engine::ScrollView* getScrollView() const { return mScrollView.get(); }
    engine::Scale9Sprite* getTrack() const { return mTrack; }
    engine::Scale9Sprite* getKnob() const { return mKnob; }

    // Shared by every bar; read from the settings store when a visible bar is made.
    static inline bool mIsTappable = true;

    // Set by the owner after creation: how far beyond the bar a touch still grabs it.
    float mTouchMarginTop = 0;
    float mTouchMarginRight = 0;
    float mTouchMarginBottom = 0;
    float mTouchMarginLeft = 0;
    float mPressScaleX = 2.0f;
    float mPressScaleDuration = 0.2f;
    std::string mScrollSE;
    bool mIsPlayingScrollSE = false;

    static constexpr float kScrollSEInterval = 0.2f;

    ScrollBar() = default;

private:
    void scaleTo(float scaleX);
    bool viewOnScreen() const;

    engine::RefPtr<engine::ScrollView> mScrollView;
    engine::Scale9Sprite* mTrack = nullptr;
    engine::Scale9Sprite* mKnob = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mListener;
};

}  // namespace Keltra
