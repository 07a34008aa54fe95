#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"

namespace engine {

enum class ControlState { Normal, Highlighted, Disabled, Selected };

enum class ControlEvent {
    TouchDown,
    TouchDragInside,
    TouchDragOutside,
    TouchDragEnter,
    TouchDragExit,
    TouchUpInside,
    TouchUpOutside,
    TouchCancel,
};

// A push button: a nine-slice background and a TrueType title, each settable per state, with handlers
// for touch events (the usual one is touch up inside: began inside and ended inside). It claims the
// touches that begin inside it and swallows them. While it is disabled, or it or an ancestor is hidden,
// it claims nothing and sends no event. Its size is the preferred size when one is set, else the normal
// background's size, else the title's; the backgrounds take that size and the title sits at the centre
// with its anchor at the label anchor point. The anchor is its centre.
class ControlButton : public Node {
public:
    using Handler = std::function<void(Ref* sender, ControlEvent event)>;

    static ControlButton* create();
    static ControlButton* create(Label* title, Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontFile, float fontSize);
    static ControlButton* create(Scale9Sprite* background);
    bool init() override;

    void addHandler(ControlEvent event, Handler handler);
    void removeHandlers(ControlEvent event);

    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return mHighlighted; }
    ControlState getState() const;

    // A state without its own background, title, colour or label uses the normal one.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    Scale9Sprite* getBackgroundSprite() const { return getBackgroundSpriteForState(getState()); }
    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    // Without a colour for the state, the label keeps whatever colour it was given.
    void setTitleColorForState(const Color3B& color, ControlState state);
    void setTitleLabelForState(Label* label, ControlState state);
    Label* getTitleLabelForState(ControlState state) const;
    Label* getTitleLabel() const { return getTitleLabelForState(getState()); }

    void setLabelAnchorPoint(const Vec2& anchor);
    const Vec2& getLabelAnchorPoint() const { return mLabelAnchor; }
    // Zero: sized from the background or the title.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return mPreferredSize; }
    // Grows by a tenth while held.
    void setZoomOnTouchDown(bool zoom) { mZoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return mZoomOnTouchDown; }
    void setSwallowTouches(bool swallow);

    // Whether the touch lies inside the button's own rectangle.
    bool isTouchInside(const Touch* touch) const;
    // This node and every ancestor are visible.
    bool isVisibleWithAncestors() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;

    ControlButton() = default;

protected:
    void sendEvent(ControlEvent event);
    void needsLayout();

private:
    static std::size_t index(ControlState s) { return static_cast<std::size_t>(s); }
    void adopt(Node* node);

    RefPtr<EventListenerTouchOneByOne> mListener;
    std::vector<std::pair<ControlEvent, Handler>> mHandlers;
    std::array<RefPtr<Scale9Sprite>, 4> mBackgrounds;
    std::array<RefPtr<Label>, 4> mLabels;
    std::array<std::optional<std::string>, 4> mTitles;
    std::array<std::optional<Color3B>, 4> mTitleColors;
    Vec2 mLabelAnchor{0.5f, 0.5f};
    Size mPreferredSize;
    bool mEnabled = true;
    bool mSelected = false;
    bool mHighlighted = false;
    bool mZoomOnTouchDown = false;
    bool mTouchInside = false;
    int mTrackedTouch = -1;
    float mScaleBeforeZoom = 1;
};

}  // namespace engine
