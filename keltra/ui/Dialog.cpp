/*
 * Gives the dialogs their common touch listener, timed show and hide, and panel building. Showing
 * and hiding each begin by stopping the tagged actions of both, so the later call wins and the end
 * callback still pending from the earlier one is dropped. The panel helpers are static and keep
 * nothing: createBackground yields the margins that layoutTextBox needs, so it has to run first.
 */
#include "keltra/ui/Dialog.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "keltra/ui/NodeUtils.h"

namespace Keltra {

// With no size and a centred anchor, the dialog's position is the point it grows from and shrinks
// to. NodeDialog sets a size later and stays centred there because of the same anchor.
bool Dialog::init() {
    if (!engine::Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({0, 0});
    return true;
}

// A missing listener gets past the test below, so a first call with false still installs one
// although the flag already is false.
void Dialog::setSuppressTap(bool swallow) {
    // A listener dropped by clean-up (the dialog was removed and added again) is made anew.
    if (mTouchListener && mTouchListener->isRegistered() && mIsSwallowTouches == swallow) return;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The old listener goes before the new one is added, or the dialog would hold two at once.
    if (mTouchListener) dispatcher->removeEventListener(mTouchListener.get());
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(swallow);
    // Goes through the virtual method, so a subclass can decline a touch.
    mTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(mTouchListener.get(), this);
    mIsSwallowTouches = swallow;
}

// Clearing the pointer makes isSuppressingTap false whatever the flag holds, and lets a later
// setSuppressTap install a listener again.
void Dialog::stopTakingTouches() {
    if (!mTouchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mTouchListener.get());
    mTouchListener = nullptr;
}

bool Dialog::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void Dialog::runShowAnimation(float seconds, float fadeOutSeconds, std::function<void()> shown) {
    // A hide still under way would hide the dialog again when its time comes.
    stopAllActionsByTag(kHideActionTag);
    stopAllActionsByTag(kShowActionTag);
    setVisible(false);
    runFadeOutWithChildren(this, fadeOutSeconds);
    engine::Action* appear = engine::Sequence::create(
        {engine::DelayTime::create(kShowDelay), engine::CallFunc::create([this, seconds, shown] {
             setVisible(true);
             runFadeInWithChildren(this, seconds);
             // Set in the same callback as the visibility, so the dialog is not drawn at full size
             // before it grows.
             setScale(0);
             engine::Action* grow = engine::ScaleTo::create(seconds, 1);
             grow->setTag(kShowActionTag);
             runAction(grow);
             if (!shown) return;
             // Started after the growth, so in its last frame it runs after the scale has reached 1.
             engine::Action* after = engine::Sequence::create(
                 {engine::DelayTime::create(seconds), engine::CallFunc::create(shown)});
             after->setTag(kShowActionTag);
             runAction(after);
         })});
    appear->setTag(kShowActionTag);
    runAction(appear);
}

void Dialog::runHideAnimation(float seconds, std::function<void()> done) {
    // A show still under way would grow the dialog back.
    stopAllActionsByTag(kShowActionTag);
    stopAllActionsByTag(kHideActionTag);
    runFadeOutWithChildren(this, seconds);
    engine::Action* shrink = engine::ScaleTo::create(seconds, 0);
    shrink->setTag(kHideActionTag);
    runAction(shrink);
    engine::Action* tail = engine::Sequence::create(
        {engine::DelayTime::create(seconds + kHideTail), engine::CallFunc::create([this, done] {
             setVisible(false);
             // Restored once the dialog is invisible, so the jump to full size is not seen. The
             // callback comes last because it may remove the dialog.
             setScale(1);
             if (done) done();
         })});
    tail->setTag(kHideActionTag);
    runAction(tail);
}

engine::ControlButton* Dialog::createButton(const std::string& frameName, const std::string& fontFile,
                                            const std::string& text, float fontSize) {
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName(frameName);
    auto* label = engine::Label::createWithTTF(text, fontFile, fontSize, {}, engine::TextHAlign::Center,
                                               engine::TextVAlign::Top);
    auto* button = engine::ControlButton::create(label, background);
    if (button) button->setLabelAnchorPoint({0.5f, 0.41f});
    return button;
}

// A 100 x 80 frame with a centre of 20 gives mx = 40 and my = 30, so the stretching part is the 20
// x 20 square at (40, 30).
engine::Scale9Sprite* Dialog::createBackground(const std::string& frameName, float centre, float& mx,
                                               float& my) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getOrPlaceholder(frameName);
    const engine::Size size = frame->getOriginalSize();
    mx = (size.width - centre) / 2;
    my = (size.height - centre) / 2;
    return engine::Scale9Sprite::createWithSpriteFrame(frame, engine::Rect(mx, my, centre, centre));
}

float Dialog::maxTextWidth() {
    return 0.75f * engine::Director::getInstance()->getWinSize().width;
}

// Stacks title, message and button row from the top, the title and button rows at 1.4 times their
// heights. With both margins 20, contentWidth 300 and heights of 30, 100 and 50, the box is 340 x
// 252, the title sits at y = 211 and the message at 140. That leaves y = 20 to 90 for the button,
// which the caller places.
engine::Size Dialog::layoutTextBox(engine::Scale9Sprite* background, engine::Label* title,
                                   engine::Label* message, float contentWidth, float buttonHeight, float mx,
                                   float my) {
    const float width = contentWidth + 2 * my;
    // Height 0 leaves the wrapped text free to take the height it needs, which is read back and
    // then fixed.
    message->setDimensions(contentWidth, 0);
    const float messageHeight = message->getContentSize().height;
    message->setDimensions(contentWidth, messageHeight);

    const float titleHeight = title->getContentSize().height;
    const float height = 2 * mx + 1.4f * titleHeight + messageHeight + 1.4f * buttonHeight;
    background->setPreferredSize({width, height});
    title->setPosition(width / 2, height - mx - 0.7f * titleHeight);
    message->setPosition(width / 2, height - mx - 1.4f * titleHeight - 0.5f * messageHeight);
    background->addChild(title);
    background->addChild(message);
    return {width, height};
}

}  // namespace Keltra
