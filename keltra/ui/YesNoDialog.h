#pragma once

#include <functional>
#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "keltra/ui/Dialog.h"

namespace Keltra {

// A two-button confirmation dialog: title, message, a yes button on the left and a no button on the right,
// each of which can be disabled (grey title, no reaction). A press plays that button's sound, hides the
// dialog, runs the button's callback and removes the dialog in that frame, 0.45 s later; only the first
// press counts. Keys do nothing here.
class YesNoDialog : public Dialog {
public:
    static YesNoDialog* create();

    // Builds one, puts it at `position` on `parent` and shows it over 0.2 s; null when `parent` is null.
    static YesNoDialog* show(engine::Node* parent, const engine::Vec2& position,
                             const std::string& backgroundFrame, const std::string& yesButtonFrame,
                             const std::string& noButtonFrame, float centreSize, const std::string& fontFile,
                             const std::string& title, const std::string& message, const std::string& yesText,
                             const std::string& noText, float titleFontSize, float messageFontSize,
                             float buttonFontSize, const std::string& yesSE, const std::string& noSE,
                             std::function<void()> yesCallback, std::function<void()> noCallback,
                             bool yesEnabled, bool noEnabled);

    bool initWithValues(const std::string& backgroundFrame, const std::string& yesButtonFrame,
                        const std::string& noButtonFrame, float centreSize, const std::string& fontFile,
                        const std::string& title, const std::string& message, const std::string& yesText,
                        const std::string& noText, float titleFontSize, float messageFontSize,
                        float buttonFontSize, const std::string& yesSE, const std::string& noSE,
                        bool yesEnabled, bool noEnabled);

    void show(float seconds) override;
    // Ends with the no callback.
    void hide(float seconds) override { hide(seconds, false); }
    void hide(float seconds, bool yes);
    void destruct() override {}

    void setYesCallback(std::function<void()> callback);
    void setNoCallback(std::function<void()> callback);
    engine::Scale9Sprite* getBackground() const { return mBackground; }
    engine::ControlButton* getYesButton() const { return mYesButton; }
    engine::ControlButton* getNoButton() const { return mNoButton; }
    engine::Label* getTitleLabel() const { return mTitleLabel; }
    engine::Label* getMessageLabel() const { return mMessageLabel; }

    static constexpr engine::Color3B kDisabledTitleColor{128, 128, 128};

    YesNoDialog() = default;

protected:
    void onPress(bool yes);

    engine::Scale9Sprite* mBackground = nullptr;  // parent of everything below
    engine::ControlButton* mYesButton = nullptr;
    engine::ControlButton* mNoButton = nullptr;
    engine::Label* mTitleLabel = nullptr;
    engine::Label* mMessageLabel = nullptr;
    std::string mYesSE;
    std::string mNoSE;
    std::function<void()> mYesCallback = [] {};
    std::function<void()> mNoCallback = [] {};
    // Set once a hide has begun: a second press must not run a callback again.
    bool mIsClosing = false;
};

}  // namespace Keltra
