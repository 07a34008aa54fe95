/*
 * Builds a one-button dialog, shows it and closes it once. The static show creates the object,
 * fills it through initWithValues, sets the callback and adds it to the parent before the
 * animation starts. A button tap or a key release leads to onOk, which hides the dialog, runs the
 * callback and removes it; hide does the same without sound or removal. Both share mIsClosing,
 * which is not reset, so whichever comes first shuts out the other.
 */
#include "keltra/ui/MessageDialog.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "keltra/services/SoundManager.h"

namespace Keltra {

MessageDialog* MessageDialog::create() {
    return engine::createWithInit<MessageDialog>();
}

MessageDialog* MessageDialog::show(engine::Node* parent, const engine::Vec2& position,
                                   const std::string& backgroundFrame, const std::string& buttonFrame,
                                   float centreSize, const std::string& fontFile, const std::string& title,
                                   const std::string& message, const std::string& buttonText,
                                   float titleFontSize, float messageFontSize, float buttonFontSize,
                                   const std::string& okSE, std::function<void()> okCallback) {
    if (!parent) {
        engine::log(engine::LogLevel::Warning, "MessageDialog::show without a parent");
        return nullptr;
    }
    MessageDialog* dialog = create();
    // A failed build returns here, before anything has been added to the parent.
    if (!dialog || !dialog->initWithValues(backgroundFrame, buttonFrame, centreSize, fontFile, title, message,
                                           buttonText, titleFontSize, messageFontSize, buttonFontSize, okSE))
        return nullptr;
    dialog->setOkCallback(std::move(okCallback));
    dialog->setPosition(position);
    parent->addChild(dialog);
    dialog->show(kShowSeconds);
    return dialog;
}

bool MessageDialog::initWithValues(const std::string& backgroundFrame, const std::string& buttonFrame,
                                   float centreSize, const std::string& fontFile, const std::string& title,
                                   const std::string& message, const std::string& buttonText,
                                   float titleFontSize, float messageFontSize, float buttonFontSize,
                                   const std::string& okSE) {
    if (mBackground) return false;  // built once
    float mx = 0, my = 0;
    mBackground = createBackground(backgroundFrame, centreSize, mx, my);
    mTitleLabel = engine::Label::createWithTTF(title, fontFile, titleFontSize, {}, engine::TextHAlign::Center,
                                               engine::TextVAlign::Center);
    // Made empty and without a wrapping width; the text is set further down and measured as
    // unwrapped lines.
    mMessageLabel = engine::Label::createWithTTF("", fontFile, messageFontSize, {}, engine::TextHAlign::Left,
                                                 engine::TextVAlign::Top);
    mButton = createButton(buttonFrame, fontFile, buttonText, buttonFontSize);
    if (!mBackground || !mTitleLabel || !mMessageLabel || !mButton) return false;
    mButton->addHandler(engine::ControlEvent::TouchUpInside,
                        [this](engine::Ref*, engine::ControlEvent) { onOk(); });

    auto* keys = engine::EventListenerKeyboard::create();
    // An open dialog takes the key for itself: the screen below must not act on the same press.
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event* event) {
        // While closing, the key is neither acted on nor stopped, so it travels on to other
        // listeners.
        if (mIsClosing) return;
        onOk();
        event->stopPropagation();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    mMessageLabel->setString(message);
    const float w0 = maxTextWidth();
    const float titleWidth = mTitleLabel->getContentSize().width;
    // The box is as wide as the wider text, up to the limit. With a limit of 720, a message of 300
    // and a title of 400 give 400, and a message of 900 gives 720 and wraps. An empty message
    // takes the full 720.
    float contentWidth = message.empty() ? w0 : mMessageLabel->getContentSize().width;
    contentWidth = std::min(std::max(contentWidth, titleWidth), w0);
    const float buttonHeight = mButton->getContentSize().height;
    const engine::Size box =
        layoutTextBox(mBackground, mTitleLabel, mMessageLabel, contentWidth, buttonHeight, mx, my);
    // The middle of the button row that layoutTextBox reserved: with mx = 20 and a height of 50, y
    // = 55 in a row from 20 to 90.
    mButton->setPosition(box.width / 2, mx + 0.7f * buttonHeight);
    mBackground->addChild(mButton);
    mBackground->setPosition(0, 0);
    addChild(mBackground);

    setSuppressTap(true);
    mOkSE = okSE;
    return true;
}

void MessageDialog::setOkCallback(std::function<void()> callback) {
    // An empty callback becomes one that does nothing, so the closing code can call it without a
    // test.
    mOkCallback = callback ? std::move(callback) : [] {};
}

void MessageDialog::show(float seconds) {
    // The fade-out takes the same 0.01 s as the wait before the dialog reappears.
    runShowAnimation(seconds, kShowDelay);
}

// Runs the OK callback too, although nothing was pressed, and leaves the dialog on its parent.
void MessageDialog::hide(float seconds) {
    if (mIsClosing) return;
    mIsClosing = true;
    // Stays closing for good: a hidden dialog that stays in the scene takes no more input.
    runHideAnimation(seconds, [this] {
        stopTakingTouches();
        // Called through a copy, so a callback that sets another one does not destroy itself while
        // running.
        const auto callback = mOkCallback;
        callback();
    });
}

void MessageDialog::onOk() {
    if (mIsClosing) return;
    // Set before the sound and the animation, so a second press during the 0.45 s of closing
    // returns above.
    mIsClosing = true;
    if (!mOkSE.empty()) SoundManager::getInstance()->playSE(mOkSE, false, 1.0f, 0.0f, 1.0f);
    // One chain: the callback and then the removal, in the same frame.
    runHideAnimation(kTapHideSeconds, [this] {
        const auto callback = mOkCallback;
        callback();
        removeFromParent();
    });
}

}  // namespace Keltra
