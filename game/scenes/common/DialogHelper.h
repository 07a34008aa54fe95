#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class HttpResponse;
class Node;
}  // namespace engine
namespace Keltra {
class MessageDialog;
class YesNoDialog;
}  // namespace Keltra

// The game's standard dialogs, dressed with its pane, buttons, font and sounds: message, yes/no,
// network-lost and request-failure. The forms without a parent show on the running scene (and return
// null when there is none); the forms without a position show at the centre of the window. Callbacks
// run when the dialog has closed. Main thread.
namespace Fenwaro::Scenes {

using DialogCallback = std::function<void()>;

inline constexpr const char* kNetworkDisconnectTitle = "通信エラー";
inline constexpr const char* kNetworkDisconnectMessage = "通信環境が良いところで再度お試しください。";
inline constexpr const char* kAPIFailMessage = "通信エラーが発生しました。";

// One "OK" button.
Keltra::MessageDialog* showMessageDialog(engine::Node* parent, const engine::Vec2& position,
                                         const std::string& title, const std::string& message,
                                         DialogCallback callback);
Keltra::MessageDialog* showMessageDialog(const engine::Vec2& position, const std::string& title,
                                         const std::string& message, DialogCallback callback);
Keltra::MessageDialog* showMessageDialog(const std::string& title, const std::string& message,
                                         DialogCallback callback);

// Yes on the left, no on the right; a button whose flag is false is grey and takes no press.
Keltra::YesNoDialog* showYesNoDialog(engine::Node* parent, const engine::Vec2& position,
                                     const std::string& title, const std::string& message,
                                     const std::string& yesText, const std::string& noText,
                                     DialogCallback yesCallback, DialogCallback noCallback, bool yesFlag,
                                     bool noFlag);
Keltra::YesNoDialog* showYesNoDialog(const engine::Vec2& position, const std::string& title,
                                     const std::string& message, const std::string& yesText,
                                     const std::string& noText, DialogCallback yesCallback,
                                     DialogCallback noCallback, bool yesFlag, bool noFlag);
// "はい" and "いいえ", both enabled.
Keltra::YesNoDialog* showYesNoDialog(const engine::Vec2& position, const std::string& title,
                                     const std::string& message, DialogCallback yesCallback,
                                     DialogCallback noCallback);
Keltra::YesNoDialog* showYesNoDialog(const std::string& title, const std::string& message,
                                     DialogCallback yesCallback, DialogCallback noCallback);

// What screens show instead of sending a call while the platform reports no network.
Keltra::MessageDialog* showNetworkDisconnectDialog(DialogCallback callback);

// The request-failure dialog: the server's `header`/`error_message` when it is a non-empty string,
// else kAPIFailMessage, with no title. Shown through the running scene on its next scheduler step
// (immediate) or 0.05 s later, never inside the caller; not at all when that scene is replaced first.
// The response is read at once and need not outlive the call.
void showAPIFailDialog(bool immediate, const engine::HttpResponse* response, DialogCallback callback);

}  // namespace Fenwaro::Scenes
