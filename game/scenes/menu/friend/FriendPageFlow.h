#pragma once

#include <functional>
#include <string>

namespace engine {
class ControlButton;
class HttpResponse;
class Label;
class Node;
}  // namespace engine

namespace Fenwaro::Scenes::Menu {
class ContentsArea;
}

// The steps the friend and mail pages share around a server call: the network check, the menu's tap
// block, a refused start, the failure answers and the short delay before a success message.
namespace Fenwaro::Scenes::Menu::FriendPageFlow {

inline constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
inline constexpr float kMessageDelaySeconds = 0.05f;
// The tag of a row's body, which the table's highlight pulses.
inline constexpr int kCellBodyTag = 1000;

// True, after the "Select" sound and the network-lost dialog, when the device has no network.
bool networkLost();
void blockTaps(const ContentsArea* page, bool blocked);
// After a request was handed to its endpoint: taps blocked when it started, the request-failure dialog
// at once when it was refused.
void requestStarted(const ContentsArea* page, bool started);
// Maintenance and version-up go back to data sync; anything else unblocks taps and shows the server's
// message.
void requestFailed(ContentsArea* page, engine::HttpResponse* response);
// `then` after `seconds` on `owner`'s own actions, so it never outlives the page.
void runLater(engine::Node* owner, float seconds, std::function<void()> then);
// `action` on a tap released inside the button.
void onTap(engine::ControlButton* button, std::function<void()> action);
// A message dialog with no title at the window centre.
void showMessage(const std::string& message);
// The body of a friend or mail row on `cell`: a 640 x 112 node tagged 1000 at (360, 55) over the
// background `frame` (tagged `backgroundTag`).
engine::Node* createCellBody(engine::Node* cell, const std::string& frame, int backgroundTag = -1);
// A TrueType label with the black shadow of the menu's cells; the text is shown as it stands.
engine::Label* createLabel(const std::string& text, float size, bool leftAligned);

}  // namespace Fenwaro::Scenes::Menu::FriendPageFlow
