/*
 * Builds a two-button dialog, sizes it to its text and turns the first answer into one callback.
 * The static show runs the whole sequence: create, build, set the callbacks, attach, animate.
 * After that there are two ways out, onPress and hide, which share mIsClosing so that the first
 * one wins, and which run the callback once the hide animation is over. A press also plays a sound
 * and takes the dialog out of its parent, while hide leaves it in place with its touches stopped.
 */
#include "keltra/ui/YesNoDialog.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "keltra/services/SoundManager.h"

namespace Keltra {

// Gives a dialog without its parts: the getters return null until initWithValues has built them.
YesNoDialog* YesNoDialog::create() {
    return engine::createWithInit<YesNoDialog>();
}

YesNoDialog* YesNoDialog::show(engine::Node* parent, const engine::Vec2& position,
                               const std::string& backgroundFrame, const std::string& yesButtonFrame,
                               const std::string& noButtonFrame, float centreSize,
                               const std::string& fontFile, const std::string& title,
                               const std::string& message, const std::string& yesText,
                               const std::string& noText, float titleFontSize, float messageFontSize,
                               float buttonFontSize, const std::string& yesSE, const std::string& noSE,
                               std::function<void()> yesCallback, std::function<void()> noCallback,
                               bool yesEnabled, bool noEnabled) {
    if (!parent) {
        engine::log(engine::LogLevel::Warning, "YesNoDialog::show without a parent");
        return nullptr;
    }
    YesNoDialog* dialog = create();
    // Nothing has been attached to the parent at this point, so a failed build leaves the scene
    // unchanged.
    if (!dialog ||
        !dialog->initWithValues(backgroundFrame, yesButtonFrame, noButtonFrame, centreSize, fontFile, title,
                                message, yesText, noText, titleFontSize, messageFontSize, buttonFontSize,
                                yesSE, noSE, yesEnabled, noEnabled))
        return nullptr;
    // Both are in place before the dialog joins the scene, so a press cannot come ahead of its
    // callback.
    dialog->setYesCallback(std::move(yesCallback));
    dialog->setNoCallback(std::move(noCallback));
    dialog->setPosition(position);
    parent->addChild(dialog);
    dialog->show(kShowSeconds);
    return dialog;
}

bool YesNoDialog::initWithValues(const std::string& backgroundFrame, const std::string& yesButtonFrame,
                                 const std::string& noButtonFrame, float centreSize,
                                 const std::string& fontFile, const std::string& title,
                                 const std::string& message, const std::string& yesText,
                                 const std::string& noText, float titleFontSize, float messageFontSize,
                                 float buttonFontSize, const std::string& yesSE, const std::string& noSE,
                                 bool yesEnabled, bool noEnabled) {
    if (mBackground) return false;  // built once
    float mx = 0, my = 0;
    // Has to come first: mx and my are handed over here and used by the text layout and the button
    // positions below.
    mBackground = createBackground(backgroundFrame, centreSize, mx, my);
    mTitleLabel = engine::Label::createWithTTF(title, fontFile, titleFontSize, {}, engine::TextHAlign::Center,
                                               engine::TextVAlign::Center);
    mMessageLabel = engine::Label::createWithTTF("", fontFile, messageFontSize, {}, engine::TextHAlign::Left,
                                                 engine::TextVAlign::Top);
    mYesButton = createButton(yesButtonFrame, fontFile, yesText, buttonFontSize);
    mNoButton = createButton(noButtonFrame, fontFile, noText, buttonFontSize);
    // The parts are checked together before the first one is used, so the code below needs no null
    // tests.
    if (!mBackground || !mTitleLabel || !mMessageLabel || !mYesButton || !mNoButton) return false;
    mYesButton->addHandler(engine::ControlEvent::TouchUpInside,
                           [this](engine::Ref*, engine::ControlEvent) { onPress(true); });
    mNoButton->addHandler(engine::ControlEvent::TouchUpInside,
                          [this](engine::Ref*, engine::ControlEvent) { onPress(false); });
    // A disabled button keeps its handler and its place in the layout; just the title colour and
    // the enabled state differ.
    for (auto [button, enabled] : {std::pair{mYesButton, yesEnabled}, std::pair{mNoButton, noEnabled}}) {
        if (enabled) continue;
        button->getTitleLabel()->setColor(kDisabledTitleColor);
        button->setEnabled(false);
    }

    // The text must be in the label before its width is read below.
    mMessageLabel->setString(message);
    const float w0 = maxTextWidth();
    // The widest of buttons, title and message wins, with w0 as the upper limit. Two buttons of
    // 200 ask for 1.2 * 400 = 480; a title of 300 changes nothing, a message of 700 raises it to
    // 700, and a w0 of 600 brings it down to 600.
    float contentWidth = 1.2f * (mYesButton->getContentSize().width + mNoButton->getContentSize().width);
    contentWidth = std::max(contentWidth, mTitleLabel->getContentSize().width);
    // An empty message counts as w0, so such a dialog gets the full width, not one shrunk to its
    // buttons.
    contentWidth = std::max(contentWidth, message.empty() ? w0 : mMessageLabel->getContentSize().width);
    contentWidth = std::min(contentWidth, w0);
    const float buttonHeight = mYesButton->getContentSize().height;
    const engine::Size box =
        layoutTextBox(mBackground, mTitleLabel, mMessageLabel, contentWidth, buttonHeight, mx, my);
    // The buttons sit at 30% and 70% of the finished box, 150 and 350 for a width of 500, so the
    // box has to be laid out first.
    mYesButton->setPosition(0.3f * box.width, mx + 0.7f * buttonHeight);
    mNoButton->setPosition(0.7f * box.width, mx + 0.7f * buttonHeight);
    mBackground->addChild(mYesButton);
    mBackground->addChild(mNoButton);
    mBackground->setPosition(0, 0);
    addChild(mBackground);

    setSuppressTap(true);
    mYesSE = yesSE;
    mNoSE = noSE;
    return true;
}

void YesNoDialog::setYesCallback(std::function<void()> callback) {
    // Calling an empty std::function throws, so an empty one is replaced by a function that does
    // nothing. The hide code can then call either callback without a test.
    mYesCallback = callback ? std::move(callback) : [] {};
}

void YesNoDialog::setNoCallback(std::function<void()> callback) {
    mNoCallback = callback ? std::move(callback) : [] {};
}

void YesNoDialog::show(float seconds) {
    runShowAnimation(seconds, kShowDelay);
}

// Unlike a press, this plays no sound and does not remove the dialog; the caller that hides it
// decides what happens to the node.
void YesNoDialog::hide(float seconds, bool yes) {
    if (mIsClosing) return;
    mIsClosing = true;
    // Stays closing for good: a hidden dialog that stays in the scene takes no more input.
    runHideAnimation(seconds, [this, yes] {
        stopTakingTouches();
        // A copy, so that the function being run stays alive even if it sets a new callback on
        // this dialog.
        const auto callback = yes ? mYesCallback : mNoCallback;
        callback();
    });
}

void YesNoDialog::onPress(bool yes) {
    // Also turns away a press that comes while a hide started by code is running.
    if (mIsClosing) return;
    mIsClosing = true;
    const std::string& se = yes ? mYesSE : mNoSE;
    // Played at once, while the callback waits for the animation. An empty name means a silent
    // button.
    if (!se.empty()) SoundManager::getInstance()->playSE(se, false, 1.0f, 0.0f, 1.0f);
    // One chain: the callback and then the removal, in the same frame.
    runHideAnimation(kTapHideSeconds, [this, yes] {
        const auto callback = yes ? mYesCallback : mNoCallback;
        // Runs before the removal, so the callback still finds the dialog under its parent.
        callback();
        removeFromParent();
    });
}

}  // namespace Keltra
