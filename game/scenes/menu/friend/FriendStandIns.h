#pragma once

namespace Fenwaro::Scenes::Menu {

// Drawn stand-ins for the frames of the friend and mail pages (panels, plates, buttons, the mail bar,
// the new mark, the message icon), registered only where no packaged frame of that name is loaded.
void registerFriendStandIns();

}  // namespace Fenwaro::Scenes::Menu
