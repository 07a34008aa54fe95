#pragma once

namespace Fenwaro::Scenes::Menu {

// Drawn stand-ins for the creature pages' panels where the packaged art is missing (real art wins).
void registerZelvakPageStandIns();

}  // namespace Fenwaro::Scenes::Menu
