#include "game/scenes/menu/scene/MenuPages.h"

#include "game/scenes/menu/PlaceholderContents.h"

// One line per page class:
//   contentsMakerOf<T, Args...>() = [](Args... a) { return T::create(a...); };
// Pages the menu scene itself opens take these arguments: FriendMailContents an int view (1: friend
// approval), ZelvakReinforceContents the base creature's id; every tab top none.

namespace Fenwaro::Scenes::Menu {

void registerMenuPages() {}

}  // namespace Fenwaro::Scenes::Menu
