#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

#include "engine/core/Events.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Layer.h"

namespace Keltra {

// Base of the utility library's modal dialogs: a layer added over the running scene, centred on its
// position (content size zero, anchor (0.5, 0.5) applied), that claims every touch reaching it and,
// while it suppresses taps, keeps them from the nodes below. Subclasses appear and disappear with the
// fade-and-grow and fade-and-shrink animations below.
class Dialog : public engine::Layer {
public:
    bool init() override;

    // Installs a touch listener that swallows or not; the same flag again changes nothing.
    void setSuppressTap(bool swallow);
    bool isSuppressingTap() const { return mTouchListener && mIsSwallowTouches; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    virtual void show(float seconds) = 0;
    virtual void hide(float seconds) = 0;
    virtual void destruct() = 0;

    // A button of the dialogs: a nine-slice of the frame at the frame's size with a centred title whose
    // anchor is (0.5, 0.41). Public for screens that build their own panels in the dialogs' look.
    static engine::ControlButton* createButton(const std::string& frameName, const std::string& fontFile,
                                               const std::string& text, float fontSize);

protected:
    Dialog() = default;

    // Hidden and faded out over `fadeOutSeconds` at once; 0.01 s later visible, faded in with every
    // descendant and grown from 0 to 1 over `seconds`, then `shown` (may be empty).
    void runShowAnimation(float seconds, float fadeOutSeconds, std::function<void()> shown = {});
    // Faded out with every descendant and shrunk to 0 over `seconds`; `seconds` + 0.25 s after the start
    // hidden, scale back to 1, then `done`.
    void runHideAnimation(float seconds, std::function<void()> done);
    // Drops the touch listener, so touches reach the nodes below again.
    void stopTakingTouches();

    // The background nine-slice of `frameName` whose centre is `centre` points square; `mx` and `my` get
    // the margins (frame width - centre) / 2 and (frame height - centre) / 2.
    static engine::Scale9Sprite* createBackground(const std::string& frameName, float centre, float& mx,
                                                  float& my);
    // 0.75 x the window width: the widest a dialog's text may be.
    static float maxTextWidth();
    // Lays out the text part shared by the message and yes/no dialogs: the message wrapped at
    // `contentWidth`, the background sized for the title, the message and a button row `buttonHeight`
    // tall, with the title and message placed and added. Returns the background's size.
    static engine::Size layoutTextBox(engine::Scale9Sprite* background, engine::Label* title,
                                      engine::Label* message, float contentWidth, float buttonHeight,
                                      float mx, float my);

    static constexpr float kShowDelay = 0.01f;
    static constexpr float kHideTail = 0.25f;
    static constexpr float kTapHideSeconds = 0.2f;
    static constexpr float kShowSeconds = 0.2f;
    static constexpr int kShowActionTag = 0x5348;
    static constexpr int kHideActionTag = 0x4844;

    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    bool mIsSwallowTouches = false;
};

}  // namespace Keltra
