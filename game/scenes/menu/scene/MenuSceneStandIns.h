#pragma once

namespace Fenwaro::Scenes::Menu {

// Drawn stand-ins for the menu frame's art (curtains, backdrop, bars, plates, buttons, small icons, the
// start-up panels and the two status gauges), registered only where no packaged picture of that name is
// loaded.
void registerMenuSceneStandIns();

}  // namespace Fenwaro::Scenes::Menu
