#pragma once

namespace Fenwaro::Scenes::Menu {

// Drawn stand-ins for the menu widgets' frames (arrows, dots, tab icons and flash, cell backgrounds),
// registered only where no packaged frame of that name is loaded.
void registerMenuWidgetStandIns();

}  // namespace Fenwaro::Scenes::Menu
