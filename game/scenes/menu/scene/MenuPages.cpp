#include "game/scenes/menu/scene/MenuPages.h"

#include "engine/base/ProcessState.h"
#include "game/scenes/menu/PlaceholderContents.h"

// One line per page class:
//   contentsMakerOf<T, Args...>() = [](Args... a) { return T::create(a...); };
// Pages the menu scene itself opens take these arguments: FriendMailContents an int view (1: friend
// approval), ZelvakReinforceContents the base creature's id; every tab top none.

namespace Fenwaro::Scenes::Menu {

namespace {
bool gRegistered = false;
engine::ResetOnTestStart gReset{"Fenwaro::Scenes::Menu::registerMenuPages", [] { gRegistered = false; }};
}  // namespace

void registerMenuPages() {
    // Once per process: a maker set afterwards (a test's stand-in page) stays.
    if (gRegistered) return;
    gRegistered = true;
}

}  // namespace Fenwaro::Scenes::Menu
