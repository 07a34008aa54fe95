/*
 * Puts the game's common look, fonts and sounds on the message and yes/no dialogs. The short
 * overloads fill in one default after another, first the window centre, then the running scene,
 * and end in the one overload per dialog type that calls the Keltra class. A change to the shared
 * dressing therefore reaches every dialog opened through here. API failures take the same path
 * after their text is chosen and a delay is scheduled.
 */
#include "game/scenes/common/DialogHelper.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/sound_names/SoundNames.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/YesNoDialog.h"

namespace Fenwaro::Scenes {

namespace {

// The dressing every dialog of the game shares.
constexpr const char* kBackgroundFrame = "pane_common_009.png";
// Used for the OK button and for both buttons of a yes/no dialog, so yes and no differ by text and
// sound, not by frame.
constexpr const char* kButtonFrame = "btn_006_normal.png";
constexpr float kCentreSize = 37;
constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr float kTitleFontSize = 48;
constexpr float kMessageFontSize = 32;
constexpr float kButtonFontSize = 32;

// Asked anew at each call, so a dialog without an explicit parent goes to the scene that is
// running at that moment.
engine::Node* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// Half the window size in each direction: a 640 x 960 window gives (320, 480).
engine::Vec2 windowCentre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2};
}

}  // namespace

// The overload that the other message dialogs end in. The callback is taken by value and moved
// along the chain, so it is not copied at each step.
Keltra::MessageDialog* showMessageDialog(engine::Node* parent, const engine::Vec2& position,
                                         const std::string& title, const std::string& message,
                                         DialogCallback callback) {
    return Keltra::MessageDialog::show(parent, position, kBackgroundFrame, kButtonFrame, kCentreSize, kFont,
                                       title, message, "OK", kTitleFontSize, kMessageFontSize,
                                       kButtonFontSize, ResourcesPath::SE::Select, std::move(callback));
}

Keltra::MessageDialog* showMessageDialog(const engine::Vec2& position, const std::string& title,
                                         const std::string& message, DialogCallback callback) {
    return showMessageDialog(runningScene(), position, title, message, std::move(callback));
}

Keltra::MessageDialog* showMessageDialog(const std::string& title, const std::string& message,
                                         DialogCallback callback) {
    return showMessageDialog(windowCentre(), title, message, std::move(callback));
}

// All yes/no overloads end here. Both flags go to the Keltra dialog unchanged.
Keltra::YesNoDialog* showYesNoDialog(engine::Node* parent, const engine::Vec2& position,
                                     const std::string& title, const std::string& message,
                                     const std::string& yesText, const std::string& noText,
                                     DialogCallback yesCallback, DialogCallback noCallback, bool yesFlag,
                                     bool noFlag) {
    // The argument order matters: the button frame is given twice, once per button, and the sounds
    // follow as Select for yes and Back for no.
    return Keltra::YesNoDialog::show(
        parent, position, kBackgroundFrame, kButtonFrame, kButtonFrame, kCentreSize, kFont, title, message,
        yesText, noText, kTitleFontSize, kMessageFontSize, kButtonFontSize, ResourcesPath::SE::Select,
        ResourcesPath::SE::Back, std::move(yesCallback), std::move(noCallback), yesFlag, noFlag);
}

Keltra::YesNoDialog* showYesNoDialog(const engine::Vec2& position, const std::string& title,
                                     const std::string& message, const std::string& yesText,
                                     const std::string& noText, DialogCallback yesCallback,
                                     DialogCallback noCallback, bool yesFlag, bool noFlag) {
    return showYesNoDialog(runningScene(), position, title, message, yesText, noText, std::move(yesCallback),
                           std::move(noCallback), yesFlag, noFlag);
}

Keltra::YesNoDialog* showYesNoDialog(const engine::Vec2& position, const std::string& title,
                                     const std::string& message, DialogCallback yesCallback,
                                     DialogCallback noCallback) {
    // The labels are Japanese for "yes" and "no". Callers that need other labels, or a flag set to
    // false, must use a longer overload.
    return showYesNoDialog(position, title, message, "はい", "いいえ", std::move(yesCallback),
                           std::move(noCallback), true, true);
}

Keltra::YesNoDialog* showYesNoDialog(const std::string& title, const std::string& message,
                                     DialogCallback yesCallback, DialogCallback noCallback) {
    return showYesNoDialog(windowCentre(), title, message, std::move(yesCallback), std::move(noCallback));
}

Keltra::MessageDialog* showNetworkDisconnectDialog(DialogCallback callback) {
    return showMessageDialog(kNetworkDisconnectTitle, kNetworkDisconnectMessage, std::move(callback));
}

// Shows the server's error text, or the general failure message when the response yields none, in
// a dialog without a title.
void showAPIFailDialog(bool immediate, const engine::HttpResponse* response, DialogCallback callback) {
    // The text is extracted before the delay, so the response is not captured and may be gone when
    // the dialog opens.
    std::string message = API::getErrorMessageFromResponse(response);
    if (message.empty()) message = kAPIFailMessage;
    // Even the immediate case goes through delayExecution, with a delay of 0 in place of 0.05.
    Keltra::delayExecution(immediate ? 0.0f : 0.05f,
                           [message = std::move(message), callback = std::move(callback)] {
                               // Parent and position are looked up when this runs, so after a
                               // scene change in the meantime the dialog appears in the new scene.
                               // The lambda is not mutable, so its callback is const here and gets
                               // copied, not moved.
                               showMessageDialog("", message, callback);
                           });
}

}  // namespace Fenwaro::Scenes
