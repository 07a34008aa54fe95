#pragma once

#include <functional>
#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "keltra/ui/Dialog.h"

namespace Keltra {

// A one-button dialog: a title, a message and an OK button on a nine-slice background sized from the
// measured texts. OK, or any key released while it is up, plays the OK sound, hides it, runs the OK
// callback and removes it from its parent in that frame, 0.45 s after the press. Only the first press
// counts. A key it acts on goes no further, so the screen below does not act on it too.
class MessageDialog : public Dialog {
public:
    static MessageDialog* create();

    // Builds one, puts it at `position` on `parent` and shows it over 0.2 s; null when `parent` is null.
    static MessageDialog* show(engine::Node* parent, const engine::Vec2& position,
                               const std::string& backgroundFrame, const std::string& buttonFrame,
                               float centreSize, const std::string& fontFile, const std::string& title,
                               const std::string& message, const std::string& buttonText, float titleFontSize,
                               float messageFontSize, float buttonFontSize, const std::string& okSE,
                               std::function<void()> okCallback);

    bool initWithValues(const std::string& backgroundFrame, const std::string& buttonFrame, float centreSize,
                        const std::string& fontFile, const std::string& title, const std::string& message,
                        const std::string& buttonText, float titleFontSize, float messageFontSize,
                        float buttonFontSize, const std::string& okSE);

    void show(float seconds) override;
    void hide(float seconds) override;
    void destruct() override {}

    void setOkCallback(std::function<void()> callback);
    engine::Scale9Sprite* getBackground() const { return mBackground; }
    engine::ControlButton* getButton() const { return mButton; }
    engine::Label* getTitleLabel() const { return mTitleLabel; }
    engine::Label* getMessageLabel() const { return mMessageLabel; }

    MessageDialog() = default;

protected:
    // The OK button's and the keys' action.
    void onOk();

    engine::Scale9Sprite* mBackground = nullptr;  // parent of everything below
    engine::ControlButton* mButton = nullptr;
    engine::Label* mTitleLabel = nullptr;
    engine::Label* mMessageLabel = nullptr;
    std::function<void()> mOkCallback = [] {};
    std::string mOkSE;
    // Set once a hide has begun: a second tap or key must not run the callback again.
    bool mIsClosing = false;
};

}  // namespace Keltra
