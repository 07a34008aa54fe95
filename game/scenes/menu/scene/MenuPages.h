#pragma once

namespace Fenwaro::Scenes::Menu {

// Hands the menu every page class built so far, through its maker (`contentsMakerOf`), so that pages of
// one folder open pages of another and the menu opens tab tops. Called when a menu scene is built; only
// the first call registers.
void registerMenuPages();

}  // namespace Fenwaro::Scenes::Menu
